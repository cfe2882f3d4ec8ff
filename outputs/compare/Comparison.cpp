/*
 * Collects the constraints, paths, clock pairs and totals of two timing reports, then turns them
 * into sorted rows and a list of regressions. AddConstraint and AddPath are called once per record
 * of each side. Names are interned in a NameTable, so every key is a small id. OLD's constraints
 * must be added before NEW's, because NEW is matched through an index that only OLD fills; a
 * passing NEW path likewise only matches a path already in the map. Finish must run after both
 * sides are complete. It sets statuses, sorts the rows and frees the maps that the Add methods
 * rely on, after which the writers read the finished rows.
 */
#include "Comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Marks a slack no record has given yet. Any comparison with NaN is false, so the first real slack
// always replaces it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Turns the NaN marker back into nullopt. Infinities pass through as values.
std::optional<double> Finite(double value) {
  return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

// A count is always a value: zero becomes 0, never nullopt.
std::optional<double> Count(unsigned long long count) { return static_cast<double>(count); }

// A figure in a sentence of the verdict: as few digits as show it, three decimals at most.
std::string Figure(const std::optional<double> &value) {
  if (!value)
    return "none";
  char text[32];
  // Trailing zeros and a bare point are stripped, so 0.120 becomes "0.12", 3.000 becomes "3" and
  // -0.050 becomes "-0.05". A result with no point, such as "inf", is left as printed.
  std::snprintf(text, sizeof text, "%.3f", *value);
  std::string figure = text;
  if (figure.find('.') != std::string::npos) {
    figure.erase(figure.find_last_not_of('0') + 1);
    if (figure.back() == '.')
      figure.pop_back();
  }
  return figure;
}

// Chooses the singular or plural word, e.g. 1 gives "1 path" and 2 gives "2 paths".
std::string Counted(size_t count, const char *one, const char *many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool Worse(const Pair &values, bool higherIsBetter) {
  return TrendOf(values, higherIsBetter) == Trend::Worse;
}

} // namespace

// Slot 0 holds an empty name, so every interned name gets an id of 1 or more.
NameTable::NameTable() { m_names.emplace_back(); }

// A name already seen returns its existing id, so equal names always share one id. A new name's
// bytes are copied into heap blocks that never move. That keeps the string_views in m_names and
// the keys of m_index valid as more names arrive.
NameTable::Id NameTable::Intern(std::string_view name) {
  const auto found = m_index.find(name);
  if (found != m_index.end())
    return found->second;
  // A name longer than a block gets a block of its own.
  if (name.size() > m_blockFree) {
    // The free tail of the previous block is abandoned. For example, with 10 bytes free and a
    // 30-byte name, a new block of max(kBlockSize, 30) bytes is allocated and those 10 bytes stay
    // unused.
    const size_t size = std::max(kBlockSize, name.size());
    m_blocks.emplace_back(new char[size]);
    m_blockNext = m_blocks.back().get();
    m_blockFree = size;
  }
  char *bytes = m_blockNext;
  // An empty name has no bytes to place, so the copy is skipped.
  if (!name.empty())
    std::memcpy(bytes, name.data(), name.size());
  m_blockNext += name.size();
  m_blockFree -= name.size();
  const Id id = static_cast<Id>(m_names.size());
  m_names.emplace_back(bytes, name.size());
  m_index.emplace(m_names.back(), id);
  return id;
}

// An absent name maps to kAbsent, which is a real key part. A name that was never interned gives
// nullopt, meaning no key containing it can exist.
std::optional<NameTable::Id> NameTable::Find(const std::optional<std::string> &name) const {
  if (!name)
    return kAbsent;
  const auto found = m_index.find(*name);
  return found == m_index.end() ? std::nullopt : std::optional<Id>(found->second);
}

// Gives nullopt when either side is missing or not finite. Otherwise the change is rounded to a
// millionth to drop floating-point noise: -0.05 minus 0.12 yields -0.17 exactly. If scaling by 1e6
// overflows, the unrounded difference is returned.
std::optional<double> Change(const Pair &values) {
  if (!values.oldValue || !values.newValue || !std::isfinite(*values.oldValue) ||
      !std::isfinite(*values.newValue))
    return std::nullopt;
  const double change = *values.newValue - *values.oldValue;
  const double rounded = std::round(change * 1e6) / 1e6;
  return std::isfinite(rounded) ? rounded : change;
}

// There is no tolerance here, so any nonzero rounded change has a direction. For example, a slack
// going from 0.12 to -0.05 with higherIsBetter true gives a change of -0.17; the change is not
// positive, which does not match true, so the result is Worse.
Trend TrendOf(const Pair &values, bool higherIsBetter) {
  const std::optional<double> change = Change(values);
  if (!change)
    return Trend::None;
  if (*change == 0)
    return Trend::Same;
  return (*change > 0) == higherIsBetter ? Trend::Better : Trend::Worse;
}

// Mixes the three ids with a multiply-and-add chain. The final shift folds high bits into the low
// ones.
size_t Comparison::PathKeyHash::operator()(const PathKey &key) const noexcept {
  std::uint64_t hash = key.constraint;
  hash = hash * 0x9e3779b97f4a7c15ull + key.source;
  hash = hash * 0x9e3779b97f4a7c15ull + key.destination;
  return static_cast<size_t>(hash ^ (hash >> 29));
}

void Comparison::AddConstraint(Side side, const Qv_ConstraintRecord &constraint) {
  const size_t s = Index(side);
  const NameTable::Id name = m_names.Intern(constraint.name);
  // The key pairs a name with its occurrence count on this side, so repeated names match in order.
  // The second "TS_core" of OLD pairs with the second of NEW.
  const ConstraintKey key(name, m_constraintCount[s][name]++);
  size_t row = m_constraintRows.size();
  if (side == Side::Old) {
    m_constraintIndex.emplace(key, row);
  } else if (const auto found = m_constraintIndex.find(key); found != m_constraintIndex.end()) {
    row = found->second;
  }
  // True for every OLD constraint and for any NEW one with no OLD partner; both get a fresh row.
  if (row == m_constraintRows.size()) {
    m_constraintRows.emplace_back();
    m_constraintRows.back().name = name;
  }
  ConstraintRow &r = m_constraintRows[row];
  r.present[s] = true;
  (side == Side::Old ? r.worstSlack.oldValue : r.worstSlack.newValue) = constraint.worstSlack;
  (side == Side::Old ? r.errors.oldValue : r.errors.newValue) =
      static_cast<double>(constraint.timingErrors);
  r.met[s] = constraint.met;
  // A side without a requirement leaves the earlier one in place, so NEW's value wins only when it
  // has one.
  if (constraint.requirement)
    r.requirement = constraint.requirement;
}

void Comparison::AddPath(Side side, const Qv_PathRecord &path) {
  const size_t s = Index(side);
  // A NaN value counts as no slack. A record with neither a slack nor a failure carries nothing to
  // compare, so it is dropped.
  const bool hasSlack =
      path.value && path.measure == Qv_PathRecord::Measure::Slack && !std::isnan(*path.value);
  if (!hasSlack && !path.failing)
    return;
  const double slack = hasSlack ? *path.value : kNaN;

  // A clock pair needs a slack and at least one clock. A missing clock becomes kAbsent, and each
  // side keeps its minimum slack.
  if (hasSlack && (path.sourceClock || path.destinationClock)) {
    const auto clock = [this](const std::optional<Qv_ClockRecord> &record) {
      return record ? m_names.Intern(record->name) : NameTable::kAbsent;
    };
    ClockPair &pair = m_clockPairs[{clock(path.sourceClock), clock(path.destinationClock)}];
    if (!pair.worst[s] || slack < *pair.worst[s])
      pair.worst[s] = slack;
  }

  PathState *state;
  // Every path of OLD is kept, and every failing one of NEW; a passing path of NEW only when OLD
  // listed it too, since only a change of a path that fails in one of them is shown.
  if (side == Side::Old || path.failing) {
    const PathKey key{m_names.InternOrAbsent(path.constraint), m_names.InternOrAbsent(path.source),
                      m_names.InternOrAbsent(path.destination)};
    // try_emplace keeps the state of a duplicate key. A new state starts with NaN slacks and no
    // failing bits.
    state = &m_paths.try_emplace(key, PathState{{kNaN, kNaN}, 0}).first->second;
  } else {
    // Find does not intern, so a passing NEW path with an unseen name is dropped without adding
    // names to the table.
    const std::optional<NameTable::Id> constraint = m_names.Find(path.constraint);
    const std::optional<NameTable::Id> source = m_names.Find(path.source);
    const std::optional<NameTable::Id> destination = m_names.Find(path.destination);
    if (!constraint || !source || !destination)
      return;
    const auto found = m_paths.find(PathKey{*constraint, *source, *destination});
    if (found == m_paths.end())
      return;
    state = &found->second;
  }
  if (path.failing)
    state->failing |= static_cast<unsigned char>(1u << s);
  // Keeps the lowest slack among repeated records of one path. The negated test also replaces the
  // NaN start.
  if (hasSlack && !(state->slack[s] <= slack))
    state->slack[s] = slack;
}

void Comparison::Finish(double tolerance) {
  // A warning is added only when both headers give the field and the values differ. The Finish
  // steps then run in order, because FinishRegressions reads the rows built by all the others.
  m_tolerance = tolerance;
  const Qv_HeaderRecord &o = m_header[0], &n = m_header[1];
  if (o.design && n.design && *o.design != *n.design)
    m_warnings.push_back("the reports are of different designs (" + *o.design + ", " + *n.design +
                         ")");
  if (o.device && n.device && *o.device != *n.device)
    m_warnings.push_back("the reports are of different devices (" + *o.device + ", " + *n.device +
                         ")");
  FinishTotals();
  FinishConstraints();
  FinishClockPairs();
  FinishPaths();
  FinishRegressions();
}

void Comparison::FinishTotals() {
  const Qv_ReportTotals &o = m_totals[0], &n = m_totals[1];
  const auto errors = [](const Qv_ReportTotals &t) -> std::optional<double> {
    if (t.timingErrors)
      return *t.timingErrors;
    return std::nullopt;
  };
  // The report's own compliance count where it gives one, else the banners with errors.
  const auto notMet = [](const Qv_ReportTotals &t) -> std::optional<double> {
    if (t.constraintsNotMet)
      return *t.constraintsNotMet;
    return static_cast<double>(t.constraints - t.constraintsMet);
  };
  // The row order is fixed: FinishRegressions reads errors at 0, constraints not met at 2 and
  // worst slack at 4. The three counts are integers where lower is better; the two slacks are
  // times where higher is better.
  m_totalRows = {
      {"timing errors", "timing_errors", {errors(o), errors(n)}, true, false},
      {"timing score", "timing_score", {o.timingScore, n.timingScore}, true, false},
      {"constraints not met", "constraints_not_met", {notMet(o), notMet(n)}, true, false},
      {"failing listed paths",
       "failing_paths",
       {Count(o.failingPaths), Count(n.failingPaths)},
       true,
       false},
      {"worst slack (ns)", "worst_slack", {o.worstSlack, n.worstSlack}, false, true},
      {"total negative slack (ns)",
       "total_negative_slack",
       {o.totalNegativeSlack, n.totalNegativeSlack},
       false,
       true},
  };
}

void Comparison::FinishConstraints() {
  for (ConstraintRow &row : m_constraintRows) {
    // Presence is checked before met, so a constraint on one side only is OnlyInOld or OnlyInNew
    // whatever its met flag. For example, met in OLD but not in NEW gives NewlyFailing.
    if (!row.present[1])
      row.status = ConstraintRow::Status::OnlyInOld;
    else if (!row.present[0])
      row.status = ConstraintRow::Status::OnlyInNew;
    else if (!row.met[1])
      row.status =
          row.met[0] ? ConstraintRow::Status::NewlyFailing : ConstraintRow::Status::Failing;
    else
      row.status = row.met[0] ? ConstraintRow::Status::Met : ConstraintRow::Status::Fixed;
    const std::optional<double> change = Change(row.worstSlack);
    // For example, with a tolerance of 0.05, a change of -0.17 counts as regressed and -0.03 does
    // not.
    row.slackRegressed = change && *change < -m_tolerance;
  }
  // Newly failing first (a failing constraint only in NEW is new too), then by the change of
  // the worst slack, worst first; a row without one sorts as unchanged. Constraints only in OLD
  // come last; report order breaks ties.
  const auto rank = [](const ConstraintRow &row) {
    if (row.status == ConstraintRow::Status::OnlyInOld)
      return 2;
    const bool newlyFailing = row.status == ConstraintRow::Status::NewlyFailing ||
                              (row.status == ConstraintRow::Status::OnlyInNew && !row.met[1]);
    return newlyFailing ? 0 : 1;
  };
  std::stable_sort(m_constraintRows.begin(), m_constraintRows.end(),
                   [&](const ConstraintRow &a, const ConstraintRow &b) {
                     const int rankA = rank(a), rankB = rank(b);
                     if (rankA != rankB)
                       return rankA < rankB;
                     return Change(a.worstSlack).value_or(0) < Change(b.worstSlack).value_or(0);
                   });
  // These maps are not needed after Finish. The row numbers in the index would also no longer
  // match the sorted rows.
  m_constraintIndex.clear();
  m_constraintCount[0].clear();
  m_constraintCount[1].clear();
}

void Comparison::FinishClockPairs() {
  for (const auto &[names, pair] : m_clockPairs) {
    ClockPairRow row;
    row.source = names.first;
    row.destination = names.second;
    row.worstSlack = {pair.worst[0], pair.worst[1]};
    const std::optional<double> change = Change(row.worstSlack);
    row.slackRegressed = change && *change < -m_tolerance;
    m_clockRows.push_back(row);
  }
  // Sorted by change, largest drop first. A pair missing a side sorts as unchanged.
  std::stable_sort(m_clockRows.begin(), m_clockRows.end(),
                   [](const ClockPairRow &a, const ClockPairRow &b) {
                     return Change(a.worstSlack).value_or(0) < Change(b.worstSlack).value_or(0);
                   });
  m_clockPairs.clear();
}

void Comparison::FinishPaths() {
  for (const auto &[key, state] : m_paths) {
    // Paths failing on neither side are dropped. A path failing on both sides becomes a row only
    // when its slack got worse; Worse uses no tolerance, so any drop after rounding counts.
    // Otherwise it is only tallied in m_stillFailing.
    const bool oldFailing = state.failing & 1, newFailing = state.failing & 2;
    if (!oldFailing && !newFailing)
      continue;
    PathRow row{PathRow::Status::NewFailure,
                key.constraint,
                key.source,
                key.destination,
                {Finite(state.slack[0]), Finite(state.slack[1])}};
    if (newFailing && oldFailing) {
      if (!Worse(row.slack, true)) {
        ++m_stillFailing;
        continue;
      }
      row.status = PathRow::Status::Worse;
    } else if (oldFailing) {
      row.status = PathRow::Status::Fixed;
    }
    m_pathRows.push_back(row);
  }
  // The keys are no longer needed: give their memory back before the output is written.
  std::unordered_map<PathKey, PathState, PathKeyHash>().swap(m_paths);

  // Within a status, new failures sort by NEW slack, worse paths by change and fixed paths by OLD
  // slack, lowest first. A missing value becomes infinity and sorts last.
  const auto order = [](const PathRow &row) -> double {
    const double none = std::numeric_limits<double>::infinity();
    switch (row.status) {
    case PathRow::Status::NewFailure:
      return row.slack.newValue.value_or(none);
    case PathRow::Status::Worse:
      return Change(row.slack).value_or(none);
    case PathRow::Status::Fixed:
      break;
    }
    return row.slack.oldValue.value_or(none);
  };
  const auto names = [this](const PathRow &row) {
    return std::make_tuple(m_names.Name(row.constraint), m_names.Name(row.source),
                           m_names.Name(row.destination));
  };
  // Statuses sort in their enum order. Hash-map iteration order is unspecified, so the name tuple
  // breaks the remaining ties. Keys are unique, so this yields a full order even with std::sort.
  std::sort(m_pathRows.begin(), m_pathRows.end(), [&](const PathRow &a, const PathRow &b) {
    if (a.status != b.status)
      return a.status < b.status;
    const double orderA = order(a), orderB = order(b);
    if (orderA != orderB)
      return orderA < orderB;
    return names(a) < names(b);
  });
}

void Comparison::FinishRegressions() {
  const TotalRow &errors = m_totalRows[0], &notMet = m_totalRows[2], &worst = m_totalRows[4];
  // A count that is missing from OLD counts as zero there: any error of NEW is then new.
  if (errors.values.newValue.value_or(0) > errors.values.oldValue.value_or(0))
    m_regressions.push_back("timing errors " + Figure(errors.values.oldValue.value_or(0)) + " -> " +
                            Figure(errors.values.newValue));
  // Lower is better here, and no tolerance applies: any rise counts.
  if (Worse(notMet.values, false))
    m_regressions.push_back("constraints not met " + Figure(notMet.values.oldValue) + " -> " +
                            Figure(notMet.values.newValue));
  const size_t newlyUnmet =
      std::count_if(m_constraintRows.begin(), m_constraintRows.end(), [](const ConstraintRow &r) {
        return r.status == ConstraintRow::Status::NewlyFailing;
      });
  // Newly failing constraints and failing constraints only in NEW are reported as separate lines.
  if (newlyUnmet)
    m_regressions.push_back(Counted(newlyUnmet, "constraint", "constraints") + " newly unmet");
  const size_t unmetOnlyInNew =
      std::count_if(m_constraintRows.begin(), m_constraintRows.end(), [](const ConstraintRow &r) {
        return r.status == ConstraintRow::Status::OnlyInNew && !r.met[1];
      });
  if (unmetOnlyInNew)
    m_regressions.push_back(Counted(unmetOnlyInNew, "constraint", "constraints") +
                            " only in NEW and unmet");
  const size_t newFailures =
      std::count_if(m_pathRows.begin(), m_pathRows.end(),
                    [](const PathRow &r) { return r.status == PathRow::Status::NewFailure; });
  if (newFailures)
    m_regressions.push_back(Counted(newFailures, "path", "paths") + " newly failing");
  const std::optional<double> change = Change(worst.values);
  // Unlike the counts, worst slack uses the tolerance. With a tolerance of 0, going from 0.12 to
  // 0.05 gives "worst slack 0.12 -> 0.05 ns".
  if (change && *change < -m_tolerance)
    m_regressions.push_back("worst slack " + Figure(worst.values.oldValue) + " -> " +
                            Figure(worst.values.newValue) + " ns");
  const size_t constraints = std::count_if(m_constraintRows.begin(), m_constraintRows.end(),
                                           [](const ConstraintRow &r) { return r.slackRegressed; });
  if (constraints)
    m_regressions.push_back(Counted(constraints, "constraint", "constraints") +
                            " with a worse worst slack");
  const size_t clockPairs = std::count_if(m_clockRows.begin(), m_clockRows.end(),
                                          [](const ClockPairRow &r) { return r.slackRegressed; });
  if (clockPairs)
    m_regressions.push_back(Counted(clockPairs, "clock pair", "clock pairs") +
                            " with a worse worst slack");
}
