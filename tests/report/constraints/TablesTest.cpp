#include <gtest/gtest.h>

#include "ConstraintTestSupport.h"

namespace {

const std::string kNotMet = "Asterisk (*) preceding a constraint indicates it was not met.\n"
                            "   This may be due to a setup or hold violation.\n\n";
const std::string kRule80 = std::string(80, '-') + "\n";
const std::string kRule102 = std::string(102, '-') + "\n";
const std::string kRule106 = std::string(106, '-') + "\n";
const std::string kA41(41, 'a');

// The rows of a table: what follows its heading's closing rule.
std::string Rows(const std::string &text, const std::string &rule) {
  const size_t heading = text.find(rule, text.find(rule) + 1);
  return heading == std::string::npos ? "(no heading)" : text.substr(heading + rule.size());
}

std::string SummaryTable(const std::string &rows) {
  return Report("<olConstSummaryTable>" + rows + "</olConstSummaryTable>");
}

TEST(ConstraintList, ListsEveryConstraintWithItsValues) {
  FormatResult result = FormatXml(Report(R"(<olConstList>
    <olConstListItem><olConstName>cycle core_clk 8 ns</olConstName><olNotMet/>
      <olReqVal>8</olReqVal><olActVal>8.412</olActVal><olLogLvls>6</olLogLvls></olConstListItem>
    <olConstListItem olUnits="olFreq"><olConstName>rate sys_clk 100 MHz</olConstName>
      <olReqVal>100</olReqVal><olActVal>125.5</olActVal><olLogLvls>3</olLogLvls></olConstListItem>
    <olConstListItem><olReqVal>abc</olReqVal><olLogLvls>many</olLogLvls></olConstListItem>
  </olConstList>)"));
  EXPECT_EQ(kNotMet + kRule80 +
                "  Constraint                                | Requested  | Actual     | Logic \n"
                "                                            |            |            | Levels\n" +
                kRule80 +
                "* cycle core_clk 8 ns                       | 8.000ns    | 8.412ns    | 6    \n" +
                kRule80 +
                "  rate sys_clk 100 MHz                      | 100.000MHz | 125.500MHz | 3    \n" +
                kRule80 +
                "                                            | N/A        | N/A        | N/A  \n" +
                kRule80,
            result.Text());
}

TEST(ConstraintList, LongNamesContinueOnLinesOf41Columns) {
  const std::string rest = " | N/A        | N/A        | N/A  \n";
  const std::string blanks = " |            |            |      \n";
  const std::pair<std::string, std::string> cases[] = {
      {kA41 + "b", "  " + kA41 + rest + "  b" + std::string(40, ' ') + blanks},
      {kA41 + kA41 + "cc",
       "  " + kA41 + rest + "  " + kA41 + blanks + "  cc" + std::string(39, ' ') + blanks},
  };
  for (const auto &[name, rows] : cases) {
    FormatResult result = FormatXml(Report("<olConstList><olConstListItem><olConstName>" + name +
                                           "</olConstName></olConstListItem></olConstList>"));
    EXPECT_EQ(rows + kRule80, Rows(result.Text(), kRule80)) << name;
  }
}

TEST(ConstraintTables, VeryLongNamesAreShownWholeInPieces) {
  std::string name;
  for (int i = 0; name.size() < 4100; ++i)
    name += "grp" + std::to_string(i) + "/";
  name.resize(4100);
  const std::string tagged = "<olConstName>" + name + "</olConstName>";
  for (const std::string &table :
       {"<olConstList><olConstListItem>" + tagged + "</olConstListItem></olConstList>",
        SummaryTable("<olConstStats olSlack='-1'>" + tagged + "</olConstStats>"),
        SummaryTable("<olConstSummary>" + tagged + "<olConstData/></olConstSummary>")}) {
    const std::string text = FormatXml(Report(table)).Text();
    ASSERT_NE(std::string::npos, text.find("grp"));
    // Every row line holds the next 41 characters of the name, up to the closing rule.
    std::string shown;
    for (size_t row = text.find("grp") - 2; text.compare(row + 43, 2, " |") == 0;
         row = text.find('\n', row) + 1)
      shown += text.substr(row + 2, 41);
    EXPECT_EQ(name, shown);
  }
}

TEST(ConstraintSummaryTable, StatisticsRows) {
  FormatResult result = FormatXml(Report(R"(<olConstSummaryTable olEmptyConstraints="2">
    <olConstStats olSlack="-0.412" olActual="8.412" olRequired="8" olLogLvls="6" olErrors="3">
      <olConstName>cycle core_clk 8 ns</olConstName></olConstStats>
    <olConstStats olTCType="HOLD" olSlack="-0.2" olActual="0.18" olRequired="8" olLogLvls="1"
      olErrors="2"><olConstName>cycle core_clk 8 ns</olConstName></olConstStats>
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
                "* cycle core_clk 8 ns                       | 8.000ns    | 8.412ns    | 6      | "
                "-0.412ns   | 3         \n" +
                kRule102 +
                "* cycle core_clk 8 ns HOLD ERROR            | 8.000ns    | 0.180ns    | 1      | "
                "-0.200ns   | 2         \n" +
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
      {R"(olActual="123456.789" olUnits="olFreq")", "123456.MHz"},
      {R"(olActual="1234567")", "1234567.ns"},
  };
  for (const auto &[attributes, actual] : cases) {
    const std::string row =
        Rows(FormatXml(SummaryTable("<olConstStats " + attributes + "/>")).Text(), kRule102);
    EXPECT_EQ(" " + actual + " ", row.substr(58, actual.size() + 2)) << attributes;
  }
}

TEST(ConstraintSummaryTable, ChecksBesideTheNameLines) {
  FormatResult result = FormatXml(SummaryTable(R"(
    <olConstSummary><olConstName>cycle core_clk 8 ns</olConstName>
      <olConstData type="SETUP" slack="-0.412" best="8.412" errors="3" score="1236"/>
      <olConstData type="HOLD" slack="0.051" errors="0" score="0"/>
      <olConstData type="PULSE" slack="-9" best="1" errors="9" score="9"/>
    </olConstSummary>
    <olConstSummary>
      <olConstData type="SETUP" slack="0.1" best="2"/><olConstData type="HOLD" slack="-0.3"/>
      <olConstName>span a to b</olConstName>
    </olConstSummary>)"));
  // Only the first check decides the mark; a missing value repeats the one before.
  EXPECT_EQ(
      "* cycle core_clk 8 ns                       | SETUP      | -0.412ns   | 8.412ns    | "
      "3          | 1236      \n"
      "                                            | HOLD       | 0.051ns    | 8.412ns    | "
      "0          | 0         \n" +
          kRule106 +
          "  span a to b                               | SETUP      | 0.100ns    | 2.000ns    "
          "|            |           \n"
          "                                            | HOLD       | -0.300ns   | 2.000ns    "
          "|            |           \n" +
          kRule106,
      Rows(result.Text(), kRule106));
}

TEST(ConstraintSummaryTable, EachNameLineTakesTheNextSibling) {
  FormatResult result =
      FormatXml(SummaryTable("<olConstSummary><olConstName>" + kA41 + kA41 + "b</olConstName>" + R"(
      <olConstData type="S1" slack="-1"/><olConstData type="S2" score="7"/>
      note
      <olConstData type="S3"/><olConstData type="S4"/></olConstSummary>)"));
  const std::string blanks = " |            |            |            |            |           \n";
  EXPECT_EQ("* " + kA41 + " | S1         | -1.000ns   |            |            |           \n" +
                "  " + kA41 +
                " | S2         | -1.000ns   |            |            | 7         \n" + "  b" +
                std::string(40, ' ') + blanks + "  " + std::string(41, ' ') +
                " | S3         | -1.000ns   |            |            | 7         \n" + kRule106,
            Rows(result.Text(), kRule106));
  EXPECT_EQ("  " + std::string(41, ' ') + blanks + kRule106,
            Rows(FormatXml(SummaryTable("<olConstSummary/>")).Text(), kRule106));
}

} // namespace
