// Qv_Records: the timing data of a report as values, beside its text. For every path listing
// the library writes, a record of what the listing shows (its slack or delay, end points,
// requirement, delays, clocks, levels of logic); for every constraint banner, a record of the
// constraint with what its listings showed; the report's header; and, when the report ends, its
// totals. The values are the ones the text was printed from, so text and records never disagree.
//
// A sink receives them by deriving from Qv_RecordSink as well as from Qv_DisplayXml:
//
//   class MySink : public Qv_DisplayXml, public Qv_RecordSink {
//     void AddPathRecord(const Qv_PathRecord &path) override {
//       if (path.failing) ...
//     }
//   };
//
// The library looks for the interface once, when Format() starts; a sink without it gets the
// calls of Qv_DisplayXml alone, exactly as before. The records are valid only during the call:
// copy what you keep. Every call is made on the thread that runs Format(), in report order,
// between the Qv_DisplayXml calls of the same part of the report.
//
// A field the report does not hold is empty (std::nullopt), never a made-up zero. Times are in
// nanoseconds, as the report prints them.
#pragma once

#include <optional>
#include <string>

#include "Qv_Export.h"

class Qv_PathData;

// The report's header (olHead): what was analysed, and how.
struct Qv_HeaderRecord {
  std::optional<std::string> design;     // the design file, e.g. "lantern.ncd"
  std::optional<std::string> device;     // e.g. "eskarb120"
  std::optional<std::string> package;    // the device's package, when the report names one
  std::optional<std::string> speed;      // the speed grade, e.g. "-2"
  std::optional<std::string> reportKind; // the report level, e.g. "verbose report"
};

// A clock line of a listing: "clk rising at 0.000ns".
struct Qv_ClockRecord {
  std::string name;
  std::optional<std::string> edge; // "rising" or "falling"
  std::optional<double> time;      // when the edge arrives
};

// What one path listing shows.
struct Qv_PathRecord {
  // What the first number of the listing's headline is.
  enum class Measure {
    Slack,  // how far the path meets (or, negative, misses) its requirement
    Delay,  // the delay of a path that has no requirement, or of a hold check without one
    Offset, // the offset of an unconstrained offset path
  };

  unsigned long long ordinal = 0; // counts the listings of the report from 1
  // The constraint the listing falls under, as its banner names it.
  std::optional<std::string> constraint;
  std::string listing; // the path's element name, e.g. "olConstPath"

  // The headline: its label without the colon ("Slack (setup path)") and its figure.
  std::optional<std::string> headline;
  std::optional<double> value;
  Measure measure = Measure::Slack;
  // The listing reports a timing error (its index entry is flagged): a negative slack.
  bool failing = false;

  std::optional<std::string> source;
  std::optional<std::string> sourceKind; // e.g. "FF", "PAD", "RAM"
  std::optional<std::string> destination;
  std::optional<std::string> destinationKind;

  std::optional<double> requirement;
  std::optional<double> dataPathDelay;
  std::optional<int> levels; // levels of logic of the data path
  std::optional<double> clockPathDelay;
  // The clock path skew as the listing prints it (negated for setup checks, as stored for hold
  // violations), and the clock uncertainty.
  std::optional<double> clockSkew;
  std::optional<double> clockUncertainty;
  std::optional<Qv_ClockRecord> sourceClock;
  std::optional<Qv_ClockRecord> destinationClock;

  // The data path's split between logic and routing, from its delay table's total.
  std::optional<double> logicDelay;
  std::optional<double> routeDelay;
  std::optional<double> logicPercent;
  std::optional<double> routePercent;

  // The classification the sink received in AddImprovementWizard for this listing, or null
  // when the path was not classified.
  const Qv_PathData *classification = nullptr;
};

// A constraint: what its banner shows, and what its listings showed. Delivered once its
// listings are over (when the next banner starts, or the report ends).
struct Qv_ConstraintRecord {
  std::string name; // the constraint as its banner names it
  // The banner's first limit line: its label ("Minimum period", "Maximum delay", ...), the best
  // case the analysis achieved, and that value's unit ("ns" or "MHz").
  std::optional<std::string> type;
  std::optional<double> bestCase;
  std::optional<std::string> unit;
  std::optional<double> itemsAnalyzed; // the banner's count of what was analysed
  std::optional<std::string> itemNoun; // what was counted, e.g. "path" or "net"
  long long timingErrors = 0;          // as the banner counts them
  long long setupErrors = 0;
  long long holdErrors = 0; // when the banner counts hold errors
  bool met = true;          // the banner counts no timing error

  // From its listings: the requirement the first of them shows, how many there were and how
  // many failed, the worst slack among those that show one, and the sum of the negative ones.
  std::optional<double> requirement;
  unsigned long long pathsListed = 0;
  unsigned long long failingPaths = 0;
  std::optional<double> worstSlack;
  double totalNegativeSlack = 0.0;
};

// The report's totals, as it ends.
struct Qv_ReportTotals {
  std::optional<int> timingErrors;      // the timing summary's count
  std::optional<double> timingScore;    // and its score
  std::optional<int> constraintsNotMet; // the constraint compliance count
  unsigned long long constraints = 0;   // constraint banners
  unsigned long long constraintsMet = 0;
  unsigned long long pathsListed = 0;
  unsigned long long failingPaths = 0;
  std::optional<double> worstSlack; // over every listing that shows a slack
  double totalNegativeSlack = 0.0;
};

class QV_EXPORT Qv_RecordSink {
public:
  Qv_RecordSink() = default;
  Qv_RecordSink(const Qv_RecordSink &) = default;
  Qv_RecordSink &operator=(const Qv_RecordSink &) = default;
  virtual ~Qv_RecordSink();

  // After the report header.
  virtual void AddHeaderRecord(const Qv_HeaderRecord &header);
  // Once the constraint's listings are over.
  virtual void AddConstraintRecord(const Qv_ConstraintRecord &constraint);
  // Right after each path listing.
  virtual void AddPathRecord(const Qv_PathRecord &path);
  // When Format() ends: complete is false when the report could not be read to its end.
  virtual void EndReport(const Qv_ReportTotals &totals, bool complete);
};
