/*
 * Tests for the clock-related tables of the data sheet: clock to pad, clock to output, clock to
 * setup and pad to pad. Each test wraps lists with InDataSheet and formats them either linked,
 * which selects the wide header layouts, or plain. It then compares whole tables after a title, or
 * single lines. Across the tables the tests pin down the same kinds of rules: rows that lack a
 * required field are dropped, names wider than their column keep their tail, and each table
 * formats its times in its own way, either with three decimals or exactly as written.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataSheetFormat.h"

namespace {

// The row with the non-numeric time "late" and the row with no destination write nothing. Edges
// print as R for olRising, F for olFalling and X for olBoth.
TEST(ClockToPadTable, WithLinksShowsTheEdgeAndSizesToTheLongestName) {
  // Rows without a pad or a time are left out.
  const std::string list = InDataSheet(R"(
    <olClk2PadList><olSrc>sys_clk</olSrc>
      <olClk2Pad><olDest>ddr_dq_pad_out_07_tx</olDest>
        <olTime olEdge="olRising">2.345</olTime></olClk2Pad>
      <olClk2Pad><olDest>dout_1</olDest><olTime olEdge="olFalling">2.5</olTime></olClk2Pad>
      <olClk2Pad><olDest>dout_2</olDest><olTime olEdge="olBoth">2.6</olTime></olClk2Pad>
      <olClk2Pad><olDest>dout_3</olDest><olTime>late</olTime></olClk2Pad>
      <olClk2Pad><olTime>1.0</olTime></olClk2Pad>
    </olClk2PadList>)");
  RecordingSink sink = FormatLinked(list);
  // The name column is 20 wide because "ddr_dq_pad_out_07_tx", the longest name, has 20
  // characters.
  EXPECT_EQ(kDataSheetHeading + "\nClock sys_clk to Pad\n"
                                "--------------------+------------+\n"
                                "                    | clk (edge) |\n"
                                "Destination Pad     |   to PAD   |\n"
                                "--------------------+------------+\n"
                                "ddr_dq_pad_out_07_tx|    2.345(R)|\n"
                                "dout_1              |    2.500(F)|\n"
                                "dout_2              |    2.600(X)|\n"
                                "--------------------+------------+\n",
            sink.Text());
  // Each list gives one index entry, titled with its clock and not flagged.
  EXPECT_EQ("Clock sys_clk to Pad|0\n", Entries(sink));
  const std::string plain = FormatPlain(list);
  // The plain layout puts the time header on one line and drops the edge suffix from the times.
  EXPECT_TRUE(HasLine(plain, "Destination Pad     | clk to PAD |"));
  EXPECT_TRUE(HasLine(plain, "dout_1              |       2.500|"));
}

TEST(ClockToPadTable, NameColumnIsBetween15And33AndCountsTheClock) {
  // 40 characters: the column stops at 33 and the name keeps its last 33. A later list sizes
  // afresh, and the clock's own name counts toward the width.
  const std::string text = FormatPlain(InDataSheet(R"(
    <olClk2PadList><olClk2Pad><olDest>top/u_io_ring/u_bank_3/obuf_sdram_dq[12]</olDest>
      <olTime>4</olTime></olClk2Pad></olClk2PadList>
    <olClk2PadList><olSrc>clk_from_the_mmcm_x2</olSrc>
      <olClk2Pad><olDest>q</olDest><olTime>1</olTime></olClk2Pad></olClk2PadList>
    <olClk2PadList><olClk2Pad><olDest>p</olDest><olTime>2</olTime></olClk2Pad></olClk2PadList>)"));
  // The first list's 40-character pad caps the column at 33 and loses its first 7 characters,
  // "top/u_i".
  EXPECT_TRUE(HasLine(text, "Destination Pad                  | clk to PAD |"));
  EXPECT_TRUE(HasLine(text, "o_ring/u_bank_3/obuf_sdram_dq[12]|       4.000|"));
  // In the second list, "q" has one character, but the 20-character clock name
  // "clk_from_the_mmcm_x2" sets the width to 20.
  EXPECT_TRUE(HasLine(text, "q                   |       1.000|"));
  // The third list has no clock, and its one-character pad gets the minimum width of 15.
  EXPECT_TRUE(HasLine(text, "p              |       2.000|"));
}

TEST(ClockToOutTable, RepeatsNoPadAndPrintsTimesAsWritten) {
  const std::string rows = R"(
    <olClk2OutList><olSrc>clk_core</olSrc>
      <olClk2Out olOutPad="dout_a" olMaxTime="1.5" olMaxEdge="olRising"
                 olInternalClk="clk_int_div2" olClkPhase="0.000"/>
      <olClk2Out olOutPad="dout_a" olMaxTime="2.125" olMaxEdge="olFalling"
                 olInternalClk="clk_int_div2" olClkPhase="180.000"/>
      <olClk2Out olOutPad="dout_b" olMaxTime="0.875" olMaxEdge="olEither"
                 olInternalClk="clk_generated_by_mmcm_0" olClkPhase="45.0"/>
      <olClk2Out olOutPad="data_out_bus_17" olMaxTime="n/a" olMaxEdge="olRising"/>
    </olClk2OutList>)";
  // The four columns are 12, 12, 18 and 8 wide.
  const std::string ruling = "------------+------------+------------------+--------+\n";
  // The second dout_a row leaves the pad blank because it repeats the pad of the row above. Times
  // and phases appear as written ("1.5", "n/a", "45.0"). The 23-character internal clock is not
  // cut and widens its row, while the 15-character pad keeps its last 12. A row without a clock or
  // phase leaves both cells blank.
  const std::string body = "dout_a      |      1.5(R)|clk_int_div2      |   0.000|\n"
                           "            |    2.125(F)|clk_int_div2      | 180.000|\n"
                           "dout_b      |    0.875(X)|clk_generated_by_mmcm_0|    45.0|\n"
                           "a_out_bus_17|      n/a(R)|                  |        |\n" +
                           ruling;
  // The linked layout splits the time and phase headers over two lines.
  EXPECT_EQ(ruling +
                "            | clk (edge) |                  |  Clock |\n"
                "Destination | to PAD     |Internal Clock(s) |  Phase |\n" +
                ruling + body,
            After(FormatLinked(InDataSheet(rows)).Text(), "\nClock clk_core to Pad\n"));
  // Without links the header is one line; the rows are the same.
  EXPECT_EQ(ruling + "Destination | clk to PAD |Internal Clock(s) | Phase  |\n" + ruling + body,
            After(FormatPlain(InDataSheet(rows)), "\nClock clk_core to Pad\n"));
}

TEST(ClockToSetupTable, LongSourceWidensItsLineOnlyWithoutLinks) {
  const std::string list = R"(
  <olClk2SUList><olDest>clk_dst</olDest>
    <olClk2SU><olSrc>clk_src</olSrc><olRiseRise>4.5</olRiseRise><olFallFall>3.25</olFallFall>
    </olClk2SU>
    <olClk2SU><olSrc>clk_twenty_chars_src</olSrc><olRiseRise>1</olRiseRise>
      <olFallRise>2</olFallRise><olRiseFall>3</olRiseFall><olFallFall>4</olFallFall></olClk2SU>
    <olClk2SU><olRiseRise>9</olRiseRise></olClk2SU>
  </olClk2SUList>)";
  // The source column defaults to 15, and each time column is 9 wide.
  const std::string ruling = "---------------+---------+---------+---------+---------+\n";
  // A cell whose transition is missing stays blank. The third entry has no source, so it writes no
  // row.
  const std::string head = ruling +
                           "               | Src:Rise| Src:Fall| Src:Rise| Src:Fall|\n"
                           "Source Clock   |Dest:Rise|Dest:Rise|Dest:Fall|Dest:Fall|\n" +
                           ruling + "clk_src        |    4.500|         |         |    3.250|\n";
  // The title names the list's destination clock.
  const std::string title = "\nClock to Setup on destination clock clk_dst\n";
  // Without links, the 20-character source is written whole and widens only its own row.
  EXPECT_EQ(head + "clk_twenty_chars_src|    1.000|    2.000|    3.000|    4.000|\n" + ruling,
            After(FormatPlain(InDataSheet(list)), title));
  RecordingSink linked = FormatLinked(InDataSheet(list));
  // With links, the same source keeps its last 15 characters.
  EXPECT_EQ(head + "wenty_chars_src|    1.000|    2.000|    3.000|    4.000|\n" + ruling,
            After(linked.Text(), title));
  // The index entry carries the destination clock's title and is not flagged.
  EXPECT_EQ("Clock to Setup on destination clock clk_dst|0\n", Entries(linked));
  // Without a destination clock there is no title.
  EXPECT_EQ(0u, FormatPlain(InDataSheet("<olClk2SUList/>")).find(kDataSheetHeading + ruling));
}

TEST(PadToPadTable, RowsNeedBothPadsAndADelay) {
  // Plain formatting is used here, and the list is still indexed.
  FormatResult result = FormatXml(InDataSheet(R"(
    <olPad2PadList>
      <olPad2Pad><olSrc>din_bypass</olSrc><olDest>dout_bypass</olDest><olDel>5.678</olDel>
      </olPad2Pad>
      <olPad2Pad><olSrc>din_x</olSrc><olDest>dout_x</olDest></olPad2Pad>
      <olPad2Pad><olSrc>din_y</olSrc><olDel>1</olDel></olPad2Pad>
      <olPad2Pad><olSrc>cfg/loopback_in_pad</olSrc><olDest>cfg/loopback_out_pad</olDest>
        <olDel>12.5</olDel></olPad2Pad>
    </olPad2PadList>)"));
  // The rows for din_x, which has no delay, and for din_y, which has no destination, are dropped.
  // Both pads have 15-character columns, so "cfg/loopback_in_pad" (19 characters) and
  // "cfg/loopback_out_pad" (20 characters) keep their last 15. Delays print with three decimals.
  EXPECT_EQ(kDataSheetHeading + "\nPad to Pad\n"
                                "---------------+---------------+---------+\n"
                                "Source Pad     |Destination Pad|  Delay  |\n"
                                "---------------+---------------+---------+\n"
                                "din_bypass     |dout_bypass    |    5.678|\n"
                                "loopback_in_pad|oopback_out_pad|   12.500|\n"
                                "---------------+---------------+---------+\n",
            result.Text());
  EXPECT_EQ("Pad to Pad|0\n", Entries(result.sink));
}

} // namespace
