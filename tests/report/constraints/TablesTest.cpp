/*
 * Tests three constraint tables: the 80-column constraint list, the 102-column summary table with
 * statistics rows, and the 106-column table of checks. Tests compare the whole text or, through
 * Rows, only what follows a table's heading. Names wrap onto further 41-column lines, and '*' with
 * the kNotMet note marks a constraint that was not met.
 */
#include <gtest/gtest.h>

#include "ConstraintTestSupport.h"

namespace {

const std::string kNotMet = "Asterisk (*) preceding a constraint indicates it was not met.\n"
                            "   This may be due to a setup or hold violation.\n\n";
const std::string kRule80 = std::string(80, '-') + "\n";
const std::string kRule102 = std::string(102, '-') + "\n";
const std::string kRule106 = std::string(106, '-') + "\n";
// Exactly the width of one name line.
const std::string kA41(41, 'a');

// The rows of a table: what follows its heading's closing rule.
std::string Rows(const std::string &text, const std::string &rule) {
  // The first rule opens the heading and the next one closes it. If the rule is absent, npos + 1
  // wraps to 0 and the second search also fails, which yields "(no heading)".
  const size_t heading = text.find(rule, text.find(rule) + 1);
  return heading == std::string::npos ? "(no heading)" : text.substr(heading + rule.size());
}

std::string SummaryTable(const std::string &rows) {
  return Report("<olConstSummaryTable>" + rows + "</olConstSummaryTable>");
}

TEST(ConstraintList, ListsEveryConstraintWithItsValues) {
  // olNotMet sets the '*' mark and olUnits="olFreq" switches to MHz. Values print with three
  // decimals, and a missing or non-numeric value shows N/A. The 84-character name spreads over
  // three 41-column lines with blank cells.
  FormatResult result = FormatXml(Report(R"(<olConstList>
    <olConstListItem><olConstName>cycle core_clk 8 ns</olConstName><olNotMet/>
      <olReqVal>8</olReqVal><olActVal>8.412</olActVal><olLogLvls>6</olLogLvls></olConstListItem>
    <olConstListItem olUnits="olFreq"><olConstName>rate sys_clk 100 MHz</olConstName>
      <olReqVal>100</olReqVal><olActVal>125.5</olActVal><olLogLvls>3</olLogLvls></olConstListItem>
    <olConstListItem><olConstName>)" + kA41 +
                                         kA41 + R"(cc</olConstName><olReqVal>abc</olReqVal>
      <olLogLvls>many</olLogLvls></olConstListItem>
  </olConstList>)"));
  // Longer names continue on further lines of 41 columns.
  const std::string blanks = " |            |            |      \n";
  EXPECT_EQ(kNotMet + kRule80 +
                "  Constraint                                | Requested  | Actual     | Logic \n"
                "                                            |            |            | Levels\n" +
                kRule80 +
                "* cycle core_clk 8 ns                       | 8.000ns    | 8.412ns    | 6    \n" +
                kRule80 +
                "  rate sys_clk 100 MHz                      | 100.000MHz | 125.500MHz | 3    \n" +
                kRule80 + "  " + kA41 + " | N/A        | N/A        | N/A  \n  " + kA41 + blanks +
                "  cc" + std::string(39, ' ') + blanks + kRule80,
            result.Text());
}

TEST(ConstraintSummaryTable, StatisticsRows) {
  // A hold row is shown only for negative slack, and its name, made longer, continues.
  FormatResult result = FormatXml(Report(R"(<olConstSummaryTable olEmptyConstraints="2">
    <olConstStats olTCType="HOLD" olSlack="-0.2" olActual="0.18" olRequired="8" olLogLvls="1"
      olErrors="2"><olConstName>span from ctl_regs to data_regs 4 ns</olConstName></olConstStats>
    <olConstStats olTCType="HOLD" olSlack="0"><olConstName>quiet</olConstName></olConstStats>
    <olConstStats olTCType="HOLD"><olConstName>quiet</olConstName></olConstStats>
    <olGroup><olConstStats olTCType="hold" olSlack="1.5ns" olUnits="olFreq" olRequired="125">
      <olConstName>rate bus_clk</olConstName></olConstStats></olGroup>
    <olConstSummary><olConstName>quiet</olConstName></olConstSummary>
  </olConstSummaryTable>)"));
  const std::string heading =
      "  Constraint                                | Requested  | Actual     | Logic  | Absolute   "
      "|Number of  \n"
      "                                            |            |            | Levels | Slack      "
      "|errors     \n";
  EXPECT_EQ("Number of Timing Constraints that were not applied: 2\n\n" + kNotMet + kRule102 +
                heading + kRule102 +
                "* span from ctl_regs to data_regs 4 ns HOLD | 8.000ns    | 0.180ns    | 1      | "
                "-0.200ns   | 2         \n"
                "   ERROR                                    |            |            |        | "
                "           |           \n" +
                kRule102 +
                "  rate bus_clk                              | 125.000MHz | N/A        | N/A    | "
                "1.500ns    | N/A       \n" +
                kRule102,
            result.Text());
}

TEST(ConstraintSummaryTable, LongActualValuesLoseDecimals) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(olActual="1234.5" olUnits="olFreq")", "1234.500MHz"},
      {R"(olActual="12345.678")", "12345.67ns"},
      {R"(olActual="12345.678" olUnits="olFreq")", "12345.6MHz"},
      {R"(olActual="12345678")", "12345678.ns"},
  };
  for (const auto &[attributes, actual] : cases) {
    const std::string row =
        Rows(FormatXml(SummaryTable("<olConstStats " + attributes + "/>")).Text(), kRule102);
    // Offset 58 is the blank that opens the Actual cell, after the 43 name columns and the
    // Requested cell. Longer values drop decimals, down to a bare point for 12345678.
    EXPECT_EQ(" " + actual + " ", row.substr(58, actual.size() + 2)) << attributes;
  }
}

TEST(ConstraintSummaryTable, ChecksBesideTheNameLines) {
  // Each name line takes the next sibling and one more follows the last line; a missing value
  // repeats the one before, and only the first check decides the mark.
  FormatResult result =
      FormatXml(SummaryTable("<olConstSummary><olConstName>" + kA41 + kA41 + "b</olConstName>" + R"(
      <olConstData type="SETUP" slack="-0.412" best="8.412" errors="3" score="1236"/>
      <olConstData type="HOLD" slack="0.051" score="0"/>
      note
      <olConstData type="S3"/><olConstData type="S4"/></olConstSummary>
    <olConstSummary>
      <olConstData type="SETUP" slack="0.1" best="2"/><olConstData type="HOLD" slack="-0.3"/>
      <olConstName>span a to b</olConstName>
    </olConstSummary>)"));
  // In the first summary, the text "note" is the sibling taking the third name line, so its cells
  // are blank. S3 fills the one extra line and S4 is never shown. HOLD and S3 repeat the missing
  // best, errors and score from the line before. In the second summary SETUP's positive slack
  // leaves no mark despite HOLD's -0.300, and missing errors and score stay blank.
  EXPECT_EQ(
      kNotMet + kRule106 +
          "  Constraint                                | Check      | Worst Case | Best Case  "
          "| Timing     |Timing     \n"
          "                                            |            | Slack      | Achievable "
          "| Errors     |Score      \n" +
          kRule106 + "* " + kA41 +
          " | SETUP      | -0.412ns   | 8.412ns    | 3          | 1236      \n  " + kA41 +
          " | HOLD       | 0.051ns    | 8.412ns    | 3          | 0         \n  b" +
          std::string(40, ' ') +
          " |            |            |            |            |           \n  " +
          std::string(41, ' ') +
          " | S3         | 0.051ns    | 8.412ns    | 3          | 0         \n" + kRule106 +
          "  span a to b                               | SETUP      | 0.100ns    | 2.000ns    "
          "|            |           \n"
          "                                            | HOLD       | -0.300ns   | 2.000ns    "
          "|            |           \n" +
          kRule106,
      result.Text());
}

} // namespace
