// Plain-language advice for a classified path, shared by the advice and HTML formats.
//
// The classification (Qv_PathData) says what is wrong with a path, but not which path it is:
// the sink learns that from the listing it has just received. A path listing starts with its
// index entry, then its headline ("Slack (setup path):     -0.318ns ...") and header lines
// ("  Source:               lantern/phase_acc_7 (FF)"), and the classification arrives after
// those lines and before the delay table. PathWatcher reads those few lines as they stream past;
// BuildAdvice turns the classification and the watched facts into sentences from one table.
#pragma once

#include <string>
#include <vector>

#include "OutputSink.h"
#include "Qv_PathData.h"

// What the listing of the current path has shown. Figures keep the report's own text
// ("4.000ns"); a field the listing did not show stays empty.
struct PathFacts {
  std::string constraint; // title of the current constraint subtopic
  std::string group;      // title of the current path group ("Setup Paths")
  std::string entry;      // the index entry of the path
  bool failing = false;   // the index entry is flagged
  std::string measure;    // headline label: "Slack (setup path)", "Delay", "Offset"
  std::string value;      // headline figure: "-0.318ns"
  std::string source;     // "lantern/phase_acc_7 (FF)"
  std::string destination;
  std::string requirement;
  std::string dataPathDelay;
  std::string skew; // clock path skew as listed (a hold listing shows the positive skew)
  std::string uncertainty;
  std::string sourceClock; // "lamp_clk rising at 0.000ns"
  std::string destinationClock;
};

// Follows the sink calls and keeps the facts of the path being listed. Only the first lines
// after an index entry are read, each up to a fixed length, so memory stays small whatever the
// report holds.
class PathWatcher {
public:
  // Lines of a listing read after its index entry; a path header has about ten.
  static constexpr int kHeaderLines = 24;
  // Longer lines are cut for reading; a header line is about a hundred bytes.
  static constexpr size_t kLineBytes = 1024;

  void Subtopic(const StringBase &title, int level);
  void Index(const StringBase &text, bool flag);
  // Every text and link text, in call order.
  void Text(const char *data, size_t size);
  // The facts so far, the unfinished last line included; end points missing from the listing
  // are taken from the index entry.
  PathFacts Facts() const;

private:
  PathFacts m_facts;
  std::string m_line;
  int m_linesLeft = 0;
};

struct AdviceSentence {
  const char *key; // stable name of the table row, e.g. "high-fanout"
  std::string text;
};

struct Advice {
  std::string heading;     // "Slack (setup path) -0.318ns", or the index entry
  std::string constraint;  // may be empty
  std::string source;      // may be empty
  std::string destination; // may be empty
  std::vector<AdviceSentence> sentences;
};

// The advice for one classified path: one sentence for each set flag and each record, in the
// table's order, with the figures of the classification and of the listing.
Advice BuildAdvice(const Qv_PathData &path, const PathFacts &facts);

// The advice as plain text, numbered, ending with a blank line:
//   Path 1: Slack (setup path) -0.318ns
//     Constraint:  TS_lamp_clk = PERIOD TIMEGRP "lamp_clk" 4 ns HIGH 50%
//     From:        lantern/phase_acc_7 (FF)
//     To:          lantern/glow_q (FF)
//     - It misses its 4.000ns requirement by 7.95%.
void AppendAdviceText(std::string &out, unsigned long number, const Advice &advice);

// Written instead when no path of the report was classified.
extern const char kNoAdvice[];

// --format advice: the advice for every classified path, written as each one arrives.
class AdviceSink : public OutputSink {
public:
  explicit AdviceSink(OutputFile &out) : m_out(out) {}
  void AddText(const StringBase &text) override { m_watcher.Text(text.c_str(), text.Length()); }
  void AddLink(const StringBase &, const StringBase &text, const StringBase &) override {
    m_watcher.Text(text.c_str(), text.Length());
  }
  void AddIndex(const StringBase &text, bool flag) override { m_watcher.Index(text, flag); }
  void BeginSubtopic(const StringBase &title, int level, bool) override {
    m_watcher.Subtopic(title, level);
  }
  void AddImprovementWizard(const Qv_PathData &path) override;
  void Finish(bool complete) override;

private:
  OutputFile &m_out;
  PathWatcher m_watcher;
  unsigned long m_paths = 0;
  std::string m_text;
};
