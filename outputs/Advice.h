// Plain-language advice for a classified path, shared by the advice and HTML formats.
//
// The classification (Qv_PathData) says what is wrong with a path; the listing's record, which
// the classification carries for a sink that takes records, says which path it is and gives the
// figures the listing printed. BuildAdvice turns both into sentences from one table.
#pragma once

#include <string>
#include <vector>

#include "OutputSink.h"
#include "Qv_PathData.h"
#include "Qv_Records.h"

// What the listing of a path shows, as the advice quotes it: figures as the report prints them
// ("4.000ns"), end points with their kind ("src_q (FF)"); a field the listing did not show stays
// empty.
struct PathFacts {
  std::string constraint;
  std::string measure; // headline label: "Slack (setup path)", "Delay", "Offset"
  std::string value;   // headline figure: "-0.318ns"
  std::string source;  // "lantern/phase_acc_7 (FF)"
  std::string destination;
  std::string requirement;
  std::string skew; // clock path skew as listed (a hold listing shows the positive skew)
  std::string uncertainty;
};

// The facts of the listing the classification was made in; none when the sink took no records.
PathFacts FactsOf(const Qv_PathData &path);

struct AdviceSentence {
  const char *key; // stable name of the table row, e.g. "high-fanout"
  std::string text;
};

struct Advice {
  std::string heading;     // "Slack (setup path) -0.318ns"; empty without a headline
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

// --format advice: the advice for every classified path, written as each one arrives. It takes
// records so that each classification comes with its listing.
class AdviceSink : public OutputSink, public Qv_RecordSink {
public:
  explicit AdviceSink(OutputFile &out) : m_out(out) {}
  // The report text is not written (the library's default would print it).
  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}
  void AddImprovementWizard(const Qv_PathData &path) override;
  void Finish(bool complete) override;

private:
  OutputFile &m_out;
  unsigned long m_paths = 0;
  std::string m_text;
};
