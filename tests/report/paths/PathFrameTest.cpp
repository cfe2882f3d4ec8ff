/*
 * Tests the frame the path formatter writes around each path: the headline with its label, value
 * and equation, the header lines, the delay table with its totals, and the index entries, group
 * subtopics and links in the sink. A full failing register-to-register path is checked against its
 * whole expected text. Table-driven cases then vary the path element, its olDataPathType attribute
 * and the minPaths switch, or leave out clocks and values. One test feeds two constraints in a row
 * to show group subtopics reopening for each constraint.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathsTestSupport.h"

namespace {

// A failing register-to-register path on one clock, with its delay table.
const std::string kFailingPath =
    R"(<olConstPath><olSlack>-0.25</olSlack><olSrc BELType="FF">reg_a</olSrc>
    <olDest BELType="FF">reg_b</olDest><olDelConst>5.0</olDelConst><olTotPathDel>5.1</olTotPathDel>
    <olClkSkew>0.05</olClkSkew><olClkUncert>0.1</olClkUncert>
    <olDetPath><olLogLvls>3</olLogLvls><olSrc>reg_a</olSrc><olDest>reg_b</olDest>
    <olSrcClk olEdge="olRising" olArriveTime="0.0">clk</olSrcClk>
    <olDestClk olEdge="olRising" olArriveTime="5.0">clk</olDestClk>)" +
    Row("TILE_3_7.Q", "Tcq", "0.45", "reg_a", {"reg_a"}) +
    "<olPathDel><olSite>TILE_3_9.A2</olSite><olDelType>net</olDelType><olFanCnt>2</olFanCnt>"
    "<olDelInfo>1.8</olDelInfo><olComp>n_q_a</olComp></olPathDel>" +
    Row("TILE_3_9.X", "Tlut", "0.6", "add_1", {"add_1/lut0", "add_1/lut1"}) +
    "<olPathDel><olSite>TILE_5_9.D</olSite><olDelType>net</olDelType><olFanCnt>1</olFanCnt>"
    "<olDelInfo>1.95</olDelInfo><olComp>n_sum</olComp></olPathDel>" +
    Row("TILE_5_9.CK", "Tsu", "0.3", "reg_b", {"reg_b"}) +
    "<olTotDel>5.1</olTotDel><olLogDel>1.35</olLogDel><olRouteDel>3.75</olRouteDel>"
    "<olPctLog>26.5</olPctLog><olPctRoute>73.5</olPctRoute></olDetPath></olConstPath>";

// Header values start at column 24, and the skew of 0.05 prints negated as -0.050ns. Net rows show
// their fanout from olFanCnt and have no logical resource line, since they carry no olBEL; each
// olBEL of a logic row gets its own line under the resource column. The total line takes olTotDel,
// olLogDel and olRouteDel, and the percentages follow on the next line, then a blank line and the
// rule.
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
  // The entry is the slack right-aligned in nine characters, " -0.250ns", then source and
  // destination joined by "   to   "; the trailing 1 is the flag, set because the slack is
  // negative.
  EXPECT_EQ(" -0.250ns reg_a   to   reg_b|1|", Index(sink));
  // With default switches no group subtopic opens and no link is recorded; the headline tests set
  // minPaths and RelativeOffsetOut sets links to get them.
  EXPECT_EQ("", Subtopics(sink));
  EXPECT_TRUE(Links(sink).empty());
}

// Both clocks are present so every headline case counts as clocked; a path missing a clock loses
// its skew and uncertainty, and its equation shrinks to (requirement - data path).
const std::string kClocks = "<olDetPath><olSrcClk>c</olSrcClk><olDestClk>c</olDestClk></olDetPath>";
// A path without any of these olDataPathType values is grouped and labelled as a setup path.
const std::string kMin = " olDataPathType=\"olDataPathMinDelay\"";
const std::string kFromTo = " olDataPathType=\"olDataPathFromToDelay\"";
const std::string kMinFromTo = " olDataPathType=\"olDataPathMinFromToDelay\"";

// Every path kind: the group that its kind and the min-paths switch choose, and the headline
// label (padded to the value column) and equation.
TEST(PathHeadline, KindChoosesGroupLabelAndEquation) {
  // A constrained hold path reverses the order of its terms, an unconstrained hold or fastest path
  // drops the skew, and offset paths use clock path and clock arrival terms.
  const std::string kConst = "(requirement - (data path - clock path skew + uncertainty))";
  const std::string kConstMin = "(requirement - (clock path skew + uncertainty - data path))";
  const std::string kUnconst = "(data path - clock path skew + uncertainty)";
  const std::string kUnconstMin = "(data path + uncertainty)";
  const std::string kOffIn =
      "(requirement - (data path - clock path - clock arrival + uncertainty))";
  const std::string kOffOut =
      "(requirement - (clock arrival + clock path + data path + uncertainty))";
  const std::string kUnconstIn = "(data path - clock path + uncertainty)";
  const std::string kUnconstOut = "(clock path + data path + uncertainty)";
  // The subtopic field holds the titles as Subtopics returns them. The children field defaults to
  // the clocked olDetPath and is replaced only in the guaranteed input case, which then has no
  // olDetPath.
  struct Case {
    std::string element, attributes;
    bool minPaths;
    std::string subtopic, label, equation, children = kClocks;
  } cases[] = {
      {"olConstPath", "", true, "Setup Paths|", "Slack (setup path):", kConst},
      {"olConstPath", kMin, true, "Hold Paths|", "Slack (hold path):", kConstMin},
      {"olConstPath", kFromTo, true, "Slowest Paths|", "Slack (slowest paths):", kConst},
      // Only a plain hold path reverses the equation; a fastest from-to path keeps the setup one.
      {"olConstPath", kMinFromTo, true, "Fastest Paths|", "Slack (fastest paths):", kConst},
      {"olUnconstPath", "", true, "Setup Paths|", "Delay (setup path):", kUnconst},
      {"olUnconstPath", kMin, true, "Hold Paths|", "Delay (hold path):", kUnconstMin},
      {"olUnconstPath", kFromTo, true, "Slowest Paths|", "Delay (slowest paths):", kUnconst},
      {"olUnconstPath", kMinFromTo, true, "Fastest Paths|", "Delay (fastest paths):", kUnconstMin},
      {"olConstOffIn", "", false, "", "Slack:", kOffIn},
      {"olConstOffIn", "", true, "Setup Paths|", "Slack (setup path):", kOffIn},
      // From-to values do not make an offset path a hold path; a hold path is always grouped.
      {"olConstOffIn", kMinFromTo, false, "", "Slack:", kOffIn},
      {"olConstOffIn", kMin, false, "Hold Paths|", "Slack (hold path):",
       "(requirement - (clock path + clock arrival + uncertainty - data path))"},
      {"olConstOffIn", kMin + " olDurationNotSpecified=\"true\"", true, "Hold Paths|",
       "Delay (hold path):", "(data path - clock path - clock arrival + uncertainty)"},
      {"olConstOffIn", kMin, false, "Hold Paths|", "Slack (hold path):",
       "(requirement - (clock arrival + input hold))", "<olGuarInSetup>1</olGuarInSetup>"},
      {"olConstOffOut", "", false, "", "Slack:", kOffOut},
      {"olConstOffOut", "", true, "Slowest Paths|", "Slack (slowest paths):", kOffOut},
      {"olConstOffOut", kMin, false, "", "Slack (fastest paths):", kOffOut},
      {"olUnconstOffIn", "", false, "", "Offset:", kUnconstIn},
      {"olUnconstOffIn", "", true, "Setup Paths|", "Offset (setup paths):", kUnconstIn},
      {"olUnconstOffIn", kMin, false, "Hold Paths|", "Offset (hold paths):", kUnconstIn},
      // Grouped as setup and hold paths, though the headline speaks of slowest and fastest.
      {"olUnconstOffOut", "", false, "", "Offset:", kUnconstOut},
      {"olUnconstOffOut", "", true, "Setup Paths|", "Offset (slowest paths):", kUnconstOut},
      {"olUnconstOffOut", kMin, false, "Hold Paths|", "Offset (fastest paths):", kUnconstOut},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.element + c.attributes + (c.minPaths ? " with min paths" : "") + c.children);
    ReportSwitches switches;
    switches.minPaths = c.minPaths;
    // Slack, offset and total delay are all 1, so whichever value a kind puts in its headline
    // prints as 1.000ns, and only the label and equation tell the cases apart.
    RecordingSink sink =
        FormatPaths("<" + c.element + c.attributes +
                        "><olSlack>1</olSlack><olOff>1</olOff><olTotDel>1</olTotDel>" + c.children +
                        "</" + c.element + ">",
                    switches);
    EXPECT_EQ(c.subtopic, Subtopics(sink));
    const std::string text = sink.Text();
    // Each label is padded to 24 characters: "Slack:" has 6, so it gets 18 spaces. The pad count
    // needs every label to be at most 24 long; the longest here, "Slack (slowest paths):", has 22.
    EXPECT_EQ(c.label + std::string(24 - c.label.size(), ' ') + "1.000ns " + c.equation,
              text.substr(0, text.find('\n')));
  }
}

std::string ClockedPath(const std::string &attributes) {
  return "<olConstPath" + attributes + "><olSlack>1</olSlack>" + kClocks + "</olConstPath>";
}

TEST(ConstrainedPath, GroupSubtopicsOpenOncePerConstraint) {
  const std::string banner = "<olConstHead><olConstName>TS_fast</olConstName></olConstHead>";
  // Both sections carry the same constraint name; the first alternates setup and hold twice, and
  // the second starts with hold. Each group is expected to open once per section, at its first
  // path, so the second section opens Hold Paths before Setup Paths.
  const std::string report = banner + "<olPathRpt>" + ClockedPath("") + ClockedPath(kMin) +
                             ClockedPath("") + ClockedPath(kMin) + "</olPathRpt>" + banner +
                             "<olPathRpt>" + ClockedPath(kMin) + ClockedPath("") + "</olPathRpt>";
  ReportSwitches switches;
  switches.minPaths = true;
  RecordingSink sink = FormatBody(report, switches);
  // The real banner opens each constraint's subtopic and re-arms its path groups.
  EXPECT_EQ("Timing Constraints|TS_fast|Setup Paths|Hold Paths|TS_fast|Hold Paths|Setup Paths|",
            Subtopics(sink));
  // Filtering on " Paths" skips the constraint subtopics. Every group subtopic must have number 2
  // and a cleared flag, while the hold violation box has number 1 and its flag set.
  for (const SinkCall &call : sink.Calls(SinkCall::Subtopic)) {
    if (call.text.find(" Paths") != std::string::npos) {
      EXPECT_TRUE(call.number == 2 && !call.flag) << call.text;
    }
  }
}

// Only a failing slack flags an entry; delays and offsets never do.
TEST(PathIndex, EntryShowsTheValueAndFlagsOnlyANegativeSlack) {
  // The value depends on the kind: a constrained path shows its slack, an unconstrained path its
  // olTotDel (-1 here, not the slack -2), an unconstrained input offset its olOff with "before"
  // between the names. A slack of n/a leaves out the value column, so that entry starts with the
  // source name.
  const struct {
    const char *path, *entry;
  } cases[] = {
      {"<olConstPath><olSlack>0.0</olSlack><olSrc>a</olSrc><olDest>b</olDest></olConstPath>",
       "  0.000ns a   to   b"},
      {"<olConstPath><olSlack>n/a</olSlack><olSrc>a</olSrc></olConstPath>", "a   to   "},
      {"<olUnconstPath><olSlack>-2</olSlack><olTotDel>-1</olTotDel></olUnconstPath>",
       " -1.000ns    to   "},
      {"<olUnconstOffIn><olSlack>-2</olSlack><olOff>-0.3</olOff><olSrc>rx</olSrc>"
       "<olDest>pin</olDest></olUnconstOffIn>",
       " -0.300ns rx   before   pin"},
      {"<olModOffOut><olSlack>0</olSlack><olDest>d</olDest></olModOffOut>", "  0.000ns d"},
  };
  // Every entry must end in "|0|": zero and n/a slacks do not fail, and the slack of -2 in the
  // unconstrained path and offset is not what their entries show.
  for (const auto &c : cases)
    EXPECT_EQ(std::string(c.entry) + "|0|", Index(FormatPaths(c.path)));
}

// The lines of a constrained path up to its delay table or closing rule.
TEST(ConstrainedPath, MissingClocksAndValuesChangeTheLines) {
  // The delay is derived as requirement minus slack: 4 - 1.5 = 2.500ns in the first case and 5.0 -
  // 0.5 = 4.500ns in the second. The second case drops its zero skew line, which the third, having
  // no slack, keeps.
  const struct {
    const char *xml, *text;
  } cases[] = {
      // A clock missing makes the path combinational: no skew, no uncertainty.
      {"<olSlack>1.5</olSlack><olSrc>pad_in</olSrc><olDest>reg_c</olDest><olDelConst>4</olDelConst>"
       "<olClkSkew>0.2</olClkSkew><olClkUncert>0.1</olClkUncert><olDetPath><olLogLvls>2</olLogLvls>"
       "<olSrcClk>clk</olSrcClk></olDetPath>",
       "Slack:                  1.500ns (requirement - data path)\n"
       "  Source:               pad_in\n"
       "  Destination:          reg_c\n"
       "  Requirement:          4.000ns\n"
       "  Data Path Delay:      2.500ns (Levels of Logic = 2)\n"
       "  Source Clock:         clk\n\n  Data Path:"},
      // Without olDetPath: levels 0, no clock lines, no blank line before the rule.
      {"<olSlack>0.5</olSlack><olDelConst>5.0</olDelConst><olClkSkew>0.0</olClkSkew>",
       "Slack:                  0.500ns (requirement - data path)\n"
       "  Requirement:          5.000ns\n"
       "  Data Path Delay:      4.500ns (Levels of Logic = 0)\n-----"},
      // Without slack the delay is the requirement and the skew line is written; a zero skew
      // keeps its sign off.
      {"<olDelConst>3</olDelConst><olClkSkew>0</olClkSkew>",
       "  Requirement:          3.000ns\n"
       "  Data Path Delay:      3.000ns (Levels of Logic = 0)\n"
       "  Clock Path Skew:      0.000ns\n-----"},
      // An olDetPath without levels drops the levels part; a positive skew prints negated.
      {"<olSlack>1</olSlack><olTotPathDel>2.25</olTotPathDel><olClkSkew>0.25</olClkSkew>"
       "<olDetPath><olSrcClk>c</olSrcClk><olDestClk>d</olDestClk></olDetPath>",
       "Slack:                  1.000ns (requirement - (data path - clock path skew + "
       "uncertainty))\n"
       "  Data Path Delay:      2.250ns\n"
       "  Clock Path Skew:      -0.250ns\n"
       "  Source Clock:         c\n"
       "  Destination Clock:    d\n\n  Data Path:"},
  };
  // Only the start of the text is compared, and each expected text stops where the data path title
  // or the rule begins.
  for (const auto &c : cases)
    EXPECT_TRUE(StartsWith(
        FormatPaths(std::string("<olConstPath>") + c.xml + "</olConstPath>").Text(), c.text));
}

TEST(PathReportBanner, WritesItsTextBetweenABlankLineAndARule) {
  EXPECT_EQ(
      "\n3 paths analyzed, worst first.\n" + std::string(kRule),
      FormatBody("<olPathRptBanner>3 paths analyzed, worst first.\n</olPathRptBanner>").Text());
  // A banner that closes itself or holds no text writes nothing, neither the blank line nor the
  // rule.
  EXPECT_EQ("", FormatBody("<olPathRptBanner/><olPathRptBanner></olPathRptBanner>").Text());
}

} // namespace
