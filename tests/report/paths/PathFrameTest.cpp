#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathsTestSupport.h"

namespace {

// A failing register-to-register path on one clock, with its delay table.
const char kFailingPath[] = R"(
<olConstPath>
  <olSlack>-0.25</olSlack>
  <olSrc BELType="FF">reg_a</olSrc>
  <olDest BELType="FF">reg_b</olDest>
  <olDelConst>5.0</olDelConst>
  <olTotPathDel>5.1</olTotPathDel>
  <olClkSkew>0.05</olClkSkew>
  <olClkUncert>0.1</olClkUncert>
  <olDetPath>
    <olLogLvls>3</olLogLvls>
    <olSrcClk olEdge="olRising" olArriveTime="0.0">clk</olSrcClk>
    <olDestClk olEdge="olRising" olArriveTime="5.0">clk</olDestClk>
    <olSrc>reg_a</olSrc>
    <olDest>reg_b</olDest>
    <olPathDel><olSite>TILE_3_7.Q</olSite><olDelType>Tcq</olDelType>
      <olDelInfo>0.45</olDelInfo><olComp>reg_a</olComp><olBEL>reg_a</olBEL></olPathDel>
    <olPathDel><olSite>TILE_3_9.A2</olSite><olDelType>net</olDelType><olFanCnt>2</olFanCnt>
      <olDelInfo>1.8</olDelInfo><olComp>n_q_a</olComp></olPathDel>
    <olPathDel><olSite>TILE_3_9.X</olSite><olDelType>Tlut</olDelType>
      <olDelInfo>0.6</olDelInfo><olComp>add_1</olComp>
      <olBEL>add_1/lut0</olBEL><olBEL>add_1/lut1</olBEL></olPathDel>
    <olPathDel><olSite>TILE_5_9.D</olSite><olDelType>net</olDelType><olFanCnt>1</olFanCnt>
      <olDelInfo>1.95</olDelInfo><olComp>n_sum</olComp></olPathDel>
    <olPathDel><olSite>TILE_5_9.CK</olSite><olDelType>Tsu</olDelType>
      <olDelInfo>0.3</olDelInfo><olComp>reg_b</olComp><olBEL>reg_b</olBEL></olPathDel>
    <olTotDel>5.1</olTotDel><olLogDel>1.35</olLogDel><olRouteDel>3.75</olRouteDel>
    <olPctLog>26.5</olPctLog><olPctRoute>73.5</olPctRoute>
  </olDetPath>
</olConstPath>)";

const char kFailingPathText[] =
    "Slack:                  -0.250ns (requirement - (data path - clock path skew + uncertainty))\n"
    "  Source:               reg_a (FF)\n"
    "  Destination:          reg_b (FF)\n"
    "  Requirement:          5.000ns\n"
    "  Data Path Delay:      5.100ns (Levels of Logic = 3)\n"
    "  Clock Path Skew:      -0.050ns\n"
    "  Source Clock:         clk rising at 0.000ns\n"
    "  Destination Clock:    clk rising at 5.000ns\n"
    "  Clock Uncertainty:    0.100ns\n"
    "\n"
    "  Data Path: reg_a to reg_b\n"
    "    Location             Delay type         Delay(ns)  Physical Resource\n"
    "                                                       Logical Resource(s)\n"
    "    -------------------------------------------------  -------------------\n"
    "    TILE_3_7.Q           Tcq                   0.450   reg_a\n"
    "                                                       reg_a\n"
    "    TILE_3_9.A2          net (fanout=2)        1.800   n_q_a\n"
    "    TILE_3_9.X           Tlut                  0.600   add_1\n"
    "                                                       add_1/lut0\n"
    "                                                       add_1/lut1\n"
    "    TILE_5_9.D           net (fanout=1)        1.950   n_sum\n"
    "    TILE_5_9.CK          Tsu                   0.300   reg_b\n"
    "                                                       reg_b\n"
    "    -------------------------------------------------  ---------------------------\n"
    "    Total                                      5.100ns (1.350ns logic, 3.750ns route)\n"
    "                                                       (26.5% logic, 73.5% route)\n"
    "\n"
    "--------------------------------------------------------------------------------\n";

TEST(ConstrainedPath, FailingPathPrintsHeaderAndDelayTable) {
  RecordingSink sink = FormatPaths(kFailingPath);
  EXPECT_EQ(kFailingPathText, sink.Text());
  const std::vector<SinkCall> index = sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, index.size());
  EXPECT_EQ(" -0.250ns reg_a   to   reg_b", index[0].text);
  EXPECT_TRUE(index[0].flag);
  EXPECT_TRUE(sink.Calls(SinkCall::Subtopic).empty());
  EXPECT_TRUE(sink.Calls(SinkCall::Link).empty());
}

// A passing clocked path of the given kind, without delay table.
std::string ClockedPath(const std::string &type, const std::string &slack = "0.4") {
  return "<olConstPath" + (type.empty() ? "" : " olDataPathType=\"" + type + "\"") + "><olSlack>" +
         slack +
         "</olSlack><olSrc>a</olSrc><olDest>b</olDest><olDelConst>2</olDelConst>"
         "<olDetPath><olLogLvls>1</olLogLvls><olSrcClk>clk</olSrcClk>"
         "<olDestClk>clk</olDestClk></olDetPath></olConstPath>";
}

TEST(ConstrainedPath, KindChoosesSubtopicLabelAndEquation) {
  const char *kMax = "(requirement - (data path - clock path skew + uncertainty))";
  const char *kMin = "(requirement - (clock path skew + uncertainty - data path))";
  struct Case {
    const char *type;
    bool minPaths;
    const char *subtopic; // empty: none
    const char *headline;
  } cases[] = {
      {"", true, "Setup Paths", "Slack (setup path):     0.400ns "},
      {"olDataPathMaxDelay", true, "Setup Paths", "Slack (setup path):     0.400ns "},
      {"olDataPathMinDelay", true, "Hold Paths", "Slack (hold path):      0.400ns "},
      {"olDataPathFromToDelay", true, "Slowest Paths", "Slack (slowest paths):  0.400ns "},
      {"olDataPathMinFromToDelay", true, "Fastest Paths", "Slack (fastest paths):  0.400ns "},
      {"olDataPathMinDelay", false, "", "Slack:                  0.400ns "},
      {"olDataPathMinFromToDelay", false, "", "Slack:                  0.400ns "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.minPaths ? " with min paths" : ""));
    ReportSwitches switches;
    switches.minPaths = c.minPaths;
    RecordingSink sink = FormatPaths(ClockedPath(c.type), switches);
    const std::vector<std::string> expected =
        *c.subtopic ? std::vector<std::string>{c.subtopic} : std::vector<std::string>{};
    EXPECT_EQ(expected, Titles(sink.Calls(SinkCall::Subtopic)));
    // Only a plain hold path reverses the equation; a fastest from-to path keeps the setup one.
    const bool holdEquation = std::string(c.type) == "olDataPathMinDelay";
    EXPECT_EQ(std::string(c.headline) + (holdEquation ? kMin : kMax), Lines(sink.Text())[0]);
  }
}

TEST(ConstrainedPath, GroupSubtopicsOpenOncePerConstraint) {
  const std::string banner = "<olConstHead><olConstName>TS_fast</olConstName></olConstHead>";
  const std::string report =
      banner + "<olPathRpt>" + ClockedPath("") + ClockedPath("olDataPathMinDelay") +
      ClockedPath("") + ClockedPath("olDataPathMinDelay") + "</olPathRpt>" + banner +
      "<olPathRpt>" + ClockedPath("olDataPathMinDelay") + ClockedPath("") + "</olPathRpt>";
  ReportSwitches switches;
  switches.minPaths = true;
  RecordingSink sink = FormatBody(report, switches);
  // The real banner opens each constraint's subtopic and re-arms its path groups.
  EXPECT_EQ((std::vector<std::string>{"Timing Constraints", "TS_fast", "Setup Paths", "Hold Paths",
                                      "TS_fast", "Hold Paths", "Setup Paths"}),
            Titles(sink.Calls(SinkCall::Subtopic)));
  for (const SinkCall &call : SubtopicsAt(sink, 2))
    EXPECT_FALSE(call.flag);
}

TEST(ConstrainedPath, MissingClockMakesThePathCombinational) {
  RecordingSink sink = FormatPaths(R"(<olConstPath><olSlack>1.5</olSlack>
      <olSrc>pad_in</olSrc><olDest>reg_c</olDest><olDelConst>4</olDelConst><olClkSkew>0.2</olClkSkew>
      <olClkUncert>0.1</olClkUncert>
      <olDetPath><olLogLvls>2</olLogLvls><olSrcClk>clk</olSrcClk></olDetPath></olConstPath>)");
  const std::vector<std::string> lines = Lines(sink.Text());
  ASSERT_LE(7u, lines.size());
  EXPECT_EQ(
      (std::vector<std::string>{"Slack:                  1.500ns (requirement - data path)",
                                "  Source:               pad_in", "  Destination:          reg_c",
                                "  Requirement:          4.000ns",
                                "  Data Path Delay:      2.500ns (Levels of Logic = 2)",
                                "  Source Clock:         clk", ""}),
      std::vector<std::string>(lines.begin(), lines.begin() + 7));
}

TEST(ConstrainedPath, MissingValuesFallBackToDefaults) {
  // Without olDetPath: levels 0, no clock lines, no blank line before the rule; the skew line
  // is still written and a zero skew keeps its sign off.
  EXPECT_EQ("Slack:                  0.500ns (requirement - data path)\n"
            "  Requirement:          5.000ns\n"
            "  Data Path Delay:      4.500ns (Levels of Logic = 0)\n" +
                std::string(kRule),
            FormatPaths("<olConstPath><olSlack>0.5</olSlack><olDelConst>5.0</olDelConst>"
                        "<olClkSkew>0.0</olClkSkew></olConstPath>")
                .Text());
  // Without slack, the delay is the requirement; the skew line is written with 0.000.
  EXPECT_EQ("  Requirement:          3.000ns\n"
            "  Data Path Delay:      3.000ns (Levels of Logic = 0)\n"
            "  Clock Path Skew:      0.000ns\n" +
                std::string(kRule),
            FormatPaths("<olConstPath><olDelConst>3</olDelConst><olClkSkew>-0</olClkSkew>"
                        "</olConstPath>")
                .Text());
  // An olDetPath without levels drops the levels part; a positive skew prints negated.
  const std::vector<std::string> lines =
      Lines(FormatPaths("<olConstPath><olSlack>1</olSlack><olTotPathDel>2.25</olTotPathDel>"
                        "<olClkSkew>0.25</olClkSkew><olDetPath><olSrcClk>c</olSrcClk>"
                        "<olDestClk>c</olDestClk></olDetPath></olConstPath>")
                .Text());
  EXPECT_EQ("  Data Path Delay:      2.250ns", lines[1]);
  EXPECT_EQ("  Clock Path Skew:      -0.250ns", lines[2]);
}

TEST(ConstrainedPath, IndexEntryFlagsOnlyNegativeSlack) {
  struct Case {
    const char *slack;
    const char *entry;
    bool flag;
  } cases[] = {{"-0.1", " -0.100ns a   to   b", true},
               {"0.0", "  0.000ns a   to   b", false},
               {"12.5", " 12.500ns a   to   b", false},
               {"n/a", "a   to   b", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.slack);
    const std::vector<SinkCall> index =
        FormatPaths(ClockedPath("", c.slack)).Calls(SinkCall::Index);
    ASSERT_EQ(1u, index.size());
    EXPECT_EQ(c.entry, index[0].text);
    EXPECT_EQ(c.flag, index[0].flag);
  }
}

TEST(ConstrainedPath, ClockLinesShowEdgeArrivalAndResource) {
  const std::vector<std::string> lines = Lines(FormatPaths(R"(<olConstPath><olSlack>1</olSlack>
      <olDetPath><olLogLvls>0</olLogLvls>
        <olSrcClk olEdge="olFalling" olArriveTime="2.5" olClkRes="global">clk_a</olSrcClk>
        <olDestClk olEdge="rising" olArriveTime="soon" olClkRes="">clk_b</olDestClk>
      </olDetPath></olConstPath>)")
                                                   .Text());
  EXPECT_EQ("  Source Clock:         clk_a falling at 2.500ns (global)", lines[3]);
  EXPECT_EQ("  Destination Clock:    clk_b falling", lines[4]);
}

TEST(ConstrainedPath, EndpointsAreBelLinksWhenLinksAreEnabled) {
  ReportSwitches switches;
  switches.links = true;
  RecordingSink sink = FormatPaths(
      "<olConstPath><olSrc BELType=\"RAM\">mem/q</olSrc><olDest></olDest></olConstPath>", switches);
  EXPECT_EQ("  Source:               mem/q (RAM)\n"
            "  Data Path Delay:      0.000ns (Levels of Logic = 0)\n"
            "  Clock Path Skew:      0.000ns\n" +
                std::string(kRule),
            sink.Text());
  const std::vector<SinkCall> links = sink.Calls(SinkCall::Link);
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ("bel", links[0].target);
  EXPECT_EQ("mem/q", links[0].object);
}

TEST(PathReportBanner, WritesItsTextBetweenABlankLineAndARule) {
  EXPECT_EQ(
      "\n3 paths analyzed, worst first.\n" + std::string(kRule),
      FormatBody("<olPathRptBanner>3 paths analyzed, worst first.\n</olPathRptBanner>").Text());
  EXPECT_EQ("", FormatBody("<olPathRptBanner/><olPathRptBanner></olPathRptBanner>").Text());
}

} // namespace
