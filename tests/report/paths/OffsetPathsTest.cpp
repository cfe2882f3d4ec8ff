#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathsTestSupport.h"

namespace {

const char kOffsetInPath[] = R"(
<olConstOffIn>
  <olSlack>0.62</olSlack>
  <olSrc BELType="PAD">din&lt;2&gt;</olSrc>
  <olDest BELType="FF">cap_2</olDest>
  <olOff>3.0</olOff>
  <olClkUncert>0.08</olClkUncert>
  <olDataPath>
    <olLogLvls>1</olLogLvls><olTotDel>2.4</olTotDel>
    <olDestClk olEdge="olRising" olArriveTime="0.0">sys_clk</olDestClk>
    <olSrc>din&lt;2&gt;</olSrc><olDest>cap_2</olDest>
    <olPathDel><olSite>TILE_1_6.DX</olSite><olDelType>net</olDelType><olFanCnt>1</olFanCnt>
      <olDelInfo olAcc="olEst">0.85</olDelInfo><olComp>din_i&lt;2&gt;</olComp></olPathDel>
    <olTotDel>2.4</olTotDel><olLogDel>1.55</olLogDel><olRouteDel>0.85</olRouteDel>
  </olDataPath>
  <olClkPath>
    <olLogLvls>2</olLogLvls><olTotDel>1.1</olTotDel>
    <olSrc>sys_clk</olSrc><olDest>cap_2</olDest>
    <olPathDel><olSite>TILE_1_6.CLK</olSite><olDelType>net</olDelType><olFanCnt>48</olFanCnt>
      <olDelInfo>0.4</olDelInfo><olComp>sys_clk_g</olComp></olPathDel>
  </olClkPath>
</olConstOffIn>)";

TEST(ConstrainedOffsetIn, SetupPathPrintsDataAndClockTables) {
  RecordingSink sink = FormatPaths(kOffsetInPath);
  EXPECT_EQ(
      "Slack:                  0.620ns (requirement - (data path - clock path - clock arrival + "
      "uncertainty))\n"
      "  Source:               din<2> (PAD)\n"
      "  Destination:          cap_2 (FF)\n"
      "  Destination Clock:    sys_clk rising at 0.000ns\n"
      "  Requirement:          3.000ns\n"
      "  Data Path Delay:      2.400ns (Levels of Logic = 1)\n"
      "  Clock Path Delay:     1.100ns (Levels of Logic = 2)\n"
      "  Clock Uncertainty:    0.080ns\n"
      "\n"
      "  Data Path: din<2> to cap_2\n"
      "    Location             Delay type         Delay(ns)  Physical Resource\n"
      "                                                       Logical Resource(s)\n"
      "    -------------------------------------------------  -------------------\n"
      "    TILE_1_6.DX          net (fanout=1)     e  0.850   din_i<2>\n"
      "    -------------------------------------------------  ---------------------------\n"
      "    Total                                      2.400ns (1.550ns logic, 0.850ns route)\n"
      "\n"
      "  Clock Path: sys_clk to cap_2\n"
      "    Location             Delay type         Delay(ns)  Physical Resource\n"
      "                                                       Logical Resource(s)\n"
      "    -------------------------------------------------  -------------------\n"
      "    TILE_1_6.CLK         net (fanout=48)       0.400   sys_clk_g\n"
      "    -------------------------------------------------  ---------------------------\n"
      "\n"
      "--------------------------------------------------------------------------------\n",
      sink.Text());
  const std::vector<SinkCall> index = sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, index.size());
  EXPECT_EQ("  0.620ns din<2>   to   cap_2", index[0].text);
  EXPECT_FALSE(index[0].flag);
}

// The header lines of an offset path, without its tables and closing rule.
std::vector<std::string> HeaderLines(const RecordingSink &sink) {
  std::vector<std::string> lines = Lines(sink.Text());
  lines.pop_back();
  return lines;
}

TEST(ConstrainedOffsetIn, KindChoosesSubtopicLabelEquationAndLines) {
  const std::string kSetup =
      "(requirement - (data path - clock path - clock arrival + uncertainty))";
  const std::string kHold =
      "(requirement - (clock path + clock arrival + uncertainty - data path))";
  const std::string kNoDuration = "(data path - clock path - clock arrival + uncertainty)";
  const std::string kGuaranteed = "(requirement - (clock arrival + input hold))";
  const std::string kRequirement = "  Requirement:          2.000ns";
  const std::string kUncertainty = "  Clock Uncertainty:    0.050ns";
  struct Case {
    std::string attributes;
    bool minPaths;
    bool guaranteed;
    std::string subtopic;
    std::vector<std::string> lines;
  } cases[] = {
      {"",
       false,
       false,
       "",
       {"Slack:                  -0.100ns " + kSetup, kRequirement, kUncertainty}},
      {"",
       true,
       false,
       "Setup Paths",
       {"Slack (setup path):     -0.100ns " + kSetup, kRequirement, kUncertainty}},
      // From-to values do not make an offset path a hold path.
      {" olDataPathType=\"olDataPathMinFromToDelay\"",
       false,
       false,
       "",
       {"Slack:                  -0.100ns " + kSetup, kRequirement, kUncertainty}},
      {" olDataPathType=\"olDataPathMinDelay\"",
       false,
       false,
       "Hold Paths",
       {"Slack (hold path):      -0.100ns " + kHold, kRequirement, kUncertainty}},
      {" olDataPathType=\"olDataPathMinDelay\" olDurationNotSpecified=\"true\"",
       true,
       false,
       "Hold Paths",
       {"Delay (hold path):      -0.100ns " + kNoDuration, kUncertainty}},
      {" olDataPathType=\"olDataPathMinDelay\"",
       false,
       true,
       "Hold Paths",
       {"Slack (hold path):      -0.100ns " + kGuaranteed, kRequirement,
        "  Input Hold:           1.250ns (Guaranteed Pin-to-Pin)"}},
      {"",
       false,
       true,
       "",
       {"Slack:                  -0.100ns " + kSetup, kRequirement,
        "  Input Setup:          1.250ns (Guaranteed Pin-to-Pin)", kUncertainty}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attributes + (c.minPaths ? " with min paths" : "") +
                 (c.guaranteed ? " guaranteed" : ""));
    ReportSwitches switches;
    switches.minPaths = c.minPaths;
    RecordingSink sink = FormatPaths(
        "<olConstOffIn" + c.attributes +
            "><olSlack>-0.1</olSlack><olOff>2</olOff><olClkUncert>0.05</olClkUncert>" +
            (c.guaranteed ? "<olGuarInSetup>1.25</olGuarInSetup>" : "") + "</olConstOffIn>",
        switches);
    EXPECT_EQ(c.subtopic.empty() ? std::vector<std::string>{}
                                 : std::vector<std::string>{c.subtopic},
              Titles(sink.Calls(SinkCall::Subtopic)));
    EXPECT_EQ(c.lines, HeaderLines(sink));
    EXPECT_TRUE(sink.Calls(SinkCall::Index)[0].flag);
  }
}

TEST(ConstrainedOffsetIn, DataTablesAloneAreFollowedByABlankLine) {
  const std::string text = FormatPaths("<olConstOffIn><olDataPath/></olConstOffIn>").Text();
  EXPECT_EQ("---------------------------\n\n" + std::string(kRule),
            text.substr(text.size() - 29 - 81));
}

const char kOffsetOutPath[] = R"(
<olConstOffOut>
  <olSlack>1.75</olSlack>
  <olSrc BELType="FF">tx_q</olSrc>
  <olDest BELType="PAD">tx</olDest>
  <olOff>6.5</olOff>
  <olDataPath>
    <olLogLvls>1</olLogLvls><olTotDel>3.25</olTotDel>
    <olSrcClk olEdge="olFalling" olArriveTime="2.5" olClkRes="mixed">ser_clk</olSrcClk>
    <olSrc>tx_q</olSrc><olDest>tx</olDest>
    <olPathDel><olSite>PAD_B2.PAD</olSite><olDelType>Tioop</olDelType><olDelInfo>2.0</olDelInfo>
      <olComp>tx</olComp><olBEL>tx_obuf</olBEL><olBEL>tx</olBEL></olPathDel>
  </olDataPath>
  <olClkPath>
    <olTotDel>1.0</olTotDel>
    <olSrc>ser_clk</olSrc><olDest>tx_q</olDest>
    <olPathDel><olSite>TILE_8_1.CLK</olSite><olDelType>net</olDelType><olFanCnt>12</olFanCnt>
      <olDelInfo>1.0</olDelInfo><olComp>ser_clk_g</olComp></olPathDel>
  </olClkPath>
</olConstOffOut>)";

TEST(ConstrainedOffsetOut, ClockTableLeadsTheDataTable) {
  ReportSwitches switches;
  switches.minPaths = true;
  RecordingSink sink = FormatPaths(kOffsetOutPath, switches);
  std::vector<std::string> lines = Lines(sink.Text());
  EXPECT_EQ((std::vector<std::string>{
                "Slack (slowest paths):  1.750ns (requirement - (clock arrival + clock path + "
                "data path + uncertainty))",
                "  Source:               tx_q (FF)", "  Destination:          tx (PAD)",
                "  Source Clock:         ser_clk falling at 2.500ns (mixed)",
                "  Requirement:          6.500ns",
                "  Data Path Delay:      3.250ns (Levels of Logic = 1)",
                "  Clock Path Delay:     1.000ns", "", "  Clock Path: ser_clk to tx_q"}),
            std::vector<std::string>(lines.begin(), lines.begin() + 9));
  EXPECT_EQ("  Data Path: tx_q to tx", lines[15]);
  EXPECT_EQ((std::vector<std::string>{"", std::string(80, '-')}),
            std::vector<std::string>(lines.end() - 2, lines.end()));
  EXPECT_EQ(std::vector<std::string>{"Slowest Paths"}, Titles(sink.Calls(SinkCall::Subtopic)));
}

TEST(ConstrainedOffsetOut, MinPathIsFastestButGroupedOnlyWithMinPaths) {
  const std::string path = "<olConstOffOut olDataPathType=\"olDataPathMinDelay\"><olSlack>0.5"
                           "</olSlack><olClkUncert>0.1</olClkUncert></olConstOffOut>";
  RecordingSink plain = FormatPaths(path);
  EXPECT_EQ("Slack (fastest paths):  0.500ns (requirement - (clock arrival + clock path + data "
            "path + uncertainty))\n"
            "  Clock Uncertainty:    0.100ns\n" +
                std::string(kRule),
            plain.Text());
  EXPECT_TRUE(plain.Calls(SinkCall::Subtopic).empty());
  ReportSwitches switches;
  switches.minPaths = true;
  EXPECT_EQ(std::vector<std::string>{"Fastest Paths"},
            Titles(FormatPaths(path, switches).Calls(SinkCall::Subtopic)));
}

TEST(ConstrainedOffsetOut, DataTablesWithoutAClockTableAreNotShown) {
  EXPECT_EQ("  Data Path Delay:      0.400ns\n" + std::string(kRule),
            FormatPaths("<olConstOffOut><olDataPath><olTotDel>0.4</olTotDel><olPathDel>"
                        "<olDelType>Tcko</olDelType></olPathDel></olDataPath></olConstOffOut>")
                .Text());
}

TEST(UnconstrainedOffsetIn, ListsOffsetBeforeTheDataPathDestination) {
  RecordingSink sink = FormatPaths(R"(<olUnconstOffIn>
      <olOff>-0.3</olOff><olSrc BELType="PAD">rx</olSrc><olDest>ignored</olDest>
      <olGuaranteed/><olClkUncert>0.02</olClkUncert>
      <olDataPath><olTotDel>1.9</olTotDel><olLogLvls>2</olLogLvls>
        <olDest BELType="FF">rx_sync</olDest><olDestClk olEdge="olRising">rx_clk</olDestClk>
      </olDataPath>
      <olClkPath><olTotDel>2.2</olTotDel><olLogLvls>1</olLogLvls></olClkPath>
    </olUnconstOffIn>)");
  const std::vector<std::string> lines = Lines(sink.Text());
  EXPECT_EQ((std::vector<std::string>{
                "Offset:                 -0.300ns (data path - clock path + uncertainty)",
                "  Source:               rx (PAD)", "  Destination:          rx_sync (FF)",
                "  Destination Clock:    rx_clk rising",
                "  Data Path Delay:      1.900ns (Levels of Logic = 2)",
                "  Clock Path Delay:     2.200ns (Levels of Logic = 1)",
                "  Guaranteed Input Setup Parameter (Pin-to-Pin)",
                "  Clock Uncertainty:    0.020ns", "", "  Data Path:  to rx_sync"}),
            std::vector<std::string>(lines.begin(), lines.begin() + 10));
  EXPECT_NE(std::string::npos, sink.Text().find("\n  Clock Path:  to \n"));
  const std::vector<SinkCall> index = sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, index.size());
  EXPECT_EQ(" -0.300ns rx   before   ignored", index[0].text);
  EXPECT_FALSE(index[0].flag);
}

TEST(UnconstrainedOffsetIn, DataTablesAloneEndWithoutABlankLine) {
  const std::string text = FormatPaths("<olUnconstOffIn><olDataPath/></olUnconstOffIn>").Text();
  EXPECT_EQ("---------------------------\n" + std::string(kRule),
            text.substr(text.size() - 28 - 81));
}

TEST(UnconstrainedOffsets, GroupAsSetupAndHoldPaths) {
  struct Case {
    const char *element;
    const char *type;
    bool minPaths;
    const char *subtopic;
    const char *headline;
  } cases[] = {
      {"olUnconstOffIn", "", false, "", "Offset:                 1.000ns "},
      {"olUnconstOffIn", "", true, "Setup Paths", "Offset (setup paths):   1.000ns "},
      {"olUnconstOffIn", "olDataPathMinDelay", false, "Hold Paths",
       "Offset (hold paths):    1.000ns "},
      {"olUnconstOffOut", "", false, "", "Offset:                 1.000ns "},
      {"olUnconstOffOut", "", true, "Setup Paths", "Offset (slowest paths): 1.000ns "},
      {"olUnconstOffOut", "olDataPathMinDelay", false, "Hold Paths",
       "Offset (fastest paths): 1.000ns "},
      {"olUnconstOffOut", "olDataPathMinDelay", true, "Hold Paths",
       "Offset (fastest paths): 1.000ns "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.type + (c.minPaths ? " with min paths" : ""));
    ReportSwitches switches;
    switches.minPaths = c.minPaths;
    const std::string element = c.element;
    RecordingSink sink = FormatPaths("<" + element + " olDataPathType=\"" + c.type +
                                         "\"><olOff>1</olOff></" + element + ">",
                                     switches);
    EXPECT_EQ(*c.subtopic ? std::vector<std::string>{c.subtopic} : std::vector<std::string>{},
              Titles(sink.Calls(SinkCall::Subtopic)));
    const std::string equation = element == "olUnconstOffIn"
                                     ? "(data path - clock path + uncertainty)"
                                     : "(clock path + data path + uncertainty)";
    EXPECT_EQ(c.headline + equation, Lines(sink.Text())[0]);
  }
}

TEST(UnconstrainedOffsetOut, SourceClockComesFromTheDataPath) {
  RecordingSink sink = FormatPaths(R"(<olUnconstOffOut><olOff>4.2</olOff>
      <olSrc>led_q</olSrc><olDest BELType="PAD">led</olDest>
      <olDataPath><olSrcClk olArriveTime="0">pwm_clk</olSrcClk><olTotDel>3.7</olTotDel></olDataPath>
    </olUnconstOffOut>)");
  EXPECT_EQ("Offset:                 4.200ns (clock path + data path + uncertainty)\n"
            "  Source:               led_q\n"
            "  Destination:          led (PAD)\n"
            "  Source Clock:         pwm_clk at 0.000ns\n"
            "  Data Path Delay:      3.700ns\n" +
                std::string(kRule),
            sink.Text());
  EXPECT_EQ("  4.200ns led_q   to   led", sink.Calls(SinkCall::Index)[0].text);
}

} // namespace
