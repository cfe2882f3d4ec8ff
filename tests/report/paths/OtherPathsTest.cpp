#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathsTestSupport.h"

namespace {

TEST(UnconstrainedPath, ListsItsDelayThenItsTablesAndARule) {
  RecordingSink sink = FormatPaths(R"(<olUnconstPath>
      <olTotDel>7.35</olTotDel><olSrc BELType="RAM">fifo/mem</olSrc><olDest>out_reg</olDest>
      <olClkSkew>-0.12</olClkSkew><olDetPath><olLogLvls>4</olLogLvls>
        <olSrcClk>wr_clk</olSrcClk><olDestClk>rd_clk</olDestClk></olDetPath></olUnconstPath>)");
  const std::string text = sink.Text();
  EXPECT_EQ("Delay:                  7.350ns (data path - clock path skew + uncertainty)\n"
            "  Source:               fifo/mem (RAM)\n"
            "  Destination:          out_reg\n"
            "  Data Path Delay:      7.350ns (Levels of Logic = 4)\n"
            "  Clock Path Skew:      0.120ns\n"
            "  Source Clock:         wr_clk\n"
            "  Destination Clock:    rd_clk\n"
            "\n  Data Path:  to \n",
            text.substr(0, text.find("    Location")));
  EXPECT_EQ("---------------------------\n\n" + std::string(kRule),
            text.substr(text.size() - 29 - 81));
  const std::vector<SinkCall> index = sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, index.size());
  EXPECT_EQ("  7.350ns fifo/mem   to   out_reg", index[0].text);
  EXPECT_FALSE(index[0].flag);
}

std::string UnconstrainedPath(const std::string &attributes, const std::string &clocks) {
  return "<olUnconstPath" + attributes +
         "><olTotDel>-1.5</olTotDel><olTotPathDel>2.5</olTotPathDel><olClkSkew>0.3</olClkSkew>"
         "<olClkUncert>0.1</olClkUncert><olDetPath><olLogLvls>1</olLogLvls>" +
         clocks + "</olDetPath></olUnconstPath>";
}

TEST(UnconstrainedPath, KindChoosesSubtopicLabelEquationAndClockLines) {
  const std::string kBothClocks = "<olSrcClk>ca</olSrcClk><olDestClk>cb</olDestClk>";
  const std::string kDelay = "  Data Path Delay:      2.500ns (Levels of Logic = 1)";
  const std::string kSkew = "  Clock Path Skew:      -0.300ns";
  const std::string kSourceClock = "  Source Clock:         ca";
  const std::string kDestinationClock = "  Destination Clock:    cb";
  const std::string kUncertainty = "  Clock Uncertainty:    0.100ns";
  struct Case {
    std::string attributes;
    bool minPaths;
    std::string clocks;
    std::string subtopic;
    std::vector<std::string> lines;
  } cases[] = {
      {"",
       true,
       kBothClocks,
       "Setup Paths",
       {"Delay (setup path):     -1.500ns (data path - clock path skew + uncertainty)", kDelay,
        kSkew, kSourceClock, kDestinationClock, kUncertainty}},
      {" olDataPathType=\"olDataPathMinDelay\"",
       false,
       kBothClocks,
       "",
       {"Delay:                  -1.500ns (data path + uncertainty)", kDelay, kSkew, kSourceClock,
        kDestinationClock, kUncertainty}},
      {" olDataPathType=\"olDataPathMinDelay\"",
       true,
       kBothClocks,
       "Hold Paths",
       {"Delay (hold path):      -1.500ns (data path + uncertainty)", kDelay, kSkew, kSourceClock,
        kDestinationClock, kUncertainty}},
      {" olDataPathType=\"olDataPathFromToDelay\"",
       true,
       kBothClocks,
       "Slowest Paths",
       {"Delay (slowest paths):  -1.500ns (data path - clock path skew + uncertainty)", kDelay,
        kSkew, kSourceClock, kDestinationClock, kUncertainty}},
      {" olDataPathType=\"olDataPathMinFromToDelay\"",
       true,
       kBothClocks,
       "Fastest Paths",
       {"Delay (fastest paths):  -1.500ns (data path + uncertainty)", kDelay, kSkew, kSourceClock,
        kDestinationClock, kUncertainty}},
      // A simple minimum path has neither skew nor clock lines, but keeps its uncertainty.
      {" olSimpleMinPath=\"true\" olDataPathType=\"olDataPathMinDelay\"",
       false,
       kBothClocks,
       "",
       {"Delay:                  -1.500ns (data path)", kDelay, kUncertainty}},
      // Without both clocks the path is combinational.
      {"",
       false,
       "<olSrcClk>ca</olSrcClk>",
       "",
       {"Delay:                  -1.500ns (data path)", kDelay, kSourceClock}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attributes + (c.minPaths ? " with min paths" : "") + c.clocks);
    ReportSwitches switches;
    switches.minPaths = c.minPaths;
    RecordingSink sink = FormatPaths(UnconstrainedPath(c.attributes, c.clocks), switches);
    EXPECT_EQ(c.subtopic.empty() ? std::vector<std::string>{}
                                 : std::vector<std::string>{c.subtopic},
              Titles(sink.Calls(SinkCall::Subtopic)));
    std::vector<std::string> lines = Lines(sink.Text());
    lines.resize(c.lines.size());
    EXPECT_EQ(c.lines, lines);
    EXPECT_FALSE(sink.Calls(SinkCall::Index)[0].flag);
  }
}

TEST(UnconstrainedPath, WithoutDelayTableEndsWithoutARule) {
  EXPECT_EQ("Delay:                  3.125ns (data path)\n"
            "  Source:               a\n"
            "  Data Path Delay:      3.125ns (Levels of Logic = 0)\n",
            FormatPaths("<olUnconstPath><olTotDel>3.125</olTotDel><olSrc>a</olSrc>"
                        "</olUnconstPath>")
                .Text());
  EXPECT_EQ("  Data Path Delay:      0.000ns (Levels of Logic = 0)\n",
            FormatPaths("<olUnconstPath/>").Text());
}

const char kHoldReport[] = R"(
<olConstHead><olConstName>TS_core = PERIOD core_clk 8 ns</olConstName></olConstHead>
<olRacePathRpt>
  <olRacePath>
    <olSlack>-0.14</olSlack>
    <olSrc BELType="FF">sh_0</olSrc><olDest BELType="FF">sh_1</olDest>
    <olDelConst>0.0</olDelConst>
    <olClkSkew>0.52</olClkSkew>
    <olDetPath>
      <olLogLvls>0</olLogLvls><olTotDel>0.38</olTotDel>
      <olSrcClk olEdge="olRising" olArriveTime="8.0">core_clk</olSrcClk>
      <olDestClk olEdge="olRising" olArriveTime="8.0">core_clk</olDestClk>
      <olSrc>sh_0</olSrc><olDest>sh_1</olDest>
      <olPathDel><olSite>TILE_4_4.Q</olSite><olDelType>Tcko</olDelType><olDelInfo>0.29</olDelInfo>
        <olComp>sh_0</olComp><olBEL>sh_0</olBEL></olPathDel>
      <olPathDel><olSite>TILE_4_5.BX</olSite><olDelType>net</olDelType><olFanCnt>1</olFanCnt>
        <olDelInfo>0.34</olDelInfo><olComp>sh_0_q</olComp></olPathDel>
      <olPathDel olHoldTime="TRUE"><olSite>TILE_4_5.CLK</olSite><olDelType>Tckdi</olDelType>
        <olDelInfo>0.25</olDelInfo><olComp>sh_1</olComp><olBEL>sh_1</olBEL></olPathDel>
      <olTotDel>0.38</olTotDel><olLogDel>0.04</olLogDel><olRouteDel>0.34</olRouteDel>
    </olDetPath>
  </olRacePath>
</olRacePathRpt>)";

TEST(HoldViolations, ReportBoxesTheConstraintAndListsItsPaths) {
  ReportSwitches switches;
  switches.links = true;
  RecordingSink sink = FormatBody(kHoldReport, switches);
  // After the constraint's own banner.
  const std::string text = sink.Text();
  EXPECT_EQ(
      "--------------------------------------------------------------------------------\n"
      "Hold Violations: TS_core = PERIOD core_clk 8 ns\n"
      "--------------------------------------------------------------------------------\n"
      "Hold Violation:         -0.140ns (requirement - (clock path skew + uncertainty - data "
      "path))\n"
      "  Source:               sh_0 (FF)\n"
      "  Destination:          sh_1 (FF)\n"
      "  Requirement:          0.000ns\n"
      "  Data Path Delay:      0.380ns (Levels of Logic = 0)\n"
      "  Positive Clock Path Skew: 0.520ns\n"
      "  Source Clock:         core_clk rising at 8.000ns\n"
      "  Destination Clock:    core_clk rising at 8.000ns\n"
      "\n"
      "  Data Path: sh_0 to sh_1\n"
      "    Location             Delay type         Delay(ns)  Physical Resource\n"
      "                                                       Logical Resource(s)\n"
      "    -------------------------------------------------  -------------------\n"
      "    TILE_4_4.Q           Tcko                  0.290   sh_0\n"
      "                                                       sh_0\n"
      "    TILE_4_5.BX          net (fanout=1)        0.340   sh_0_q\n"
      "    TILE_4_5.CLK         Tckdi       (-Th)    -0.250   sh_1\n"
      "                                                       sh_1\n"
      "    -------------------------------------------------  ---------------------------\n"
      "    Total                                      0.380ns (0.040ns logic, 0.340ns route)\n"
      "\n"
      "--------------------------------------------------------------------------------\n",
      text.substr(text.find(std::string(kRule) + "Hold Violations")));
  std::vector<SinkCall> subtopics = SubtopicsAt(sink, 1);
  ASSERT_EQ(2u, subtopics.size());
  EXPECT_EQ("TS_core = PERIOD core_clk 8 ns", subtopics[0].text);
  subtopics.erase(subtopics.begin());
  EXPECT_EQ("Hold Violations: TS_core = PERIOD core_clk 8 ns", subtopics[0].text);
  EXPECT_EQ(1, subtopics[0].number);
  EXPECT_TRUE(subtopics[0].flag);
  const std::vector<SinkCall> index = sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, index.size());
  EXPECT_EQ(" -0.140ns sh_0   to   sh_1", index[0].text);
  EXPECT_TRUE(index[0].flag);
  // Without an architecture the delay types stay plain; the net sits between two BELs.
  std::vector<std::string> targets;
  for (const SinkCall &call : sink.Calls(SinkCall::Link))
    targets.push_back(call.target);
  EXPECT_EQ((std::vector<std::string>{"bel", "bel", "path", "bel", "netpath", "bel"}), targets);
}

TEST(HoldViolations, MissingValuesFallBackToDefaults) {
  RecordingSink sink = FormatBody("<olRacePathRpt><olRacePath><olSlack>-0.2</olSlack>"
                                  "<olDelConst>0.5</olDelConst><olClkUncert>0.1</olClkUncert>"
                                  "</olRacePath><olRacePath><olDetPath><olSrcClk>c</olSrcClk>"
                                  "</olDetPath></olRacePath></olRacePathRpt>");
  EXPECT_EQ(std::string(kRule) + "Hold Violations: \n" + kRule +
                "Hold Violation:         -0.200ns (requirement - (clock path skew + uncertainty - "
                "data path))\n"
                "  Requirement:          0.500ns\n"
                "  Data Path Delay:      0.700ns (Levels of Logic = 0)\n"
                "  Positive Clock Path Skew: 0.000ns\n"
                "  Clock Uncertainty:    0.100ns\n"
                "\n" +
                kRule +
                // An olDetPath without its total delay drops the delay line.
                "  Positive Clock Path Skew: 0.000ns\n"
                "  Source Clock:         c\n",
            sink.Text().substr(0, sink.Text().find("\n  Data Path:")));
}

const char kRelativeOffset[] = R"(
<olModOffOut>
  <olSlack>-0.12</olSlack>
  <olDest>dout_3</olDest>
  <olDataDel>0.31</olDataDel>
  <olDataSrc>dout_0</olDataSrc>
  <olDataDest>dout_3</olDataDest>
  <olDataPath>
    <olSrc>dout_0</olSrc><olDest>dout_3</olDest>
    <olPathDel><olSite>PAD_E1.PAD</olSite><olDelType>Tioop</olDelType><olDelInfo>0.31</olDelInfo>
      <olComp>dout_3</olComp><olBEL>dout_3</olBEL></olPathDel>
  </olDataPath>
</olModOffOut>)";

TEST(RelativeOffsetOut, NamesTheOutputRelativeToAnother) {
  ReportSwitches switches;
  switches.links = true;
  RecordingSink sink = FormatPaths(kRelativeOffset, switches);
  EXPECT_EQ("Slack:    -0.120ns dout_3 relative to\n"
            "           0.310ns delay dout_0   to   dout_3\n"
            "\n"
            "  Data Path: dout_0 to dout_3\n"
            "    Location             Delay type         Delay(ns)  Physical Resource\n"
            "                                                       Logical Resource(s)\n"
            "    -------------------------------------------------  -------------------\n"
            "    PAD_E1.PAD           Tioop                 0.310   dout_3\n"
            "                                                       dout_3\n"
            "    -------------------------------------------------  ---------------------------\n"
            "--------------------------------------------------------------------------------\n",
            sink.Text());
  const std::vector<SinkCall> index = sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, index.size());
  EXPECT_EQ(" -0.120ns dout_3", index[0].text);
  EXPECT_TRUE(index[0].flag);
  std::vector<std::string> components;
  for (const SinkCall &call : sink.Calls(SinkCall::Link)) {
    if (call.target == "comp")
      components.push_back(call.text + "|" + call.object);
  }
  EXPECT_EQ((std::vector<std::string>{"dout_3|dout_3", "dout_0|dout_0", "dout_3|dout_3"}),
            components);
}

TEST(RelativeOffsetOut, KeepsItsSeparatorsWithoutNames) {
  RecordingSink sink = FormatPaths("<olModOffOut><olDataDel>0.05</olDataDel></olModOffOut>");
  EXPECT_EQ(" relative to\n           0.050ns delay    to   \n" + std::string(kRule), sink.Text());
  EXPECT_EQ("", sink.Calls(SinkCall::Index)[0].text);
  EXPECT_FALSE(sink.Calls(SinkCall::Index)[0].flag);
}

} // namespace
