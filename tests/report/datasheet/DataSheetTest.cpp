/*
 * Tests of the data sheet as a whole: its heading is written once, a message explains a sheet that
 * has no tables, and the setup/hold table is checked in its two layouts and for the blanking of
 * repeated sources. The width attributes of each list are bounded: raised to a minimum, capped and
 * defaulted. RulingColumns reads the column widths back from a list's first ruling, so the width
 * cases can be compared as plain lists of numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataSheetFormat.h"

namespace {

TEST(DataSheet, WithoutTablesExplainsWhyUnderOneSubtopic) {
  // A clock table is formatted on its own and writes nothing, so it counts as no table.
  FormatResult result =
      FormatXml(InDataSheet("<olClkTbl><olClock><olSrc>clk</olSrc></olClock></olClkTbl>"));
  // The heading and the explanation share one subtopic call, and no "All values" line is written.
  EXPECT_EQ("\n\nData Sheet report:\n-----------------\n"
            "No constraints were found to generate data for the Data Sheet Report section.\n"
            "Use the Advanced Analysis (-a) option or generate global constraints for each\n"
            "clock, its pad to setup and clock to pad paths, and a pad to pad constraint.\n",
            result.Text());
  EXPECT_EQ("Data Sheet report:|0\n", Entries(result.sink, SinkCall::Subtopic));
}

TEST(DataSheet, HeadingIsWrittenOnceBeforeTheFirstTable) {
  FormatResult result = FormatXml(InDataSheet(R"(
    <olSUH2ClkList><olDest>clk_a</olDest></olSUH2ClkList>
    <olSUH2ClkList><olDest>clk_b</olDest></olSUH2ClkList>)"));
  const std::string text = result.Text();
  // The output begins with the heading, followed directly by the first list's title.
  EXPECT_EQ(0u, text.find(kDataSheetHeading + "\nSetup/Hold to clock clk_a\n"));
  // When the first and last occurrences are at the same position, the string appears exactly once.
  EXPECT_EQ(text.rfind("Data Sheet report:"), text.find("Data Sheet report:"));
  EXPECT_EQ(text.rfind("All values"), text.find("All values"));
  EXPECT_EQ(1u, result.sink.Calls(SinkCall::Subtopic).size());
  // Each list indexes its own title, so the second list's title is the second index entry.
  EXPECT_EQ("Setup/Hold to clock clk_b", result.sink.Calls(SinkCall::Index).at(1).text);
}

// The attributes 12 and 18 equal the defaults shown in the width cases, so this layout matches an
// unattributed list.
const std::string kTwoPads = R"(
  <olSUH2ClkList olDestWidth="12" olPhaseWidth="18"><olDest>clk_in</olDest>
    <olSUH2Clk><olSrc>DIN0</olSrc>
      <olSUHTime olInternalClk="clk_int" olClkPhase="0.000">
        <olSU2ClkTime olEdge="olRising">1.234</olSU2ClkTime>
        <olH2ClkTime olEdge="olRising">-0.456</olH2ClkTime></olSUHTime>
      <olSUHTime olInternalClk="clk_int" olClkPhase="180.000">
        <olSU2ClkTime olEdge="olFalling">1.100</olSU2ClkTime>
        <olH2ClkTime olEdge="olWhatever">-0.300</olH2ClkTime></olSUHTime>
    </olSUH2Clk>
    <olSUH2Clk><olSrc>DIN1</olSrc>
      <olSUHTime><olH2ClkTime olEdge="olRising">0.250</olH2ClkTime></olSUHTime>
      <olSUHTime olInternalClk="u_pll/clkout_divided_by_four" olClkPhase="90"/></olSUH2Clk>
  </olSUH2ClkList>)";

TEST(SetupHoldTable, WithLinksShowsEdgesInternalClocksAndPhases) {
  // An edge other than rising reads as falling; a long internal clock keeps its end.
  RecordingSink sink = FormatLinked(InDataSheet(kTwoPads));
  // Phase "90" prints as written. The 28-character internal clock keeps its last 18 characters.
  // DIN1's second entry has only a clock and a phase, so both time cells are blank.
  EXPECT_EQ("------------+------------+------------+------------------+--------+\n"
            "            |  Setup to  |  Hold to   |                  |  Clock |\n"
            "Source      | clk (edge) | clk (edge) |Internal Clock(s) |  Phase |\n"
            "------------+------------+------------+------------------+--------+\n"
            "DIN0        |    1.234(R)|   -0.456(R)|clk_int           |   0.000|\n"
            "            |    1.100(F)|   -0.300(F)|clk_int           | 180.000|\n"
            "DIN1        |            |    0.250(R)|                  |        |\n"
            "            |            |            |ut_divided_by_four|      90|\n"
            "------------+------------+------------+------------------+--------+\n",
            After(sink.Text(), "\nSetup/Hold to clock clk_in\n"));
}

TEST(SetupHoldTable, SourceRepeatedOnTheNextRowIsLeftBlankWithinOneTable) {
  const std::string row = "<olSUHTime><olSU2ClkTime>1</olSU2ClkTime></olSUHTime></olSUH2Clk>";
  const std::string list = "<olSUH2ClkList><olSUH2Clk><olSrc>pad_x</olSrc>" + row +
                           "<olSUH2Clk><olSrc>pad_x</olSrc>" + row +
                           "<olSUH2Clk><olSrc>long_input_pad9</olSrc>" + row +
                           "<olSUH2Clk><olSrc>pad_x</olSrc>" + row + "</olSUH2ClkList>";
  const std::string ruling = "------------+------------+------------+\n";
  // The plain layout has no clock or phase columns and writes a single header line. Only a source
  // equal to the one directly above is blanked, so the last pad_x appears again after
  // long_input_pad9. That 15-character name keeps its last 12.
  const std::string table = ruling + "Source      |Setup to clk|Hold to clk |\n" + ruling +
                            "pad_x       |       1.000|            |\n"
                            "            |       1.000|            |\n"
                            "g_input_pad9|       1.000|            |\n"
                            "pad_x       |       1.000|            |\n" +
                            ruling;
  // Each table starts afresh: its first row always names its source.
  EXPECT_EQ(kDataSheetHeading + table + table, FormatPlain(InDataSheet(list + list)));
}

// Column widths as a list lays them out: the length of each dash run of its first ruling.
std::vector<size_t> RulingColumns(const std::string &text) {
  // start is the beginning of the line that holds the first "-+", which is the first ruling. For
  // example, "---+--+\n" yields {3, 2}.
  const size_t start = text.rfind('\n', text.find("-+")) + 1;
  std::vector<size_t> columns;
  // Each dash run ends at a '+'. The loop stops when the next '+' lies beyond the end of the
  // ruling line.
  for (size_t at = start, bar; (bar = text.find('+', at)) < text.find('\n', start); at = bar + 1)
    columns.push_back(bar - at);
  return columns;
}

TEST(DataSheetWidths, AttributesAreRaisedToTheMinimumAndCapped) {
  // Widths below a table's minimum are raised to it, and widths above 494 stop at 494. A text that
  // does not read as a number falls back to the default, as "wide", "" and "x40" show.
  const std::pair<std::string, std::vector<size_t>> cases[] = {
      {"<olSUH2ClkList/>", {12, 12, 12, 18, 8}},
      {R"(<olSUH2ClkList olDestWidth="5" olPhaseWidth="20"/>)", {12, 12, 12, 20, 8}},
      // A negative width reads as a huge one.
      {R"(<olSUH2ClkList olDestWidth="600" olPhaseWidth="-1"/>)", {494, 12, 12, 494, 8}},
      {R"(<olSUH2ClkList olDestWidth="wide" olPhaseWidth=""/>)", {12, 12, 12, 18, 8}},
      {"<olClk2OutList/>", {12, 12, 18, 8}},
      {R"(<olClk2OutList olDestWidth="-12" olPhaseWidth="7"/>)", {494, 12, 18, 8}},
      {"<olClk2SUList/>", {15, 9, 9, 9, 9}},
      {R"(<olClk2SUList olDestWidth="600"/>)", {494, 9, 9, 9, 9}},
      {"<olPad2PadList/>", {15, 15, 9}},
      {R"(<olPad2PadList olSrcWidth="40" olDestWidth="x40"/>)", {40, 15, 9}},
      {R"(<olPad2PadList olSrcWidth="5" olDestWidth="600"/>)", {15, 494, 9}},
      {"<olOffsetInTable/>", {12, 12, 12, 9, 9, 13}},
      {R"(<olOffsetInTable olDestWidth="50"/>)", {38, 12, 12, 9, 9, 13}},
      {"<olOffsetOutTable/>", {47, 13, 13}},
      {R"(<olOffsetOutTable olDestWidth="50"/>)", {50, 13, 13}},
      {R"(<olOffsetOutTable olDestWidth="1000"/>)", {52, 13, 13}},
  };
  for (const auto &[list, columns] : cases) {
    // The linked layout is compared column by column. The plain layout is checked only for its
    // first column.
    EXPECT_EQ(columns, RulingColumns(FormatLinked(InDataSheet(list)).Text())) << list;
    // The wide layouts add columns with links; the widths of the shared ones do not change.
    EXPECT_EQ(columns[0], RulingColumns(FormatPlain(InDataSheet(list))).at(0)) << list;
  }
}

} // namespace
