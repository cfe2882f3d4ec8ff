/*
 * Formats constrained paths and checks the delay table each one prints. The tests cover the column
 * layout when columns are hidden or widened by maxSiteLen, and how a row writes its site, delay
 * type, fanout, hold marker, accuracy mark and delay. They also cover the links made for the path,
 * its nets, BELs and delay types, and that rows print only inside their own table. TableOf cuts
 * one table out of a path's text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathsTestSupport.h"

namespace {

// The delay table that a constrained path prints for `table` (the children of its olDetPath),
// from its title line to its last line.
std::string TableOf(const std::string &table, const ReportSwitches &switches = {},
                    const TestOptions &options = TestOptions(),
                    const std::string &attributes = "") {
  // attributes go on olDetPath itself, such as maxSiteLen.
  const std::string text = FormatPaths("<olConstPath><olDetPath" + attributes + ">" + table +
                                           "</olDetPath></olConstPath>",
                                       switches, options)
                               .Text();
  // The table starts after the first blank line, which follows the path's header lines.
  const size_t begin = text.find("\n\n") + 2;
  // The closing rule and the one character before it are cut from the end.
  const size_t end = text.size() - std::string(kRule).size() - 1;
  return begin < end ? text.substr(begin, end - begin) : "";
}

// The first BEL of a row without physical resources stands on its delay line; a missing
// route delay drops the total line but not the percentages.
const std::string kRows =
    "<olSrc>pad_d</olSrc><olDest>reg_q</olDest>" +
    Row("PAD_12.I", "Tiopi", "0.9", "pad_d", {"pad_d/ibuf", "pad_d/dly"}) +
    Row("TILE_2_4.B1", "net", "1.2", "d_in") + Row("TILE_2_4.X", "Tlut", "0.5", "m_3") +
    "<olTotDel>2.6</olTotDel><olLogDel>1.4</olLogDel><olPctLog>53.8</olPctLog>"
    "<olPctRoute>46.2</olPctRoute>";

TEST(DelayTable, HiddenColumnsMoveTheOthersLeft) {
  TestOptions options;
  // Without the location column, the delay type starts at column 4 and the first rule shrinks to
  // 28 dashes.
  options.hideLocationColumn = true;
  EXPECT_EQ("  Data Path: pad_d to reg_q\n"
            "    Delay type         Delay(ns)  Physical Resource\n"
            "                                  Logical Resource(s)\n"
            "    ----------------------------  -------------------\n"
            "    Tiopi                 0.900   pad_d\n"
            "                                  pad_d/ibuf\n"
            "                                  pad_d/dly\n"
            "    net                   1.200   d_in\n"
            "    Tlut                  0.500   m_3\n"
            "    ----------------------------  ---------------------------\n"
            "                                  (53.8% logic, 46.2% route)\n",
            TableOf(kRows, {}, options));
  // The same options are reused, so the location column has to be turned back on while physical
  // resources are hidden.
  options.hidePhysicalResources = true;
  options.hideLocationColumn = false;
  // With locations, the first rule has 28 + 21 = 49 dashes. Hiding physical resources leaves only
  // the logical ones, and the row with none says so.
  EXPECT_EQ("  Data Path: pad_d to reg_q\n"
            "    Location             Delay type         Delay(ns)  Logical Resource(s)\n"
            "    -------------------------------------------------  -------------------\n"
            "    PAD_12.I             Tiopi                 0.900   pad_d/ibuf\n"
            "                                                       pad_d/dly\n"
            "    TILE_2_4.B1          net                   1.200   d_in\n"
            "    TILE_2_4.X           Tlut                  0.500   Delay has no logical resource "
            "correlation.\n"
            "    -------------------------------------------------  ---------------------------\n"
            "                                                       (53.8% logic, 46.2% route)\n",
            TableOf(kRows, {}, options));
}

// Values up to 21, or values that are not numbers, keep the default width 21; larger values give
// one more than the value, capped at 494, so 22 gives 23 and 2147483647 gives 494.
TEST(DelayTable, MaxSiteLenWidensTheLocationColumnWithinItsCap) {
  struct Case {
    const char *maxSiteLen;
    size_t width;
  } cases[] = {{"30", 31}, {"22", 23}, {"21", 21}, {"wide", 21}, {"493", 494}, {"2147483647", 494}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.maxSiteLen);
    // A 600-character site is longer than any width, so its cut shows the exact column width.
    const std::string table = TableOf(Row(std::string(600, 's'), "Tcq", "0.1", "r"), {}, {},
                                      std::string(" maxSiteLen=\"") + c.maxSiteLen + "\"");
    const std::vector<std::string> lines = Lines(table);
    // lines[1] is the heading line; after the four-blank indent, the location column ends where
    // Delay type starts.
    EXPECT_EQ(4 + c.width, lines[1].find("Delay type"));
    // The site is cut to the column; the rules span it, with at most 89 dashes.
    EXPECT_EQ("    " + std::string(c.width, 's') + "Tcq", lines[4].substr(0, 7 + c.width));
    // A rule line is 4 blanks, 28 + width dashes, 2 blanks and 19 dashes long.
    EXPECT_EQ(4 + 28 + c.width + 2 + 19, lines[3].size());
    // The first dash run stops at 89 while the line keeps its full length, so width 494 gives 89 +
    // 19 dashes in a 547-character line.
    EXPECT_EQ(std::min<size_t>(89, 28 + c.width) + 19,
              std::count(lines[3].begin(), lines[3].end(), '-'));
  }
}

// Each row as the only one of its table.
TEST(DelayTable, DelayColumnsShowFanoutHoldMarkerAccuracyAndMissingValues) {
  // Only the exact value TRUE makes a hold row: its delay is negated, and (-Th) is added to the
  // delay type field when there is room.
  const std::string kHold = " olHoldTime=\"TRUE\"";
  // A zero hold delay prints 0.000, not -0.000. An empty delay leaves the delay column blank, and
  // tbd prints 0.000. Rows without a site or component leave those columns blank, and olFanCnt
  // adds (fanout=N) only when it reads as a number, 0 included.
  const struct {
    std::string row, line;
  } cases[] = {
      {Row("S1", "Tckh", "0.25", "f1", {}, kHold),
       "    S1                   Tckh        (-Th)    -0.250   f1"},
      {Row("S2", "Tckh", "0", "f2", {}, kHold),
       "    S2                   Tckh        (-Th)     0.000   f2"},
      // The marker needs five free columns in the delay type field.
      {Row("S3", "Tabcdefghijkl", "0.5", "f3", {}, kHold),
       "    S3                   Tabcdefghijkl        -0.500   f3"},
      {Row("S4", "Tabcdefghijk", "0.5", "f4", {}, kHold),
       "    S4                   Tabcdefghijk(-Th)    -0.500   f4"},
      {Row("S5", "Tckh", "0.25", "f5", {}, " olHoldTime=\"true\""),
       "    S5                   Tckh                  0.250   f5"},
      {Row("S6", "Tnet_estimated_long", "0.7", "f6"),
       "    S6                   Tnet_estimated_long   0.700   f6"},
      {Row("S7", "Tno", "", "f7"), "    S7                   Tno                           f7"},
      {Row("S8", "Tbad", "tbd", "f8"), "    S8                   Tbad                  0.000   f8"},
      {"<olPathDel><olDelType>Test</olDelType><olDelInfo olAcc=\"olEst\">1</olDelInfo></olPathDel>",
       "                         Test               e  1.000   "},
      {"<olPathDel><olDelType>Tapx</olDelType><olDelInfo olAcc=\"olApprox\">-2</olDelInfo>"
       "</olPathDel>",
       "                         Tapx               ~ -2.000   "},
      {"<olPathDel><olDelType>Tnone</olDelType><olDelInfo olAcc=\"olExact\">3</olDelInfo>"
       "</olPathDel>",
       "                         Tnone                 3.000   "},
      {"<olPathDel><olSite>S9</olSite><olDelType>net</olDelType><olFanCnt>0</olFanCnt>"
       "<olDelInfo>0.4</olDelInfo><olComp>n1</olComp></olPathDel>",
       "    S9                   net (fanout=0)        0.400   n1"},
      {"<olPathDel><olSite>S10</olSite><olDelType>net</olDelType><olFanCnt>many</olFanCnt>"
       "<olDelInfo>0.4</olDelInfo><olComp>n2</olComp></olPathDel>",
       "    S10                  net                   0.400   n2"}};
  // Index 4 of the table's lines is its only row, after the title, the two heading lines and the
  // rule.
  for (const auto &c : cases)
    EXPECT_EQ(c.line, Lines(TableOf(c.row))[4]) << c.row;
}

TEST(DelayTable, LinksNameTheWholePathAndEachResource) {
  // The outer olSrc with a BEL type makes the first link and the (RAM) note on the Source line.
  const std::string path =
      "<olConstPath><olSrc "
      "BELType=\"RAM\">mem/q</olSrc><olDetPath><olSrc>ra</olSrc><olDest>rb</olDest>" +
      Row("S0", "net", "0.1", "n_first") + Row("S1", "Tcq", "0.4", "ra", {"ra/ff"}) +
      Row("S2", "net", "0.9", "n_mid") + Row("S3", "Tilo+Tas", "0.6", "lut", {"lut/a", "lut/b"}) +
      Row("S4", "net", "0.2", "n_nb") + Row("S5", "netdly+x", "0.1", "x") +
      Row("S6", "net", "0.3", "n_last") + "</olDetPath></olConstPath>";
  // family names the architecture that delay type help links carry.
  ReportSwitches switches;
  switches.links = true;
  switches.family = "eskar";
  // The path link comes first; its object lists every net and BEL in row order after a leading
  // newline. Each row's own links follow. Tilo+Tas splits into two help links at the plus, while
  // netdly+x starts with net and gets none. n_mid lies between ra/ff and lut/a, so it links as a
  // netpath. n_first has no BEL before it and n_nb's next row has none after it, so both are plain
  // net links.
  RecordingSink sink = FormatPaths(path, switches);
  // The end points are BELs. Delay types starting with "net" stay whole text; a net links to
  // both neighbours' BELs only when both have one.
  EXPECT_EQ((std::vector<std::string>{
                "bel|mem/q|mem/q",
                "path|Data Path: ra to rb|\nNet:  n_first\n Bel: ra/ff\nNet:  n_mid\n"
                " Bel: lut/a\n Bel: lut/b\nNet:  n_nb\nNet:  n_last\n",
                "net|n_first|n_first", "delayNameHelp|Tcq|eskar", "bel|ra/ff|ra/ff",
                "netpath|n_mid|Bel: ra/ff\nNet: n_mid\nBel: lut/a", "delayNameHelp|Tilo|eskar",
                "delayNameHelp|Tas|eskar", "bel|lut/a|lut/a", "bel|lut/b|lut/b", "net|n_nb|n_nb",
                "net|n_last|n_last"}),
            Links(sink));
  // The text is the same as without links.
  EXPECT_TRUE(StartsWith(sink.Text(), "  Source:               mem/q (RAM)\n"));
  // Links add calls but leave the written text unchanged.
  EXPECT_EQ(FormatPaths(path).Text(), sink.Text());
  // Without an architecture no delay type is a link.
  switches.family.clear();
  for (const std::string &link : Links(FormatPaths(path, switches)))
    EXPECT_NE(0u, link.find("delayNameHelp")) << link;
}

TEST(DelayTable, RowsOutsideATableWriteNothing) {
  // A row outside any olDetPath is ignored.
  EXPECT_EQ("", FormatPaths(Row("S1", "Tcq", "0.4", "ra", {"ra/ff"})).Text());
  // Nor after a table has printed its own rows.
  const std::string after =
      FormatPaths("<olConstPath><olDetPath>" + Row("S1", "Tcq", "0.4", "ra") +
                  "</olDetPath></olConstPath>" + Row("S2", "Tsu", "0.2", "rb"))
          .Text();
  // S2 comes after its table has closed, so it never appears and the text still ends with the
  // rule.
  EXPECT_EQ(std::string::npos, after.find("S2"));
  EXPECT_TRUE(EndsWith(after, kRule));
}

TEST(DelayTable, EachTableOfAPathPrintsItsOwnRows) {
  // An offset-in constraint holds a data path and a clock path, and each is a table of its own.
  const std::string text =
      FormatPaths("<olConstOffIn><olDataPath>" + Row("S1", "Tcq", "0.4", "ra") +
                  "</olDataPath><olClkPath>" + Row("S2", "Tsu", "0.2", "rb") +
                  "</olClkPath></olConstOffIn>")
          .Text();
  EXPECT_NE(std::string::npos,
            text.find("\n    S2                   Tsu                   0.200   rb\n"));
  // With no olSrc or olDest, the clock path title shows two empty names around "to".
  EXPECT_NE(std::string::npos, text.find("\n\n  Clock Path:  to \n"));
}

TEST(DelayTable, ThousandsOfRowsWithLongNamesStayLinear) {
  const size_t kRowCount = 5000;
  const std::string longName(2000, 'n');
  std::string rows;
  for (size_t i = 0; i < kRowCount; ++i)
    rows += i % 2 ? Row("S", "net", "0.001", longName) : Row("S", "Tlut", "0.002", "c", {longName});
  ReportSwitches switches;
  switches.links = true;
  switches.family = "eskar";
  RecordingSink sink =
      FormatPaths("<olConstPath><olDetPath>" + rows + "</olDetPath></olConstPath>", switches);
  const std::vector<SinkCall> links = sink.Calls(SinkCall::Link);
  size_t netLinks = 0;
  for (const SinkCall &call : links)
    netLinks += call.target == "netpath";
  // Every net but the last sits between two BELs.
  EXPECT_EQ(kRowCount / 2 - 1, netLinks);
  EXPECT_EQ("path", links.front().target);
  // Each row adds one line to the path object: 6 label characters, the 2000-character name and a
  // newline, 2007 characters in all. After the leading newline this gives 1 + 5000 × 2007.
  EXPECT_EQ(1 + kRowCount * (longName.size() + 7), links.front().object.size());
}

} // namespace
