/*
 * Checks how the path formatter writes unconstrained paths, hold violation reports and outputs
 * offset relative to another output. Each test builds an XML fragment and runs it through
 * FormatPaths or FormatBody. It then compares a prefix or suffix of the recorded text, or the
 * recorded sink calls, which it reads directly or through the Index and Links helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathsTestSupport.h"

namespace {

// The lines after the headline, up to the delay table.
TEST(UnconstrainedPath, ClocksAndKindChooseTheLines) {
  // The shared values pair a negative olTotDel with olTotPathDel 2.5, and kDelay expects 2.500ns,
  // so with both present the delay line takes olTotPathDel; the skew 0.3 and uncertainty 0.1 show
  // which cases drop those lines.
  const std::string kValues = "<olTotDel>-1.5</olTotDel><olTotPathDel>2.5</olTotPathDel>"
                              "<olClkSkew>0.3</olClkSkew><olClkUncert>0.1</olClkUncert>";
  const std::string kDelay = "  Data Path Delay:      2.500ns (Levels of Logic = 1)\n";
  const struct {
    std::string xml, lines;
  } cases[] = {
      {R"(<olUnconstPath><olTotDel>7.35</olTotDel><olSrc BELType="RAM">fifo/mem</olSrc>
          <olDest>out_reg</olDest><olClkSkew>-0.12</olClkSkew><olClkUncert>0.1</olClkUncert>
          <olDetPath><olLogLvls>4</olLogLvls><olSrcClk>wr_clk</olSrcClk>
          <olDestClk>rd_clk</olDestClk></olDetPath></olUnconstPath>)",
       "  Source:               fifo/mem (RAM)\n"
       "  Destination:          out_reg\n"
       "  Data Path Delay:      7.350ns (Levels of Logic = 4)\n"
       "  Clock Path Skew:      0.120ns\n"
       "  Source Clock:         wr_clk\n"
       "  Destination Clock:    rd_clk\n"
       "  Clock Uncertainty:    0.100ns\n"},
      // A simple minimum path has neither skew nor clock lines, but keeps its uncertainty.
      {"<olUnconstPath olSimpleMinPath=\"true\">" + kValues +
           "<olDetPath><olLogLvls>1</olLogLvls>" +
           "<olSrcClk>ca</olSrcClk><olDestClk>cb</olDestClk></olDetPath></olUnconstPath>",
       kDelay + "  Clock Uncertainty:    0.100ns\n"},
      // Without both clocks the path is combinational: no skew, no uncertainty.
      {"<olUnconstPath>" + kValues +
           "<olDetPath><olLogLvls>1</olLogLvls><olSrcClk>ca</olSrcClk></olDetPath></olUnconstPath>",
       kDelay + "  Source Clock:         ca\n"},
  };
  for (const auto &c : cases) {
    const std::string text = FormatPaths(c.xml).Text();
    // Skipping past the first line break drops the headline. Every case ends with a blank line and
    // a data path title with empty names on both sides of "to", since no olDetPath here carries
    // olSrc or olDest.
    EXPECT_TRUE(StartsWith(text.substr(text.find('\n') + 1), c.lines + "\n  Data Path:  to \n"));
  }
}

TEST(HoldViolations, ReportBoxesTheConstraintAndListsItsPaths) {
  // The second race path has only a slack of -0.2 and a requirement of 0.5, so its delay comes out
  // as 0.5 - (-0.2) = 0.700ns, and its skew line reads 0.000ns though no olClkSkew is given.
  RecordingSink sink = FormatBody(R"(<olConstHead><olConstName>TS_core</olConstName></olConstHead>
    <olRacePathRpt><olRacePath><olSlack>-0.14</olSlack><olSrc BELType="FF">sh_0</olSrc>
    <olDelConst>0.0</olDelConst><olClkSkew>0.52</olClkSkew><olClkUncert>0.1</olClkUncert>
    <olDetPath><olLogLvls>0</olLogLvls><olTotDel>0.38</olTotDel>
    <olSrcClk olEdge="olRising" olArriveTime="8.0">core_clk</olSrcClk>
    <olDestClk olEdge="olRising" olArriveTime="8.0">core_clk</olDestClk></olDetPath></olRacePath>
    <olRacePath><olSlack>-0.2</olSlack><olDelConst>0.5</olDelConst></olRacePath></olRacePathRpt>)");
  const std::string text = sink.Text();
  const std::string kHeadline = "Hold Violation:         -0.140ns (requirement - (clock path skew "
                                "+ uncertainty - data path))\n";
  // Searching for the rule followed by "Hold Violations" finds the boxed title, where the check
  // starts. A skew of 0.52 prints unnegated on a "Positive Clock Path Skew" line, while a
  // constrained path prints a positive skew negated.
  EXPECT_TRUE(StartsWith(text.substr(text.find(std::string(kRule) + "Hold Violations")),
                         std::string(kRule) + "Hold Violations: TS_core\n" + kRule + kHeadline +
                             "  Source:               sh_0 (FF)\n"
                             "  Requirement:          0.000ns\n"
                             "  Data Path Delay:      0.380ns (Levels of Logic = 0)\n"
                             "  Positive Clock Path Skew: 0.520ns\n"
                             "  Source Clock:         core_clk rising at 8.000ns\n"
                             "  Destination Clock:    core_clk rising at 8.000ns\n"
                             "  Clock Uncertainty:    0.100ns\n\n  Data Path:  to \n"));
  // Without a detail the delay is what the slack leaves of the requirement.
  EXPECT_TRUE(EndsWith(text, "---------------------------\n\n" + std::string(kRule) +
                                 "Hold Violation:         -0.200ns (requirement - (clock path "
                                 "skew + uncertainty - data path))\n"
                                 "  Requirement:          0.500ns\n"
                                 "  Data Path Delay:      0.700ns (Levels of Logic = 0)\n"
                                 "  Positive Clock Path Skew: 0.000ns\n\n" +
                                 kRule));
  // The last subtopic call is this constraint's box; the expected string checks its title, its
  // number 1 and that its flag is set.
  const SinkCall box = sink.Calls(SinkCall::Subtopic).back();
  EXPECT_EQ("Hold Violations: TS_core|1|1",
            box.text + "|" + std::to_string(box.number) + "|" + std::to_string(box.flag));
}

TEST(RelativeOffsetOut, NamesTheOutputRelativeToAnother) {
  ReportSwitches switches;
  // Link calls are recorded only with this switch on; with default switches the failing path in
  // PathFrameTest records none.
  switches.links = true;
  RecordingSink sink = FormatPaths(R"(<olModOffOut><olSlack>-0.12</olSlack><olDest>dout_3</olDest>
      <olDataDel>0.31</olDataDel><olDataSrc>dout_0</olDataSrc><olDataDest>dout_3</olDataDest>
      <olDataPath><olSrc>dout_0</olSrc><olDest>dout_3</olDest></olDataPath></olModOffOut>)",
                                   switches);
  EXPECT_TRUE(StartsWith(sink.Text(), "Slack:    -0.120ns dout_3 relative to\n"
                                      "           0.310ns delay dout_0   to   dout_3\n"
                                      "\n"
                                      "  Data Path: dout_0 to dout_3\n"));
  EXPECT_TRUE(EndsWith(sink.Text(), "---------------------------\n" + std::string(kRule)));
  // The entry holds the slack and the destination, and it is flagged because the slack is
  // negative.
  EXPECT_EQ(" -0.120ns dout_3|1|", Index(sink));
  // Names become comp links in the order they appear: the headline destination, then the source
  // and destination of the delay line. The data path title becomes a path link whose object is a
  // line break.
  EXPECT_EQ((std::vector<std::string>{"comp|dout_3|dout_3", "comp|dout_0|dout_0",
                                      "comp|dout_3|dout_3", "path|Data Path: dout_0 to dout_3|\n"}),
            Links(sink));
  // Without names the separators stay.
  EXPECT_EQ(" relative to\n           0.050ns delay    to   \n" + std::string(kRule),
            FormatPaths("<olModOffOut><olDataDel>0.05</olDataDel></olModOffOut>").Text());
}

} // namespace
