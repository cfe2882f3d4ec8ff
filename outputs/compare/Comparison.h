// qv-report compare: what two reports, OLD and NEW, have in common and what changed between
// them. The records of each report are added as it streams (see ReadReport in
// ReportReader.h), OLD first, then NEW; Finish then matches them into the rows the writers
// print (CompareWriters.h).
//
// Only what the rows need is kept, never the report text: each report's header and totals, one
// entry per constraint banner, one per clock pair, and the listed paths with a slack. Of OLD,
// every listed path with a slack is kept (its key and slack), because a path that newly fails
// in NEW shows the slack OLD gave it even when OLD met it; of NEW, only the paths that fail or
// that OLD also listed. A kept path takes about 70 bytes of a hash table: its key is three
// indices into one table of names, so a name shared by many paths (a constraint, a busy
// register) is stored once. Listed paths are bounded by the reports' item limits, so memory
// follows the constraints and their listings, never the text of the files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Qv_Records.h"

// Names stored once each, referred to by a 32-bit index. The bytes live in large blocks, not in
// one allocation per name.
class NameTable {
public:
  using Id = std::uint32_t;
  // An absent name (a path without a constraint, say): not the same as an empty one.
  static constexpr Id kAbsent = 0;

  NameTable();
  NameTable(const NameTable &) = delete;
  NameTable &operator=(const NameTable &) = delete;

  // The index of the name, adding it when it is new.
  Id Intern(std::string_view name);
  Id InternOrAbsent(const std::optional<std::string> &name) {
    return name ? Intern(*name) : kAbsent;
  }
  // The index of the name, or nullopt when it has never been added (nothing is added).
  std::optional<Id> Find(const std::optional<std::string> &name) const;
  // The name of an index; empty for kAbsent.
  std::string_view Name(Id id) const { return m_names[id]; }
  std::optional<std::string_view> OptionalName(Id id) const {
    return id == kAbsent ? std::nullopt : std::optional<std::string_view>(m_names[id]);
  }

private:
  static constexpr size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> m_blocks;
  char *m_blockNext = nullptr; // where the next name goes in the last block
  size_t m_blockFree = 0;      // and how many bytes are left there
  std::vector<std::string_view> m_names;
  std::unordered_map<std::string_view, Id> m_index;
};

enum class Side { Old = 0, New = 1 };

// A value of both reports; nullopt where a report does not show it.
struct Pair {
  std::optional<double> oldValue;
  std::optional<double> newValue;
};

// How a figure changed, when both reports show it and the change can be told.
enum class Trend { None, Same, Better, Worse };

// NEW minus OLD, rounded to a femtosecond so that figures printed with a few decimals subtract
// to what was printed (4.1 - 4.0 is 0.1, not 0.0999999999999996). Nullopt unless both are
// finite.
std::optional<double> Change(const Pair &values);
// The trend of the change: higherIsBetter for slacks, lower for counts of errors.
Trend TrendOf(const Pair &values, bool higherIsBetter);

struct TotalRow {
  const char *label; // e.g. "timing errors"
  const char *key;   // its JSON key, e.g. "timing_errors"
  Pair values;
  bool integer;        // a count, printed without decimals
  bool higherIsBetter; // slacks; lower is better for counts and the score
};

struct ConstraintRow {
  enum class Status { NewlyFailing, Failing, Fixed, Met, OnlyInOld, OnlyInNew };
  NameTable::Id name = NameTable::kAbsent;
  bool present[2] = {false, false};
  std::optional<double> requirement; // NEW's where it shows one, else OLD's
  Pair worstSlack;
  Pair errors;
  bool met[2] = {true, true};
  Status status = Status::Met;
  bool slackRegressed = false; // the worst slack got worse by more than the tolerance
};

struct ClockPairRow {
  NameTable::Id source = NameTable::kAbsent;
  NameTable::Id destination = NameTable::kAbsent;
  Pair worstSlack;
  bool slackRegressed = false;
};

struct PathRow {
  enum class Status { NewFailure, Worse, Fixed };
  Status status;
  NameTable::Id constraint, source, destination;
  Pair slack;
};

class Comparison {
public:
  Comparison() = default;
  Comparison(const Comparison &) = delete;
  Comparison &operator=(const Comparison &) = delete;

  // The records of one report, in report order. Every record of OLD comes before any of NEW.
  void SetFile(Side side, const std::string &file) { m_file[Index(side)] = file; }
  void AddHeader(Side side, const Qv_HeaderRecord &header) { m_header[Index(side)] = header; }
  void AddConstraint(Side side, const Qv_ConstraintRecord &constraint);
  void AddPath(Side side, const Qv_PathRecord &path);
  void SetTotals(Side side, const Qv_ReportTotals &totals) { m_totals[Index(side)] = totals; }

  // Matches what was added into rows and decides whether NEW is worse than OLD: a worst slack
  // counts as worse only when it dropped by more than `tolerance` nanoseconds.
  void Finish(double tolerance);

  // After Finish:
  const NameTable &Names() const { return m_names; }
  const std::string &File(Side side) const { return m_file[Index(side)]; }
  const Qv_HeaderRecord &Header(Side side) const { return m_header[Index(side)]; }
  // "the reports are of different designs (a.ncd, b.ncd)" and the like; empty when alike.
  const std::vector<std::string> &Warnings() const { return m_warnings; }
  double Tolerance() const { return m_tolerance; }
  const std::vector<TotalRow> &Totals() const { return m_totalRows; }
  // Newly failing first, then by how much the worst slack changed, worst first; constraints only
  // in OLD last.
  const std::vector<ConstraintRow> &Constraints() const { return m_constraintRows; }
  // Worst change first.
  const std::vector<ClockPairRow> &ClockPairs() const { return m_clockRows; }
  // New failures (worst slack first), then those that got worse (most first), then the fixed
  // ones (the worst they were first).
  const std::vector<PathRow> &Paths() const { return m_pathRows; }
  // Paths failing in both reports that did not get worse: counted, not listed.
  unsigned long long PathsStillFailing() const { return m_stillFailing; }
  // Why NEW counts as worse than OLD, one short sentence each; empty when it does not.
  const std::vector<std::string> &Regressions() const { return m_regressions; }

private:
  static size_t Index(Side side) { return static_cast<size_t>(side); }

  struct PathKey {
    NameTable::Id constraint, source, destination;
    bool operator==(const PathKey &other) const {
      return constraint == other.constraint && source == other.source &&
             destination == other.destination;
    }
  };
  struct PathKeyHash {
    size_t operator()(const PathKey &key) const noexcept;
  };
  // A path of either report, by key. When a report lists a key more than once (its setup and
  // its hold check, say), the worst slack stands for it and it fails if any listing fails.
  struct PathState {
    double slack[2];       // NaN where the report does not list the key with a slack
    unsigned char failing; // a bit per side
  };
  struct ClockPair {
    std::optional<double> worst[2];
  };
  // A constraint banner is matched by its name, and the n-th banner of a name in one report to
  // the n-th of that name in the other (a report may repeat a default analysis's name).
  using ConstraintKey = std::pair<NameTable::Id, unsigned>;

  void FinishTotals();
  void FinishConstraints();
  void FinishClockPairs();
  void FinishPaths();
  void FinishRegressions();

  NameTable m_names;
  std::string m_file[2];
  Qv_HeaderRecord m_header[2];
  Qv_ReportTotals m_totals[2];

  std::vector<ConstraintRow> m_constraintRows;
  std::map<ConstraintKey, size_t> m_constraintIndex;
  std::unordered_map<NameTable::Id, unsigned> m_constraintCount[2];
  std::map<std::pair<NameTable::Id, NameTable::Id>, ClockPair> m_clockPairs;
  std::unordered_map<PathKey, PathState, PathKeyHash> m_paths;

  double m_tolerance = 0.0;
  std::vector<std::string> m_warnings;
  std::vector<TotalRow> m_totalRows;
  std::vector<ClockPairRow> m_clockRows;
  std::vector<PathRow> m_pathRows;
  unsigned long long m_stillFailing = 0;
  std::vector<std::string> m_regressions;
};
