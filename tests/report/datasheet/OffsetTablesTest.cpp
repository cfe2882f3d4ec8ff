/*
 * Tests of the offset tables, which sit directly in the report body under olOffsetTables rather
 * than inside a data sheet. The input table writes one row per slack pair and ends with a
 * worst-case summary. The output table lists each pad with its slack and skew. Both tables open
 * with the constraint name and a summary line, and index that name, flagged in the failing cases
 * checked. The last test checks how these tables interact with the data sheet's heading and its
 * "no constraints" message.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataSheetFormat.h"

namespace {

std::string InOffsetTables(const std::string &tables) {
  return "<olReport><olBody><olOffsetTables>" + tables + "</olOffsetTables></olBody></olReport>";
}

TEST(OffsetInTable, WritesRowsAndWorstCaseSummary) {
  // The offset to centre is half the slack difference, and only with both slacks.
  const std::string table = R"(
    <olOffsetInTable olDestWidth="12" olWorstWindow="1.5" olWorstSetupSlack="-0.5"
                     olWorstHoldSlack="1.5" olWorstSetup="2.0" olWorstHold="-0.5">
      <olConstName>TS_IN</olConstName>
      <olOffInTblRow><olSrc>DIN0</olSrc>
        <olSUHSlackTime olSetupSlack="-0.5" olHoldSlack="1.5">
          <olSU2ClkTime olEdge="olRising">2.0</olSU2ClkTime>
          <olH2ClkTime olEdge="olRising">-0.5</olH2ClkTime></olSUHSlackTime>
      </olOffInTblRow>
      <olOffInTblRow><olSrc>DIN1</olSrc>
        <olSUHSlackTime olSetupSlack="2.0" olHoldSlack="1.0">
          <olSU2ClkTime olEdge="olRising">0.8</olSU2ClkTime>
          <olH2ClkTime olEdge="olFalling">0.2</olH2ClkTime></olSUHSlackTime>
        <olSUHSlackTime olSetupSlack="0.25"/></olOffInTblRow>
    </olOffsetInTable>)";
  FormatResult result = FormatXml(InOffsetTables(table));
  // The ideal offset is (hold slack − setup slack) / 2 = (1.5 − (−0.5)) / 2 = 1.000. Each row's
  // offset to centre is (setup − hold) / 2. DIN0 gives (−0.5 − 1.5) / 2 = −1.000, and DIN1 gives
  // (2.0 − 1.0) / 2 = 0.500. The entry with only a setup slack ends its row after the hold-slack
  // column.
  EXPECT_EQ("\n"
            "TS_IN\n"
            "Worst Case Data Window 1.500; Ideal Clock Offset To Actual Clock 1.000; \n"
            "------------+------------+------------+---------+---------+-------------+\n"
            "            |            |            |  Setup  |   Hold  |Source Offset|\n"
            "Source      |   Setup    |    Hold    |  Slack  |  Slack  |  To Center  |\n"
            "------------+------------+------------+---------+---------+-------------+\n"
            "DIN0        |    2.000(R)|   -0.500(R)|   -0.500|    1.500|       -1.000|\n"
            "DIN1        |    0.800(R)|    0.200(F)|    2.000|    1.000|        0.500|\n"
            "            |            |            |    0.250|         |\n"
            "------------+------------+------------+---------+---------+-------------+\n"
            "Worst Case  |            |            |         |         |             |\n"
            "Summary     |       2.000|      -0.500|   -0.500|    1.500|             |\n"
            "------------+------------+------------+---------+---------+-------------+\n",
            result.Text());
  // The index entry is the constraint name, flagged here.
  EXPECT_EQ("TS_IN|1\n", Entries(result.sink));
  // Offset tables have one layout and no heading of their own, with or without links.
  EXPECT_TRUE(result.sink.Calls(SinkCall::Subtopic).empty());
  // Linked formatting writes exactly the same text.
  EXPECT_EQ(result.Text(), FormatLinked(InOffsetTables(table)).Text());
}

TEST(OffsetInTable, WorstCaseLineHoldsWhatIsKnown) {
  // Each case gives the worst-case attributes, the summary line they yield and whether the entry
  // is flagged. A missing part is left out of the line, and the offset needs both slacks as
  // numbers. A negative worst slack flags the entry even when the line is empty.
  const std::tuple<const char *, const char *, bool> cases[] = {
      {R"(olWorstWindow="0.75")", "Worst Case Data Window 0.750; \n", false},
      {R"(olWorstSetupSlack="0" olWorstHoldSlack="-0.1")",
       "Ideal Clock Offset To Actual Clock -0.050; \n", true},
      {R"(olWorstSetupSlack="-0.2" olWorstHoldSlack="none")", "", true},
  };
  for (const auto &[attributes, line, failing] : cases) {
    FormatResult result = FormatXml(InOffsetTables(std::string("<olOffsetInTable ") + attributes +
                                                   "><olConstName>TS_X</olConstName>"
                                                   "</olOffsetInTable>"));
    const std::string afterName = After(result.Text(), "\nTS_X\n");
    // The summary line is the text between the name and the first ruling.
    EXPECT_EQ(line, afterName.substr(0, afterName.find("------------+"))) << attributes;
    EXPECT_EQ(failing, result.sink.Calls(SinkCall::Index).at(0).flag) << attributes;
  }
}

TEST(OffsetOutTable, ListsEveryPadWithItsSlackAndSkew) {
  FormatResult result = FormatXml(InOffsetTables(R"(
    <olOffsetOutTable olMaxSlack="1.2" olMinSlack="-0.3" olRelSkew="1.5">
      <olConstName>TS_OUT</olConstName>
      <olOffOutTblRow olOutPad="dout_0" olSlack="1.2" olRelSkew="0"/>
      <olOffOutTblRow olOutPad="dout_0" olSlack="-0.3" olRelSkew="1.5"/>
      <olOffOutTblRow olOutPad="bus_q_long_name_that_runs_past_the_column_edge_77"/>
    </olOffsetOutTable>)"));
  const std::string ruling =
      "-----------------------------------------------+-------------+-------------+\n";
  // The pad column defaults to 47. The repeated dout_0 is written on both rows. The 49-character
  // pad loses its first two characters. A row without slack or skew leaves those cells blank.
  EXPECT_EQ("\nTS_OUT\n"
            "Largest slack: 1.200 ns; Smallest slack: -0.300 ns; Relative Skew: 1.500 ns; \n" +
                ruling +
                "PAD                                            |    Slack    |Relative Skew|\n" +
                ruling +
                "dout_0                                         |        1.200|        0.000|\n"
                "dout_0                                         |       -0.300|        1.500|\n"
                "s_q_long_name_that_runs_past_the_column_edge_77|             |             |\n" +
                ruling,
            result.Text());
  // The negative smallest slack goes with a flagged entry.
  EXPECT_EQ("TS_OUT|1\n", Entries(result.sink));
}

TEST(OffsetTables, NeitherWriteNorConsumeTheDataSheetHeading) {
  const std::string table = "<olOffsetOutTable><olConstName>TS_O</olConstName></olOffsetOutTable>";
  FormatResult alone = FormatXml(InOffsetTables(table));
  // Without a data sheet, the table starts straight after its name with no heading.
  EXPECT_EQ(0u, alone.Text().find("\nTS_O\n---"));
  EXPECT_EQ(std::string::npos, alone.Text().find("Data Sheet report:"));
  EXPECT_TRUE(alone.sink.Calls(SinkCall::Subtopic).empty());
  // Inside a data sheet holding nothing else, the data sheet still reports that it found no
  // table, after the offset table.
  const std::string text =
      FormatPlain(InDataSheet("<olOffsetTables>" + table + "</olOffsetTables>"));
  // Offset tables do not count as a data-sheet table, so the "No constraints" message follows the
  // offset table.
  EXPECT_EQ(0u, text.find("\nTS_O\n"));
  EXPECT_NE(std::string::npos,
            text.find("\n\nData Sheet report:\n-----------------\nNo constraints"));
  // A table before the offset tables has written the heading; nothing more follows them.
  const std::string after =
      FormatPlain(InDataSheet("<olPad2PadList/><olOffsetTables>" + table + "</olOffsetTables>"));
  // Even an empty pad-to-pad list writes a table and therefore the heading.
  EXPECT_EQ(0u, after.find(kDataSheetHeading));
  // Because a table was found, the "No constraints" message is not written.
  EXPECT_EQ(std::string::npos, after.find("No constraints"));
}

} // namespace
