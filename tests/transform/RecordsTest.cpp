// The records beside the text: each path record holds exactly what its listing prints, for every
// kind of listing a generated report has; constraint records and totals add up what the banners
// and listings showed; and a sink without the record interface sees nothing change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Qv_Records.h"
#include "RecordingSink.h"
#include "TestFiles.h"

namespace {

// Three decimals, so a record value can be compared as a string with a figure read from the text:
// 1.5 becomes "1.500".
std::string Printed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Strips only spaces, not tabs. A line of spaces, or an empty line, gives "". For example "  Total
// 3  " becomes "Total 3".
std::string Trim(const std::string &text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The figure at the start of `text`, without its unit: "-0.318ns (requirement ...)" is -0.318.
std::string Figure(const std::string &text) {
  // Takes the first space-separated word. With no space, find gives npos and the whole text is
  // kept. A bare "ns" is kept as it is, because only words longer than two characters lose the
  // unit.
  const std::string word = Trim(text).substr(0, Trim(text).find(' '));
  return word.size() > 2 && word.compare(word.size() - 2, 2, "ns") == 0
             ? word.substr(0, word.size() - 2)
             : word;
}

// What the head of one listing printed, label by label (the first line is the headline).
struct Listing {
  // The headline's label and the figure after its first colon.
  std::string headline, value;
  std::map<std::string, std::string> lines; // label -> the rest of its line
  // total is the rest of the "Total" line after the word. shares is the first "% logic" line after
  // that total.
  std::string total, shares;                // of its first data path table
};

// Only lines ending in '\n' are read, so a last line without one is ignored. Labels go in with
// emplace, so the first line with a given label wins.
Listing Read(const std::string &text) {
  Listing listing;
  size_t start = 0;
  bool first = true, inDataTable = false, tableDone = false;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    const size_t colon = line.find(':');
    if (first) {
      first = false;
      listing.headline = Trim(line.substr(0, colon));
      listing.value = Figure(line.substr(colon + 1));
      continue;
    }
    // A relative offset's delay between its two outputs: "   0.310ns delay a   to   b".
    if (line.find("ns delay ") != std::string::npos && colon == std::string::npos)
      listing.lines.emplace("delay", Trim(line));
    // Only the first "Data Path:" table is read. tableDone keeps any later one from reopening, and
    // a "Clock Path:" heading closes the table.
    if (line.compare(0, 12, "  Data Path:") == 0 && !tableDone)
      inDataTable = true;
    else if (line.compare(0, 13, "  Clock Path:") == 0)
      inDataTable = false;
    // substr(5) keeps the space after "Total", so "Total 3.000ns (...)" is stored as " 3.000ns
    // (...)". It is later only searched, never compared whole.
    if (inDataTable && Trim(line).compare(0, 6, "Total ") == 0)
      listing.total = Trim(line).substr(5);
    else if (inDataTable && !listing.total.empty() && line.find("% logic") != std::string::npos)
      listing.shares = Trim(line), inDataTable = false, tableDone = true;
    else if (line.compare(0, 2, "  ") == 0 && line[2] != ' ' && colon != std::string::npos &&
             listing.total.empty() && !inDataTable)
      listing.lines.emplace(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return listing;
}

// Records every path record with the text written since the listing's index entry.
class ListingSink : public RecordingSink, public Qv_RecordSink {
public:
  // One path record, together with the text the sink received since the last index entry, which is
  // taken as that record's listing.
  struct Entry {
    Qv_PathRecord record;
    std::string text;
  };
  std::vector<Entry> entries;
  std::vector<Qv_ConstraintRecord> constraints;
  std::optional<Qv_ReportTotals> totals;

  // Text and link captions both build up the current listing, while the RecordingSink base still
  // records each call for the plain-sink comparison.
  void AddText(const StringBase &text) override {
    m_text += text.str();
    RecordingSink::AddText(text);
  }
  void AddLink(const StringBase &target, const StringBase &text,
               const StringBase &object) override {
    m_text += text.str();
    RecordingSink::AddLink(target, text, object);
  }
  // Each index entry starts a new listing, so the text collected so far is dropped.
  void AddIndex(const StringBase &text, bool flag) override {
    m_text.clear();
    RecordingSink::AddIndex(text, flag);
  }
  // The stored copy drops the classification pointer. Only whether one was given is kept, counted
  // in m_classified.
  void AddPathRecord(const Qv_PathRecord &path) override {
    entries.push_back({path, m_text});
    entries.back().record.classification = nullptr;
    m_classified += path.classification != nullptr;
  }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override {
    constraints.push_back(constraint);
  }
  // Keeps the last totals. The flag is not used.
  void EndReport(const Qv_ReportTotals &end, bool) override { totals = end; }
  size_t Classified() const { return m_classified; }

private:
  std::string m_text;
  size_t m_classified = 0;
};

// `field`'s value is what the line `label` of the listing shows, and the line is there exactly
// when the field is.
void ExpectLine(const Listing &listing, const char *label, const std::optional<double> &field,
                const std::string &where) {
  const auto line = listing.lines.find(label);
  // The line must be present exactly when the field has a value. The ASSERT only returns from this
  // helper, so the caller goes on checking.
  ASSERT_EQ(line != listing.lines.end(), field.has_value()) << label << where;
  if (field) {
    // Compares the line's leading figure as text, for example "5.000ns (...)" against
    // Printed(5.0), which is "5.000".
    EXPECT_EQ(Figure(line->second), Printed(*field)) << label << where;
  }
}

void ExpectClock(const Listing &listing, const char *label,
                 const std::optional<Qv_ClockRecord> &clock, const std::string &where) {
  const auto line = listing.lines.find(label);
  ASSERT_EQ(line != listing.lines.end(), clock.has_value()) << label << where;
  if (!clock)
    return;
  // Builds the expected start of the line, such as "clk RISING at 0.000ns", leaving out any part
  // the record lacks.
  std::string shown = clock->name;
  if (clock->edge)
    shown += " " + *clock->edge;
  if (clock->time)
    shown += " at " + Printed(*clock->time) + "ns";
  // find returning 0 means the line starts with the expected text. Anything after it, such as a
  // period, is not checked.
  EXPECT_EQ(0u, line->second.find(shown)) << label << where;
}

void ExpectEndpoint(const Listing &listing, const char *label,
                    const std::optional<std::string> &name, const std::optional<std::string> &kind,
                    const std::string &where) {
  const auto line = listing.lines.find(label);
  if (line == listing.lines.end())
    return; // a relative offset names its destination on the headline
  ASSERT_TRUE(name.has_value()) << label << where;
  // Expects either the bare name or "name (kind)" when a kind is recorded.
  EXPECT_EQ(line->second, kind ? *name + " (" + *kind + ")" : *name) << label << where;
}

void ExpectRecordsMatchTheText(const std::string &xml, const std::string &name) {
  ListingSink sink;
  ASSERT_TRUE(FormatXmlInto(xml, sink));
  std::set<std::string> kinds;
  unsigned long long ordinal = 0;
  for (const ListingSink::Entry &entry : sink.entries) {
    const Qv_PathRecord &r = entry.record;
    // The first 600 characters of the listing are added to every failure message, so the text
    // being compared can be seen.
    const std::string where = " in listing " + std::to_string(r.ordinal) + " of " + name + ":\n" +
                              entry.text.substr(0, 600);
    // Ordinals must run 1, 2, 3, … in the order the records arrive.
    EXPECT_EQ(++ordinal, r.ordinal);
    kinds.insert(r.listing);
    const Listing listing = Read(entry.text);
    ASSERT_TRUE(r.headline.has_value()) << where;
    EXPECT_EQ(listing.headline, *r.headline) << where;
    EXPECT_EQ(listing.value, Printed(*r.value)) << where;
    // A record is failing only when its measure is slack and that slack is negative.
    EXPECT_EQ(r.failing, r.measure == Qv_PathRecord::Measure::Slack && *r.value < 0) << where;
    ExpectEndpoint(listing, "Source", r.source, r.sourceKind, where);
    ExpectEndpoint(listing, "Destination", r.destination, r.destinationKind, where);
    ExpectLine(listing, "Requirement", r.requirement, where);
    // A relative offset prints its delay on the line Read files under "delay", and a race path
    // names its skew differently, so the label depends on the listing kind.
    ExpectLine(listing, r.listing == "olModOffOut" ? "delay" : "Data Path Delay", r.dataPathDelay,
               where);
    ExpectLine(listing, "Clock Path Delay", r.clockPathDelay, where);
    ExpectLine(listing, "Clock Uncertainty", r.clockUncertainty, where);
    ExpectLine(listing, r.listing == "olRacePath" ? "Positive Clock Path Skew" : "Clock Path Skew",
               r.clockSkew, where);
    const auto delay = listing.lines.find("Data Path Delay");
    if (delay != listing.lines.end() &&
        delay->second.find("Levels of Logic") != std::string::npos) {
      // The text after "= " in the Data Path Delay line must be the level count followed by ")". A
      // missing count becomes -999, which cannot match.
      EXPECT_EQ(delay->second.substr(delay->second.find("= ") + 2),
                std::to_string(r.levels.value_or(-999)) + ")")
          << where;
    }
    ExpectClock(listing, "Source Clock", r.sourceClock, where);
    ExpectClock(listing, "Destination Clock", r.destinationClock, where);
    EXPECT_EQ(!listing.total.empty(), r.logicDelay.has_value()) << where;
    if (r.logicDelay) {
      // When a logic delay is recorded, routeDelay must also be set, and both must appear together
      // in the Total line.
      EXPECT_NE(std::string::npos, listing.total.find("(" + Printed(*r.logicDelay) + "ns logic, " +
                                                      Printed(*r.routeDelay) + "ns route)"))
          << where;
    }
    if (r.logicPercent) {
      char share[32];
      // The share is printed with one decimal, and the shares line must start with it, for example
      // "(37.5% logic".
      std::snprintf(share, sizeof share, "(%.1f%% logic", *r.logicPercent);
      EXPECT_EQ(0u, listing.shares.find(share)) << where;
    }
  }
  // Every kind of listing the generator writes.
  EXPECT_EQ(
      (std::set<std::string>{"olConstPath", "olConstOffIn", "olConstOffOut", "olModOffOut",
                             "olRacePath", "olUnconstOffIn", "olUnconstOffOut", "olUnconstPath"}),
      kinds)
      << name;

  // The constraints and the totals add up the listings.
  ASSERT_TRUE(sink.totals.has_value());
  unsigned long long listed = 0, failing = 0;
  // Sums the per-constraint counts so they can be checked against the report totals. Each
  // constraint must be met exactly when it has no timing errors.
  for (const Qv_ConstraintRecord &c : sink.constraints) {
    listed += c.pathsListed;
    failing += c.failingPaths;
    EXPECT_EQ(c.met, c.timingErrors == 0) << c.name;
  }
  // Each listed path gave exactly one path record, and the constraint sums agree with the totals.
  EXPECT_EQ(sink.entries.size(), sink.totals->pathsListed);
  EXPECT_EQ(listed, sink.totals->pathsListed);
  EXPECT_EQ(failing, sink.totals->failingPaths);
  EXPECT_EQ(sink.constraints.size(), sink.totals->constraints);
  // Each classified record must match exactly one Wizard call recorded by the sink.
  EXPECT_EQ(sink.Calls(SinkCall::Wizard).size(), sink.Classified());
}

// Returns "" when the generator exits non-zero, and the caller treats that as failure. The
// temporary file is named by seed and deleted after it is read.
std::string Generated(int seed) {
  const std::string path = "/tmp/qv_records_" + std::to_string(seed) + ".xml";
  const std::string command = "python3 " + std::string(QV_SOURCE_DIR) +
                              "/bench/gen_report.py --seed " + std::to_string(seed) + " 600K " +
                              path;
  if (std::system(command.c_str()) != 0)
    return "";
  std::string xml = ReadFile(path);
  std::remove(path.c_str());
  return xml;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  // Replaces only the first occurrence, and returns the text unchanged when there is none.
  const size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Records, EveryPathRecordHoldsWhatItsListingPrints) {
  // Seed 7 fixes which report the generator writes. The second run changes only the first ".ncd<"
  // in it.
  const std::string xml = Generated(7);
  ASSERT_FALSE(xml.empty()) << "python3 bench/gen_report.py failed";
  ExpectRecordsMatchTheText(xml, "the generated report");
  // Without minimum paths the labels change; without links nothing is classified.
  ExpectRecordsMatchTheText(
      Replaced(Replaced(xml, "olReportMinPaths=\"true\"", ""), ".ncd<", ".ngd<"),
      "the report without minimum paths and links");
}

TEST(Records, AbsentValuesStayAbsentAndSinksWithoutRecordsSeeNoChange) {
  // A listing that shows only its headline: nothing else is made up.
  const std::string xml =
      "<olReport><olConstHead><olConstName>c</olConstName></olConstHead><olPathRpt>"
      "<olConstPath><olSlack>-1.5</olSlack><olSrc/></olConstPath></olPathRpt></olReport>";
  // The report has one negative slack and an empty source element, and nothing else.
  ListingSink sink;
  ASSERT_TRUE(FormatXmlInto(xml, sink));
  ASSERT_EQ(1u, sink.entries.size());
  const Qv_PathRecord &r = sink.entries[0].record;
  EXPECT_EQ("c", r.constraint.value_or(""));
  EXPECT_EQ(-1.5, r.value.value_or(0));
  EXPECT_TRUE(r.failing);
  // The empty olSrc gives no source, and the absent elements give no requirement, skew, clock or
  // logic delay.
  EXPECT_FALSE(r.source || r.destination || r.requirement || r.clockSkew || r.sourceClock ||
               r.logicDelay);
  // The data path delay line is always printed: requirement minus slack, levels 0.
  EXPECT_EQ(1.5, r.dataPathDelay.value_or(0));
  // With no requirement, 0 − (−1.5) gives the 1.5 checked above. With no data path table, the
  // level count is zero.
  EXPECT_EQ(0, r.levels.value_or(-1));
  ASSERT_EQ(1u, sink.constraints.size());
  EXPECT_EQ(1u, sink.constraints[0].failingPaths);
  EXPECT_EQ(-1.5, sink.constraints[0].worstSlack.value_or(0));
  // The totals report neither timing errors nor a timing score, even though this path fails.
  EXPECT_FALSE(sink.totals->timingErrors || sink.totals->timingScore);

  RecordingSink plain;
  ASSERT_TRUE(FormatXmlInto(xml, plain));
  // A RecordingSink without the record interface must receive the same calls with the same text,
  // call for call.
  ASSERT_EQ(sink.calls.size(), plain.calls.size());
  for (size_t i = 0; i < plain.calls.size(); ++i)
    EXPECT_EQ(sink.calls[i].text, plain.calls[i].text);
}

} // namespace
