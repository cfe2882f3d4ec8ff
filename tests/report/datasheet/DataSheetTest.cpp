#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataSheetFormat.h"

namespace {

const char *const kNoTableMessage =
    "No constraints were found to generate data for the Data Sheet Report section.\n"
    "Use the Advanced Analysis (-a) option or generate global constraints for each\n"
    "clock, its pad to setup and clock to pad paths, and a pad to pad constraint.\n";

TEST(DataSheet, WithoutTablesExplainsWhyUnderOneSubtopic) {
  // A clock table is formatted on its own and writes nothing, so it counts as no table.
  FormatResult result =
      FormatXml(InDataSheet("<olClkTbl><olClock><olSrc>clk</olSrc></olClock></olClkTbl>"));
  EXPECT_EQ(std::string("\n\nData Sheet report:\n-----------------\n") + kNoTableMessage,
            result.Text());
  auto subtopics = result.sink.Calls(SinkCall::Subtopic);
  ASSERT_EQ(1u, subtopics.size());
  EXPECT_EQ("Data Sheet report:", subtopics[0].text);
  EXPECT_EQ(0, subtopics[0].number);
  EXPECT_FALSE(subtopics[0].flag);
}

TEST(DataSheet, HeadingIsWrittenOnceBeforeTheFirstTable) {
  FormatResult result = FormatXml(InDataSheet(R"(
    <olSUH2ClkList><olDest>clk_a</olDest></olSUH2ClkList>
    <olSUH2ClkList><olDest>clk_b</olDest></olSUH2ClkList>)"));
  const std::string text = result.Text();
  EXPECT_EQ(0u, text.find(kDataSheetHeading + "\nSetup/Hold to clock clk_a\n"));
  EXPECT_EQ(text.rfind("Data Sheet report:"), text.find("Data Sheet report:"));
  EXPECT_EQ(text.rfind("All values"), text.find("All values"));
  EXPECT_EQ(1u, result.sink.Calls(SinkCall::Subtopic).size());
  auto entries = result.sink.Calls(SinkCall::Index);
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ("Setup/Hold to clock clk_b", entries[1].text);
  EXPECT_FALSE(entries[1].flag);
}

const std::string kTwoPads = R"(
  <olSUH2ClkList olDestWidth="12" olPhaseWidth="18"><olDest>clk_in</olDest>
    <olSUH2Clk><olSrc>DIN0</olSrc>
      <olSUHTime olInternalClk="clk_int" olClkPhase="0.000">
        <olSU2ClkTime olEdge="olRising">1.234</olSU2ClkTime>
        <olH2ClkTime olEdge="olRising">-0.456</olH2ClkTime></olSUHTime>
      <olSUHTime olInternalClk="clk_int" olClkPhase="180.000">
        <olSU2ClkTime olEdge="olFalling">1.100</olSU2ClkTime>
        <olH2ClkTime olEdge="olFalling">-0.300</olH2ClkTime></olSUHTime>
    </olSUH2Clk>
    <olSUH2Clk><olSrc>DIN1</olSrc>
      <olSUHTime><olH2ClkTime olEdge="olRising">0.250</olH2ClkTime></olSUHTime></olSUH2Clk>
  </olSUH2ClkList>)";

TEST(SetupHoldTable, WithLinksShowsEdgesInternalClocksAndPhases) {
  RecordingSink sink = FormatLinked(InDataSheet(kTwoPads));
  EXPECT_EQ("------------+------------+------------+------------------+--------+\n"
            "            |  Setup to  |  Hold to   |                  |  Clock |\n"
            "Source      | clk (edge) | clk (edge) |Internal Clock(s) |  Phase |\n"
            "------------+------------+------------+------------------+--------+\n"
            "DIN0        |    1.234(R)|   -0.456(R)|clk_int           |   0.000|\n"
            "            |    1.100(F)|   -0.300(F)|clk_int           | 180.000|\n"
            "DIN1        |            |    0.250(R)|                  |        |\n"
            "------------+------------+------------+------------------+--------+\n",
            After(sink.Text(), "\nSetup/Hold to clock clk_in\n"));
}

TEST(SetupHoldTable, WithoutLinksShowsTimesOnly) {
  const std::string text = FormatPlain(InDataSheet(kTwoPads));
  EXPECT_TRUE(HasLine(text, "------------+------------+------------+"));
  EXPECT_TRUE(HasLine(text, "Source      |Setup to clk|Hold to clk |"));
  EXPECT_TRUE(HasLine(text, "            |       1.100|      -0.300|"));
  EXPECT_TRUE(HasLine(text, "DIN1        |            |       0.250|"));
}

TEST(SetupHoldTable, RepeatedSourceIsShownOnlyOnItsFirstRow) {
  const std::string text = FormatPlain(InDataSheet(R"(
    <olSUH2ClkList>
      <olSUH2Clk><olSrc>pad_x</olSrc>
        <olSUHTime><olSU2ClkTime>0.1</olSU2ClkTime><olH2ClkTime>0.2</olH2ClkTime></olSUHTime>
        <olSUHTime><olSU2ClkTime>0.3</olSU2ClkTime><olH2ClkTime>0.4</olH2ClkTime></olSUHTime>
        <olSUHTime><olSU2ClkTime>tbd</olSU2ClkTime><olH2ClkTime>0.6</olH2ClkTime></olSUHTime>
      </olSUH2Clk>
      <olSUH2Clk><olSrc>pad_x</olSrc>
        <olSUHTime><olSU2ClkTime>0.7</olSU2ClkTime><olH2ClkTime>0.8</olH2ClkTime></olSUHTime>
      </olSUH2Clk>
      <olSUH2Clk><olSrc>long_input_pad9</olSrc>
        <olSUHTime><olSU2ClkTime>0.9</olSU2ClkTime></olSUHTime></olSUH2Clk>
      <olSUH2Clk><olSrc>pad_x</olSrc>
        <olSUHTime><olH2ClkTime>1.2</olH2ClkTime></olSUHTime></olSUH2Clk>
    </olSUH2ClkList>
    <olSUH2ClkList>
      <olSUH2Clk><olSrc>pad_x</olSrc>
        <olSUHTime><olSU2ClkTime>1.3</olSU2ClkTime></olSUHTime></olSUH2Clk>
    </olSUH2ClkList>)"));
  const std::string firstTable = "------------+------------+------------+\n"
                                 "Source      |Setup to clk|Hold to clk |\n"
                                 "------------+------------+------------+\n"
                                 "pad_x       |       0.100|       0.200|\n"
                                 "            |       0.300|       0.400|\n"
                                 "            |            |       0.600|\n"
                                 "            |       0.700|       0.800|\n"
                                 "g_input_pad9|       0.900|            |\n"
                                 "pad_x       |            |       1.200|\n"
                                 "------------+------------+------------+\n";
  // Each table starts afresh: its first row always names its source.
  const std::string secondTable = "------------+------------+------------+\n"
                                  "Source      |Setup to clk|Hold to clk |\n"
                                  "------------+------------+------------+\n"
                                  "pad_x       |       1.300|            |\n"
                                  "------------+------------+------------+\n";
  EXPECT_EQ(kDataSheetHeading + firstTable + secondTable, text);
}

TEST(SetupHoldTable, InternalClockKeepsItsLastCharacters) {
  const std::string text = FormatLinked(InDataSheet(R"(
    <olSUH2ClkList olPhaseWidth="20"><olSUH2Clk><olSrc>din</olSrc>
      <olSUHTime olInternalClk="u_pll/clkout_divided_by_four" olClkPhase="90">
        <olSU2ClkTime olEdge="olWhatever">0.5</olSU2ClkTime></olSUHTime>
    </olSUH2Clk></olSUH2ClkList>)"))
                               .Text();
  EXPECT_TRUE(
      HasLine(text, "Source      | clk (edge) | clk (edge) |Internal Clock(s)   |  Phase |"));
  EXPECT_TRUE(
      HasLine(text, "din         |    0.500(F)|            |kout_divided_by_four|      90|"));
}

// Column widths as a list lays them out: the length of each dash run of its first ruling.
std::vector<size_t> RulingColumns(const std::string &text) {
  size_t line = 0;
  while (line < text.size()) {
    const size_t end = text.find('\n', line);
    const std::string row = text.substr(line, end - line);
    if (!row.empty() && row[0] == '-' && row.find('+') != std::string::npos) {
      std::vector<size_t> columns;
      size_t start = 0;
      for (size_t bar = row.find('+'); bar != std::string::npos; bar = row.find('+', start)) {
        columns.push_back(bar - start);
        start = bar + 1;
      }
      return columns;
    }
    if (end == std::string::npos)
      break;
    line = end + 1;
  }
  return {};
}

TEST(DataSheetWidths, AttributesAreRaisedToTheMinimumAndCapped) {
  struct Case {
    const char *list;
    std::vector<size_t> columns;
  };
  const Case cases[] = {
      {"<olSUH2ClkList/>", {12, 12, 12, 18, 8}},
      {R"(<olSUH2ClkList olDestWidth="5" olPhaseWidth="20"/>)", {12, 12, 12, 20, 8}},
      {R"(<olSUH2ClkList olDestWidth="600" olPhaseWidth="-1"/>)", {494, 12, 12, 494, 8}},
      {R"(<olSUH2ClkList olDestWidth="-3" olPhaseWidth="99999999999"/>)", {494, 12, 12, 494, 8}},
      {R"(<olSUH2ClkList olDestWidth="wide" olPhaseWidth=""/>)", {12, 12, 12, 18, 8}},
      {R"(<olSUH2ClkList olDestWidth="30px"/>)", {30, 12, 12, 18, 8}},
      {"<olClk2OutList/>", {12, 12, 18, 8}},
      {R"(<olClk2OutList olDestWidth="-12" olPhaseWidth="7"/>)", {494, 12, 18, 8}},
      {"<olClk2SUList/>", {15, 9, 9, 9, 9}},
      {R"(<olClk2SUList olDestWidth="2147483647"/>)", {494, 9, 9, 9, 9}},
      {"<olPad2PadList/>", {15, 15, 9}},
      {R"(<olPad2PadList olSrcWidth="40" olDestWidth="x40"/>)", {40, 15, 9}},
      {"<olOffsetTables><olOffsetInTable/></olOffsetTables>", {12, 12, 12, 9, 9, 13}},
      {R"(<olOffsetInTable olDestWidth="50"/>)", {38, 12, 12, 9, 9, 13}},
      {R"(<olOffsetInTable olDestWidth="-50"/>)", {38, 12, 12, 9, 9, 13}},
      {"<olOffsetOutTable/>", {47, 13, 13}},
      {R"(<olOffsetOutTable olDestWidth="50"/>)", {50, 13, 13}},
      {R"(<olOffsetOutTable olDestWidth="1e9"/>)", {47, 13, 13}},
      {R"(<olOffsetOutTable olDestWidth="1000"/>)", {52, 13, 13}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.columns, RulingColumns(FormatLinked(InDataSheet(c.list)).Text())) << c.list;
    // The wide layouts add columns with links; the widths of the shared ones do not change.
    const std::vector<size_t> plain = RulingColumns(FormatPlain(InDataSheet(c.list)));
    ASSERT_FALSE(plain.empty()) << c.list;
    EXPECT_EQ(c.columns[0], plain[0]) << c.list;
  }
}

} // namespace
