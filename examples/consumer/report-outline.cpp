// report-outline: formats a timing report with a sink of its own and prints what a viewer
// would build its navigation from: the outline of subtopics (failing ones marked), the index
// entries that report timing errors, the message counts, and one line per path the library
// classified, naming what points at the cause.
//
//   report-outline design.xml
#include <Qv_FormatXmlReport.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class OutlineSink : public Qv_DisplayXml {
public:
  void AddText(const StringBase &text) override { Count(text); }
  void AddLink(const StringBase &, const StringBase &text, const StringBase &) override {
    Count(text);
  }
  void BeginSubtopic(const StringBase &title, int level, bool flag) override {
    m_outline.push_back(std::string(2 * level, ' ') + (flag ? "! " : "  ") + title.str());
    if (flag)
      ++m_failingSubtopics;
  }
  void AddIndex(const StringBase &text, bool flag) override {
    ++m_indexEntries;
    if (flag)
      m_errorEntries.push_back(text.str());
  }
  void AddMessageIndex(const StringBase &, Port_MsgMan::MsgType type) override {
    ++(type == Port_MsgMan::Warning ? m_warnings : m_infos);
  }
  void AddImprovementWizard(const Qv_PathData &path) override {
    // The record lives only for the call; copying the handle would keep it alive.
    std::string causes;
    StringBase source, destination, net;
    double delay;
    unsigned int fanout;
    if (path.GetCrossClockDomainInfo(source, destination))
      causes += " crosses " + source.str() + "->" + destination.str() + ";";
    if (path.GetHighNetDelayInfo(net, delay))
      causes += " slow net " + net.str() + ";";
    if (path.GetHighFanoutInfo(net, fanout))
      causes += " fanout " + std::to_string(fanout) + " on " + net.str() + ";";
    if (path.IsLongCarryChain())
      causes += " long carry chain;";
    if (path.IsHoldTimeViolated())
      causes += " hold violated;";
    if (path.IsUnconstrained())
      causes += " unconstrained;";
    char line[64];
    std::snprintf(line, sizeof line, "path %zu: missed goal %.1f%%, logic %.1f%%;",
                  m_paths.size() + 1, path.GetMissedGoal(), path.GetLogicPortion());
    m_paths.push_back(line + causes);
  }

  void Print() const {
    std::printf("outline (%zu subtopics, %d failing):\n", m_outline.size(), m_failingSubtopics);
    for (const std::string &line : m_outline)
      std::printf("  %s\n", line.c_str());
    std::printf("index entries: %d, with timing errors: %zu\n", m_indexEntries,
                m_errorEntries.size());
    for (const std::string &entry : m_errorEntries)
      std::printf("  %s\n", entry.c_str());
    std::printf("messages: %d warnings, %d information\n", m_warnings, m_infos);
    std::printf("paths to improve: %zu\n", m_paths.size());
    for (const std::string &path : m_paths)
      std::printf("  %s\n", path.c_str());
    std::printf("report text: %llu bytes, %llu lines\n", m_bytes, m_lines);
  }

private:
  void Count(const StringBase &text) {
    m_bytes += text.Length();
    for (size_t i = 0; i < text.Length(); ++i)
      m_lines += text[i] == '\n';
  }

  std::vector<std::string> m_outline;
  int m_failingSubtopics = 0;
  int m_indexEntries = 0;
  std::vector<std::string> m_errorEntries;
  int m_warnings = 0;
  int m_infos = 0;
  std::vector<std::string> m_paths;
  unsigned long long m_bytes = 0;
  unsigned long long m_lines = 0;
};

// Keeps the library's error message for the program's own report instead of the default line
// on standard error.
class KeepMessage : public Qv_MessageHandler {
public:
  std::string text;
  void HandleMessage(const Qv_Message &message) override { text = message.text.str(); }
};

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: report-outline REPORT.xml\n");
    return 2;
  }
  OutlineSink sink;
  Qv_FormatOptions options; // the library's defaults: the full report
  KeepMessage messages;
  Qv_FormatXmlReport report(argv[1], &sink, options);
  report.SetMessageHandler(&messages);
  const bool complete = report.Format();
  sink.Print();
  if (!complete) {
    std::fprintf(stderr, "report-outline: %s\n", messages.text.c_str());
    return 1;
  }
  return 0;
}
