// Listings formatted as they complete against whole sections formatted at their end: the same
// calls, with the same arguments, in the same order, on every report shape we can make.
//
// The reports are the bundled example, the fuzzing corpus and reports of bench/gen_report.py,
// each also with text, comments, stray elements and nested sections put inside and between the
// listings. QV_EARLY_LISTINGS_SEEDS=N formats N generated reports instead of the few of a test
// run (`make fuzz` runs more).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PathFields.h"
#include "Qv_PathData.h"
#include "Qv_Records.h"
#include "Qv_TransformXml.h"
#include "RecordingSink.h"

namespace {

// Every call of both interfaces, one line each, numbers in full precision.
class TraceSink : public Qv_DisplayXml, public Qv_RecordSink {
public:
  void AddText(const StringBase &text) override { Line("text", text.str()); }
  void AddLink(const StringBase &target, const StringBase &text,
               const StringBase &object) override {
    Line("link", target.str() + "|" + text.str() + "|" + object.str());
  }
  void AddIndex(const StringBase &text, bool flag) override {
    Line(flag ? "index+" : "index", text.str());
  }
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) override {
    Line("message" + std::to_string(static_cast<int>(type)), text.str());
  }
  void BeginSubtopic(const StringBase &title, int level, bool flag) override {
    Line("subtopic" + std::to_string(level) + (flag ? "+" : ""), title.str());
  }
  void AddImprovementWizard(const Qv_PathData &path) override {
    std::string json;
    AppendJsonPath(json, path);
    Line("wizard", json);
  }
  void AddHeaderRecord(const Qv_HeaderRecord &header) override {
    Line("header", header.design.value_or("-") + "|" + header.device.value_or("-"));
  }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override {
    std::string fields = constraint.name + "|" + std::to_string(constraint.pathsListed) + "|" +
                         std::to_string(constraint.failingPaths) + "|";
    AppendShortestNumber(fields, constraint.worstSlack.value_or(0.0));
    fields += "|";
    AppendShortestNumber(fields, constraint.totalNegativeSlack);
    Line("constraint", fields);
  }
  void AddPathRecord(const Qv_PathRecord &path) override {
    std::string json;
    AppendJsonPathRecord(json, path);
    Line("path", json);
  }
  void EndReport(const Qv_ReportTotals &totals, bool complete) override {
    std::string fields = std::to_string(totals.pathsListed) + "|" +
                         std::to_string(totals.failingPaths) + "|" +
                         std::to_string(totals.constraints) + (complete ? "|complete" : "");
    Line("end", fields);
  }

  std::vector<std::string> lines;
  std::string text; // the report's text alone

private:
  void Line(const std::string &kind, const std::string &value) {
    lines.push_back(kind + ": " + value);
    if (kind == "text" || kind == "link")
      text += kind == "text" ? value : value.substr(value.find('|') + 1, std::string::npos);
  }
};

struct Outcome {
  bool ok = false;
  TraceSink sink;
};

Outcome Format(const std::string &xml, const Qv_FormatOptions &options, bool early) {
  Outcome run;
  Qv_TransformXml transform("early.xml", &run.sink, &options);
  transform.SetFormatListingsEarly(early);
  RecordingMessages quiet;
  transform.SetMessageHandler(&quiet);
  run.ok = transform.FormatMemory(xml.data(), xml.size(), "early.xml");
  return run;
}

// The first line where two traces part, for a failure message that does not print them whole.
std::string FirstDifference(const std::vector<std::string> &early,
                            const std::vector<std::string> &whole) {
  size_t i = 0;
  while (i < early.size() && i < whole.size() && early[i] == whole[i])
    ++i;
  auto at = [i](const std::vector<std::string> &lines) {
    return i < lines.size() ? lines[i].substr(0, 200) : std::string("(end)");
  };
  return "call " + std::to_string(i) + " (after \"" + (i > 0 ? early[i - 1].substr(0, 200) : "") +
         "\"): early \"" + at(early) + "\", whole \"" + at(whole) + "\"";
}

std::vector<TestOptions> OptionSets() {
  std::vector<TestOptions> sets;
  for (int bits = 0; bits < 8; ++bits) {
    TestOptions options;
    options.hidePhysicalResources = bits & 1;
    options.hideStatistics = bits & 2;
    options.hideLocationColumn = bits & 4;
    sets.push_back(options);
  }
  return sets;
}

const char *const kEarlySections[] = {"olPathRpt", "olRacePathRpt", "olNetRpt", "olTIG"};

// The formatter's section list.
struct SectionList : Qv_TransformXml {
  SectionList() : Qv_TransformXml("", nullptr, nullptr) {}
  bool Has(const std::string &name) const {
    for (const Xml_String &section : m_sectionElements) {
      if (section.equals(name.c_str()))
        return true;
    }
    return false;
  }
};

// Whether a section element starts within an early section after one of that section's
// children has completed: the one shape the two ways write in another order. Tags are found by
// a plain scan, which is enough for the reports and corpus used here.
bool NestsASectionAfterAListing(const std::string &xml) {
  static const SectionList sections;
  struct Open {
    std::string name;
    bool early;
    bool childDone = false;
  };
  std::vector<Open> stack;
  for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    const bool closing = xml.compare(at + 1, 1, "/") == 0;
    const size_t start = at + (closing ? 2 : 1);
    size_t end = start;
    while (end < xml.size() &&
           (std::isalnum(static_cast<unsigned char>(xml[end])) || xml[end] == '_'))
      ++end;
    const std::string name = xml.substr(start, end - start);
    const size_t close = xml.find('>', end);
    if (name.empty() || close == std::string::npos)
      continue;
    const bool empty = !closing && xml[close - 1] == '/';
    if (!closing && sections.Has(name)) {
      for (const Open &open : stack) {
        if (open.early && open.childDone)
          return true;
      }
    }
    if (closing || empty) {
      if (closing && !stack.empty())
        stack.pop_back();
      if (!stack.empty() && stack.back().early && !sections.Has(name))
        stack.back().childDone = true;
    } else {
      bool early = false;
      for (const char *section : kEarlySections)
        early = early || name == section;
      stack.push_back({name, early});
    }
  }
  return false;
}

// Formats `xml` both ways with every option set and expects the same calls; a report that
// breaks off in an early section has more of it written early, so there the text written whole
// only starts the text written early.
// Returns whether the report was compared.
bool ExpectSameBothWays(const std::string &name, const std::string &xml) {
  if (NestsASectionAfterAListing(xml))
    return false;
  for (const TestOptions &options : OptionSets()) {
    const Outcome early = Format(xml, options, true);
    const Outcome whole = Format(xml, options, false);
    EXPECT_EQ(whole.ok, early.ok) << name;
    if (!early.ok) {
      EXPECT_EQ(0u, early.sink.text.find(whole.sink.text)) << name;
      continue;
    }
    EXPECT_TRUE(early.sink.lines == whole.sink.lines)
        << name << ": " << FirstDifference(early.sink.lines, whole.sink.lines);
  }
  return true;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

const char *const kListings[] = {"olConstPath",   "olUnconstPath",  "olConstOffIn",
                                 "olConstOffOut", "olUnconstOffIn", "olUnconstOffOut",
                                 "olModOffOut",   "olRacePath",     "olDelNet",
                                 "olSlackNet",    "olSkewNet",      "olTIGHead"};

// The report with the section's own text and nested sections ahead of each early section's
// listings, and text, comments, CDATA and stray elements between and around its listings.
std::string Decorated(const std::string &xml) {
  std::string decorated = xml;
  for (const char *section : kEarlySections)
    decorated = Replaced(decorated, std::string("<") + section + ">",
                         std::string("<") + section +
                             ">lead<olWarn>WARNING:Ahead - before the listings.</olWarn>"
                             "<olPathRptBanner iter=\"1\"><olBanner>Lead banner</olBanner>"
                             "</olPathRptBanner><!-- c -->");
  for (const char *listing : kListings)
    decorated = Replaced(decorated, std::string("</") + listing + ">",
                         std::string("</") + listing +
                             ">tail<![CDATA[ & more]]><olStray>s<olRacePath/></olStray>");
  return decorated;
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A report of bench/gen_report.py: every kind of section the analyser writes.
std::string Generated(int seed, const char *size) {
  const std::string command = std::string(QV_PYTHON) + " " + QV_SOURCE_DIR +
                              "/bench/gen_report.py --seed " + std::to_string(seed) + " " + size +
                              " -";
  std::string xml;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      xml.append(buffer, read);
    pclose(pipe);
  }
  return xml;
}

TEST(EarlyListings, GeneratedReportsAreFormattedAlikeBothWays) {
  const char *seeds = std::getenv("QV_EARLY_LISTINGS_SEEDS");
  const int count = seeds ? std::atoi(seeds) : 3;
  for (int seed = 1; seed <= count; ++seed) {
    const std::string xml = Generated(seed, "160K");
    ASSERT_GT(xml.size(), 160000u) << "gen_report.py failed for seed " << seed;
    EXPECT_TRUE(ExpectSameBothWays("seed " + std::to_string(seed), xml));
    EXPECT_TRUE(ExpectSameBothWays("seed " + std::to_string(seed) + ", decorated", Decorated(xml)));
  }
}

TEST(EarlyListings, TheExampleAndTheFuzzingCorpusAreFormattedAlikeBothWays) {
  std::vector<std::string> files{std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml"};
  for (const auto &entry :
       std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/fuzz/corpus"))
    files.push_back(entry.path().string());
  size_t compared = 0;
  for (const std::string &file : files) {
    const std::string xml = ReadFile(file);
    compared += ExpectSameBothWays(file, xml);
    compared += ExpectSameBothWays(file + ", decorated", Decorated(xml));
  }
  // Fuzzed reports put sections anywhere; most still have none after a listing.
  EXPECT_GT(compared, files.size());
}

TEST(EarlyListings, HoldViolationsFindTheirPathsAtAnyDepth) {
  // Race paths within other elements and within each other, a section with none (its heading
  // still written, at its end), a heading whose constraint name comes from a banner inside the
  // section, and the section's own text (which writes the heading once more, as it always has).
  const std::string path = "<olRacePath><olSlack>-0.25</olSlack><olSrc>a</olSrc>"
                           "<olDest>b</olDest></olRacePath>";
  const std::vector<std::string> reports{
      "<olReport><olRacePathRpt><olGroup>" + path + "<olGroup>" + path + "</olGroup></olGroup>" +
          path + "<olNote>n</olNote></olRacePathRpt></olReport>",
      "<olReport><olRacePathRpt><olNote>" + path.substr(0, 12) +
          "</olNote></olRacePathRpt><olRacePathRpt/></olReport>",
      "<olReport><olRacePathRpt><olConstHead><olConstName>TS_x</olConstName></olConstHead>"
      "<olNote/>" +
          path + "</olRacePathRpt></olReport>",
      "<olReport><olRacePathRpt>own text" + path + "more" + path + "</olRacePathRpt></olReport>",
      "<olReport><olTIG><olPathRpt>" + path +
          "<olConstPath><olSlack>1</olSlack></olConstPath></olPathRpt><olRacePathRpt>" + path +
          "</olRacePathRpt><olTIGHead/></olTIG></olReport>",
  };
  for (const std::string &xml : reports)
    EXPECT_TRUE(ExpectSameBothWays(xml, xml));
}

const std::string kPath = "<olConstPath><olSlack>0.5</olSlack><olSrc>src</olSrc>"
                          "<olDest>dst</olDest></olConstPath>";

TEST(EarlyListings, ASectionNestedAfterAListingComesAtItsPlace) {
  // Whole, a message between two paths is written when it completes: before both paths.
  const std::string xml = "<olReport><olPathRpt>" + Replaced(kPath, "src", "first") +
                          "<olWarn>WARNING:Between - the paths.</olWarn>" +
                          Replaced(kPath, "src", "second") + "</olPathRpt></olReport>";
  const TestOptions options;
  const std::string early = Format(xml, options, true).sink.text;
  const std::string whole = Format(xml, options, false).sink.text;
  EXPECT_LT(early.find("first"), early.find("Between"));
  EXPECT_LT(early.find("Between"), early.find("second"));
  EXPECT_LT(whole.find("Between"), whole.find("first"));
}

TEST(EarlyListings, ATruncatedSectionKeepsTheListingsItCompleted) {
  std::string xml = "<olReport><olPathRpt>";
  for (int i = 0; i < 10; ++i)
    xml += Replaced(kPath, "src", "path" + std::to_string(i));
  const std::string complete =
      Format(xml + "</olPathRpt></olReport>", TestOptions(), true).sink.text;
  for (size_t cut = 30; cut < xml.size(); cut += 37) {
    const Outcome early = Format(xml.substr(0, cut), TestOptions(), true);
    const Outcome whole = Format(xml.substr(0, cut), TestOptions(), false);
    EXPECT_FALSE(early.ok);
    EXPECT_EQ(0u, complete.find(early.sink.text)) << cut;
    EXPECT_EQ("", whole.sink.text) << cut;
    // Every path closed before the cut is written.
    size_t closed = 0;
    for (size_t at = xml.find("</olConstPath>"); at != std::string::npos && at + 14 <= cut;
         at = xml.find("</olConstPath>", at + 1))
      ++closed;
    if (closed > 0) {
      EXPECT_NE(std::string::npos, early.sink.text.find("path" + std::to_string(closed - 1)))
          << cut;
    }
  }
}

TEST(EarlyListings, ASectionOfManyListingsHoldsOneListingAtATime) {
  std::string xml = "<olReport><olPathRpt>";
  for (int i = 0; i < 20000; ++i)
    xml += kPath;
  xml += "</olPathRpt></olReport>";
  // About 1.5 MB of paths; each listing a few hundred bytes of nodes.
  for (bool early : {true, false}) {
    TraceSink sink;
    const TestOptions options;
    Qv_TransformXml transform("many.xml", &sink, &options);
    transform.SetFormatListingsEarly(early);
    transform.SetMaxSectionMemory(64 * 1024);
    RecordingMessages messages;
    transform.SetMessageHandler(&messages);
    EXPECT_EQ(early, transform.FormatMemory(xml.data(), xml.size(), "many.xml"));
    EXPECT_EQ(early ? 0u : 1u, messages.messages.size());
  }
}

} // namespace
