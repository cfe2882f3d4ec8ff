// The comparison of two reports, fed records directly: how paths and constraints are matched,
// how rows are ordered, and when NEW counts as worse than OLD.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CompareWriters.h"
#include "Comparison.h"

namespace {

// The failing flag follows the sign of the slack: a negative slack fails, and zero passes.
Qv_PathRecord Path(const std::string &constraint, const std::string &source,
                   const std::string &destination, double slack) {
  Qv_PathRecord path;
  path.constraint = constraint;
  path.source = source;
  path.destination = destination;
  path.value = slack;
  path.failing = slack < 0;
  return path;
}

// A constraint is met at a slack of 0 or more, and an unmet one carries a single timing error.
Qv_ConstraintRecord Constraint(const std::string &name, double worstSlack) {
  Qv_ConstraintRecord constraint;
  constraint.name = name;
  constraint.worstSlack = worstSlack;
  constraint.met = worstSlack >= 0;
  constraint.timingErrors = !constraint.met;
  return constraint;
}

// Slacks are shown in thousandths, rounded to whole numbers (0.120 becomes 120, -0.08 becomes
// -80), with "-" for a side that has no value, so rows compare as exact strings.
std::string Describe(const Comparison &comparison, const PathRow &row) {
  const auto show = [](const std::optional<double> &v) {
    return v ? std::to_string(std::lround(*v * 1000)) : std::string("-");
  };
  const NameTable &names = comparison.Names();
  return std::string(names.Name(row.constraint)) + ":" + std::string(names.Name(row.source)) + ">" +
         std::string(names.Name(row.destination)) + " " + show(row.slack.oldValue) + " " +
         show(row.slack.newValue);
}

TEST(Comparison, FailingPathsAreMatchedByConstraintSourceAndDestination) {
  Comparison comparison;
  const struct {
    const char *constraint, *source, *destination;
    std::optional<double> oldSlack, newSlack;
  } paths[] = {
      {"c", "a", "b", 0.100, 0.200},         // passes in both: no row
      {"c", "a", "d", 0.120, -0.080},        // newly fails, with the slack OLD gave it
      {"c", "e", "f", std::nullopt, -0.300}, // newly fails, not listed in OLD
      {"c", "g", "h", -0.050, -0.090},       // got worse
      {"c", "i", "j", -0.300, -0.100},       // still failing, better: counted only
      {"c", "k", "l", -0.010, -0.010},       // still failing, unchanged: counted only
      {"c", "m", "n", -0.200, 0.100},        // fixed
      {"c", "o", "p", -0.400, std::nullopt}, // fixed: NEW no longer lists it
      {"x", "a", "d", std::nullopt, 0.500},  // same ends, another constraint: not a match
  };
  // OLD records go in first, then NEW records; Finish runs only after both sides are complete.
  for (const auto &path : paths)
    if (path.oldSlack)
      comparison.AddPath(Side::Old,
                         Path(path.constraint, path.source, path.destination, *path.oldSlack));
  // A key listed twice in one report (a setup and a hold check): the worst slack stands for it.
  comparison.AddPath(Side::Old, Path("c", "g", "h", 0.400));
  for (const auto &path : paths)
    if (path.newSlack)
      comparison.AddPath(Side::New,
                         Path(path.constraint, path.source, path.destination, *path.newSlack));
  // Finish with tolerance 0 builds the rows; Paths and PathsStillFailing are read only after it.
  comparison.Finish(0.0);

  std::vector<std::string> rows;
  // c:a>b passes on both sides and gets no row. x:a>d passes only in NEW and gets none, and is not
  // paired with c:a>d.
  for (const PathRow &row : comparison.Paths())
    rows.push_back(StatusLabel(row.status) + std::string(" ") + Describe(comparison, row));
  // New failures worst first, then the worse ones, then the fixed ones the worst they were.
  EXPECT_EQ(std::vector<std::string>({"new failure c:e>f - -300", "new failure c:a>d 120 -80",
                                      "worse c:g>h -50 -90", "fixed c:o>p -400 -",
                                      "fixed c:m>n -200 100"}),
            rows);
  // The two are c:i>j, which got better, and c:k>l, which is unchanged.
  EXPECT_EQ(2u, comparison.PathsStillFailing());
}

TEST(Comparison, ConstraintsMatchByNameAndOccurrenceNewlyFailingFirst) {
  Comparison comparison;
  // A default analysis may repeat its name: the n-th of a name matches the n-th.
  for (const auto &[name, slack] : std::vector<std::pair<std::string, double>>{{"default", 1.0},
                                                                               {"default", 2.0},
                                                                               {"better", -0.5},
                                                                               {"worse", 0.5},
                                                                               {"gone", 0.1},
                                                                               {"fails", 0.2}})
    comparison.AddConstraint(Side::Old, Constraint(name, slack));
  // The two "default" entries pair up by order: 1.0 with 1.0 and 2.0 with 1.5.
  for (const auto &[name, slack] : std::vector<std::pair<std::string, double>>{{"default", 1.0},
                                                                               {"default", 1.5},
                                                                               {"added", -0.1},
                                                                               {"better", -0.2},
                                                                               {"worse", 0.1},
                                                                               {"fails", -0.1}})
    comparison.AddConstraint(Side::New, Constraint(name, slack));
  comparison.Finish(0.0);

  std::vector<std::string> rows;
  // After newly failing and only-in-NEW rows, matched constraints are ordered by change, most
  // slack lost first: 2.0 to 1.5 gives -0.500, ahead of 0.5 to 0.1 at -0.400, 1.0 to 1.0 at 0.000
  // and -0.5 to -0.2 at +0.300. Only-in-OLD rows come last.
  for (const ConstraintRow &row : comparison.Constraints())
    rows.push_back(std::string(comparison.Names().Name(row.name)) + " " + StatusLabel(row.status) +
                   " " + ShowChange(row.worstSlack, false));
  EXPECT_EQ(std::vector<std::string>({"fails NEWLY FAILING -0.300", "added only in NEW -",
                                      "default met -0.500", "worse met -0.400", "default met 0.000",
                                      "better failing +0.300", "gone only in OLD -"}),
            rows);
}

TEST(Comparison, ChangesAreWhatThePrintedFiguresSubtractTo) {
  // In doubles 4.1 minus 4.0 is not exactly 0.1, so the change must be rounded to the printed
  // figures before the comparison holds.
  EXPECT_EQ(0.1, Change({4.0, 4.1}));
  EXPECT_EQ(-0.3, Change({0.1, -0.2}));
  // A change needs two finite values: a missing side or a NaN gives none.
  EXPECT_EQ(std::nullopt, Change({std::nullopt, 1.0}));
  EXPECT_EQ(std::nullopt, Change({1.0, std::numeric_limits<double>::quiet_NaN()}));
  // The flag says whether a rise is good. Without it, errors rising from 2 to 3 are worse; with
  // it, slack rising from -0.2 to -0.1 is better.
  EXPECT_EQ(Trend::Worse, TrendOf({2, 3}, false));
  EXPECT_EQ(Trend::Better, TrendOf({-0.2, -0.1}, true));
  EXPECT_EQ(Trend::Same, TrendOf({-0.2, -0.2}, true));
}

// One change between OLD and NEW each, and whether it makes NEW worse.
TEST(Comparison, RegressionsAreNewFailuresOrSlackLostBeyondTheTolerance) {
  // Each case edits the OLD totals, the NEW totals or the comparison's records through a lambda
  // without captures, stored as a plain function pointer.
  struct Case {
    const char *what;
    void (*change)(Qv_ReportTotals &old, Qv_ReportTotals &now, Comparison &comparison);
    double tolerance;
    std::vector<std::string> regressions;
  };
  // Slack losses count only when they exceed the tolerance: losing 0.05 with a tolerance of 0.05
  // passes, while 0.049 fails. New failures count even under a 1 ns tolerance.
  const Case cases[] = {
      {"nothing changed", [](Qv_ReportTotals &, Qv_ReportTotals &, Comparison &) {}, 0.0, {}},
      {"more timing errors",
       [](Qv_ReportTotals &old, Qv_ReportTotals &now, Comparison &) {
         old.timingErrors = 1;
         now.timingErrors = 2;
       },
       0.0,
       {"timing errors 1 -> 2"}},
      {"errors where OLD has no count",
       [](Qv_ReportTotals &, Qv_ReportTotals &now, Comparison &) { now.timingErrors = 1; },
       0.0,
       {"timing errors 0 -> 1"}},
      {"fewer timing errors",
       [](Qv_ReportTotals &old, Qv_ReportTotals &now, Comparison &) {
         old.timingErrors = 2;
         now.timingErrors = 1;
       },
       0.0,
       {}},
      {"worst slack lost within the tolerance",
       [](Qv_ReportTotals &old, Qv_ReportTotals &now, Comparison &) {
         old.worstSlack = 0.30;
         now.worstSlack = 0.25;
       },
       0.05,
       {}},
      {"worst slack lost beyond the tolerance",
       [](Qv_ReportTotals &old, Qv_ReportTotals &now, Comparison &) {
         old.worstSlack = 0.30;
         now.worstSlack = 0.25;
       },
       0.049,
       {"worst slack 0.3 -> 0.25 ns"}},
      {"a constraint newly unmet",
       [](Qv_ReportTotals &, Qv_ReportTotals &, Comparison &comparison) {
         comparison.AddConstraint(Side::Old, Constraint("c", 0.1));
         comparison.AddConstraint(Side::New, Constraint("c", -0.1));
       },
       1.0,
       {"1 constraint newly unmet"}},
      {"an unmet constraint only in NEW",
       [](Qv_ReportTotals &, Qv_ReportTotals &, Comparison &comparison) {
         comparison.AddConstraint(Side::New, Constraint("c", -0.1));
       },
       1.0,
       {"1 constraint only in NEW and unmet"}},
      {"a constraint's slack lost",
       [](Qv_ReportTotals &, Qv_ReportTotals &, Comparison &comparison) {
         comparison.AddConstraint(Side::Old, Constraint("c", 0.4));
         comparison.AddConstraint(Side::New, Constraint("c", 0.1));
       },
       0.0,
       {"1 constraint with a worse worst slack"}},
      {"a path newly failing",
       [](Qv_ReportTotals &, Qv_ReportTotals &, Comparison &comparison) {
         comparison.AddPath(Side::New, Path("c", "a", "b", -0.01));
       },
       1.0,
       {"1 path newly failing"}},
  };
  // Each case gets a fresh comparison; the totals of both sides are set before Finish computes the
  // regressions.
  for (const Case &c : cases) {
    Comparison comparison;
    Qv_ReportTotals old, now;
    c.change(old, now, comparison);
    comparison.SetTotals(Side::Old, old);
    comparison.SetTotals(Side::New, now);
    comparison.Finish(c.tolerance);
    EXPECT_EQ(c.regressions, comparison.Regressions()) << c.what;
  }
}

TEST(Comparison, NamesAreStoredOnceAndLookedUpWithoutBeingAdded) {
  NameTable names;
  const NameTable::Id a = names.Intern("u/a");
  // A name bigger than a storage block must still be kept whole, and the names interned after it
  // must stay readable.
  const std::string longName(200000, 'x'); // longer than a block of names
  const NameTable::Id big = names.Intern(longName);
  const NameTable::Id after = names.Intern("u/c");
  // Interning the same text again returns the first id instead of storing a second copy.
  EXPECT_EQ(a, names.Intern(std::string("u/a")));
  EXPECT_EQ(longName, names.Name(big));
  EXPECT_EQ("u/c", names.Name(after));
  EXPECT_EQ("u/a", names.Name(a));
  // Find only looks a name up and never adds it. No name at all gives kAbsent, while the empty
  // string is an ordinary interned name with its own id.
  EXPECT_EQ(std::nullopt, names.Find(std::string("u/b")));
  EXPECT_EQ(NameTable::kAbsent, names.Find(std::nullopt));
  EXPECT_NE(NameTable::kAbsent, names.Intern(""));
  EXPECT_EQ(std::nullopt, names.Find(std::string("u/b"))); // still not added
}

} // namespace
