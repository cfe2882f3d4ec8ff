// Path classification: paths of each kind run through AddImprovementWizardForPath, and what the
// sink is handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Qv_PathData.h"
#include "Qv_TransformXml.h"

namespace {

// Keeps a copy of every path it is handed, as a GUI that shows advice later would.
class KeepingSink : public Qv_DisplayXml {
public:
  // Copies each path, so the handles must stay usable after the sink, formatter and document are
  // gone.
  void AddImprovementWizard(const Qv_PathData &path) override { paths.push_back(path); }
  std::vector<Qv_PathData> paths;
};

// Classifies the document element of `xml` the way the path reports do, into `sink`.
void ClassifyInto(const std::string &xml, Qv_DisplayXml *sink) {
  static const Qv_FormatOptions options;
  Qv_TransformXml formatter("inline.xml", sink, &options);
  // nodeCompleted runs for each node once it is parsed. Only an element whose parent is the
  // document node is classified, so path elements nested in a wrapper are skipped.
  struct Parser : Xml_NotifyingParser {
    Qv_TransformXml *formatter = nullptr;
    void nodeCompleted(Xml_Node node) override {
      if (node.isElement() && node.getParentNode().getNodeType() == Xml_Node::DOCUMENT_NODE)
        formatter->AddImprovementWizardForPath(node);
    }
  } parser;
  parser.formatter = &formatter;
  parser.parseMemory(xml.data(), xml.size());
}

// The handles returned outlive the sink, the formatter and the document.
std::vector<Qv_PathData> Classify(const std::string &xml) {
  KeepingSink sink;
  ClassifyInto(xml, &sink);
  return sink.paths;
}

// The one path the sink was handed; a handle without facts when there was none.
Qv_PathData One(const std::string &xml) {
  std::vector<Qv_PathData> paths = Classify(xml);
  EXPECT_EQ(1u, paths.size()) << xml;
  // A handle built from nullptr has no facts, so callers can still run its getters after the
  // failed expectation.
  return paths.empty() ? Qv_PathData(nullptr) : paths.front();
}

// The set flags by name, in declared order.
std::string Flags(const Qv_PathData &path) {
  // Each entry pairs a name with a pointer to a Qv_PathData getter. The table's order sets the
  // order of names in the result.
  const struct {
    const char *name;
    bool (Qv_PathData::*isSet)() const;
  } kFlags[] = {
      {"PassThruCE", &Qv_PathData::IsPassThruCE},
      {"StateMachine", &Qv_PathData::IsStateMachine},
      {"PassThruTBUF", &Qv_PathData::IsPassThruTBUF},
      {"LongCarryChain", &Qv_PathData::IsLongCarryChain},
      {"ZeroPaths", &Qv_PathData::IsZeroPaths},
      {"NetNameHasReset", &Qv_PathData::IsNetNameHasReset},
      {"HoldTimeViolated", &Qv_PathData::IsHoldTimeViolated},
      {"PassThruBUFGMUX", &Qv_PathData::IsPassThruBUFGMUX},
      {"SourcePad", &Qv_PathData::IsSourcePad},
      {"SourceFF", &Qv_PathData::IsSourceFF},
      {"DestinationPad", &Qv_PathData::IsDestinationPad},
      {"DestinationFF", &Qv_PathData::IsDestinationFF},
      {"Setup", &Qv_PathData::IsSetup},
      {"Period", &Qv_PathData::IsPeriod},
      {"Unconstrained", &Qv_PathData::IsUnconstrained},
      {"OffsetIn", &Qv_PathData::IsOffsetIn},
      {"OffsetOut", &Qv_PathData::IsOffsetOut},
      {"SameClock", &Qv_PathData::IsSameClock},
      {"LargeSkew", &Qv_PathData::IsLargeSkew},
      {"SmallRequirement", &Qv_PathData::IsSmallRequirement},
      {"RoundingError", &Qv_PathData::IsRoundingError},
      {"LargeClockUncertainty", &Qv_PathData::IsLargeClockUncertainty},
      {"PassThruIOBTristateEnable", &Qv_PathData::IsPassThruIOBTristateEnable},
  };
  std::string names;
  for (const auto &flag : kFlags) {
    if ((path.*flag.isSet)())
      names += names.empty() ? flag.name : std::string(" ") + flag.name;
  }
  return names;
}

std::string CrossClock(const Qv_PathData &path) {
  StringBase source, destination;
  // On no crossing, "none:" is followed by whatever the getter left in the two names, so tests
  // expect plain "none:" when both stay empty.
  return path.GetCrossClockDomainInfo(source, destination)
             ? source.str() + " -> " + destination.str()
             : "none:" + source.str() + destination.str();
}

std::string HighNetDelay(const Qv_PathData &path) {
  StringBase net;
  // Starting at -1 shows whether the getter writes a value. The tests expect 0.000000 when no net
  // qualifies, so the getter writes zero then.
  double delay = -1;
  path.GetHighNetDelayInfo(net, delay);
  return net.str() + " " + std::to_string(delay);
}

std::string HighFanout(const Qv_PathData &path) {
  StringBase net;
  // Starts at 99 for the same reason. The tests expect 0 when no net qualifies.
  unsigned int fanout = 99;
  path.GetHighFanoutInfo(net, fanout);
  return net.str() + " " + std::to_string(fanout);
}

// A constrained path missing its 4 ns requirement by 0.5 ns, with `detail` inside its olDetPath.
std::string FailingPath(const std::string &detail) {
  // Slack -0.5 against 4.0 would give a missed goal of 0.5 / 4.0 * 100 = 12.5.
  return "<olConstPath><olSlack>-0.5</olSlack><olDelConst>4.0</olDelConst><olDetPath>" + detail +
         "</olDetPath></olConstPath>";
}

std::string SiteLine(const std::string &site) {
  return "<olPathDel><olSite>" + site + "</olSite><olDelType>Tcko</olDelType></olPathDel>";
}

// Arguments go type, net, fanout, delay. The delay is marked as an estimate with olAcc='olEst'.
std::string NetLine(const std::string &type, const std::string &net, const std::string &fanout,
                    const std::string &delay) {
  return "<olPathDel><olDelType>" + type + "</olDelType><olFanCnt>" + fanout +
         "</olFanCnt><olDelInfo olAcc='olEst'>" + delay + "</olDelInfo><olComp>" + net +
         "</olComp></olPathDel>";
}

std::string Repeat(const std::string &text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i)
    result += text;
  return result;
}

TEST(PathClassification, PassingConstrainedPathsAreNotHandedOver) {
  // Zero, positive, missing and unreadable slacks all count as passing. Nothing is handed over,
  // even though the same clock and the 2 ns skew would set flags on a failing path.
  for (const char *slack : {"<olSlack>0.0</olSlack>", "<olSlack>0.25</olSlack>", "",
                            "<olSlack>n/a</olSlack>", "<olSlack>nan</olSlack>"}) {
    const std::string path = std::string("<olConstPath>") + slack +
                             "<olDelConst>1.0</olDelConst><olClkSkew>2.0</olClkSkew>"
                             "<olDetPath><olSrcClk>ck</olSrcClk><olDestClk>ck</olDestClk>"
                             "</olDetPath></olConstPath>";
    EXPECT_TRUE(Classify(path).empty()) << slack;
  }
}

TEST(PathClassification, FailingPathCarriesMissedGoalAndLogicPortion) {
  Qv_PathData path = One("<olConstPath><olSlack>-0.5</olSlack><olDelConst>10.0</olDelConst>"
                         "<olDetPath><olPctLog>37.5</olPctLog></olDetPath></olConstPath>");
  EXPECT_EQ("", Flags(path));
  // Missed goal is -slack / requirement * 100: 0.5 / 10.0 * 100 = 5.
  EXPECT_DOUBLE_EQ(5.0, path.GetMissedGoal());
  EXPECT_EQ(37.5, path.GetLogicPortion());
  // With no clocks or nets in the detail, the getters return no crossing, empty names and zero
  // values.
  EXPECT_EQ("none:", CrossClock(path));
  EXPECT_EQ(" 0.000000", HighNetDelay(path));
  EXPECT_EQ(" 0", HighFanout(path));
}

TEST(PathClassification, RequirementDecidesMissedGoalAndSizeFlags) {
  const struct {
    const char *requirement;
    const char *flags;
    double missedGoal;
  } cases[] = {
      {"<olDelConst>1.5</olDelConst>", "SmallRequirement", 1.0 / 1.5 * 100.0},
      {"<olDelConst>2.0</olDelConst>", "", 50.0},
      {"<olDelConst>0.01</olDelConst>", "SmallRequirement", 10000.0},
      {"<olDelConst>0.005</olDelConst>", "SmallRequirement RoundingError", 20000.0},
      {"<olDelConst>0</olDelConst>", "", 0.0},
      {"<olDelConst>-2.0</olDelConst>", "", 0.0},
      {"<olDelConst>none</olDelConst>", "", 0.0},
      {"", "", 0.0},
  };
  for (const auto &c : cases) {
    Qv_PathData path =
        One(std::string("<olConstPath><olSlack>-1.0</olSlack>") + c.requirement + "</olConstPath>");
    EXPECT_EQ(c.flags, Flags(path)) << c.requirement;
    EXPECT_DOUBLE_EQ(c.missedGoal, path.GetMissedGoal()) << c.requirement;
  }
}

TEST(PathClassification, SkewAndUncertaintyCountOnlyAboveOneNanosecond) {
  const struct {
    const char *element;
    const char *flags;
  } cases[] = {
      {"<olClkSkew>1.0</olClkSkew>", ""},
      {"<olClkSkew>1.001</olClkSkew>", "LargeSkew"},
      {"<olClkSkew>-3.0</olClkSkew>", ""},
      {"<olClkUncert>1.0</olClkUncert>", ""},
      {"<olClkUncert>1.001</olClkUncert>", "LargeClockUncertainty"},
  };
  for (const auto &c : cases) {
    const std::string path = std::string("<olConstPath><olSlack>-0.1</olSlack>") + c.element +
                             "<olDelConst>8.0</olDelConst></olConstPath>";
    EXPECT_EQ(c.flags, Flags(One(path))) << c.element;
  }
}

TEST(PathClassification, EachPathKindReadsItsOwnRequirement) {
  const struct {
    const char *xml;
    const char *flags;
    double missedGoal;
  } cases[] = {
      {"<olConstPath constType='period'><olSlack>-1</olSlack><olDelConst>4</olDelConst>"
       "</olConstPath>",
       "Period", 25.0},
      {"<olConstPath constType='Period'><olSlack>-1</olSlack><olDelConst>4</olDelConst>"
       "</olConstPath>",
       "", 25.0},
      {"<olConstOffIn><olSlack>-1</olSlack><olOff>1.0</olOff></olConstOffIn>",
       "OffsetIn SmallRequirement", 100.0},
      {"<olConstOffIn><olSlack>-1</olSlack><olDelConst>4</olDelConst></olConstOffIn>", "OffsetIn",
       0.0},
      {"<olConstOffOut><olSlack>-1</olSlack><olOff>8</olOff></olConstOffOut>", "OffsetOut", 12.5},
      {"<olModOffOut><olSlack>-1</olSlack><olOff>8</olOff></olModOffOut>", "OffsetOut", 12.5},
      // A hold path has no requirement, but its clocks still count.
      {"<olRacePath><olSlack>-0.2</olSlack><olDelConst>0.5</olDelConst><olClkSkew>1.5</olClkSkew>"
       "</olRacePath>",
       "LargeSkew", 0.0},
  };
  for (const auto &c : cases) {
    Qv_PathData path = One(c.xml);
    EXPECT_EQ(c.flags, Flags(path)) << c.xml;
    EXPECT_DOUBLE_EQ(c.missedGoal, path.GetMissedGoal()) << c.xml;
  }
}

TEST(PathClassification, UnconstrainedPathsReportTheirEndPoints) {
  const struct {
    const char *xml;
    const char *flags;
  } cases[] = {
      // A slack on an unconstrained path is not read: no missed goal, no logic portion.
      {"<olUnconstPath><olSlack>-2</olSlack><olSrc BELType='PAD'>pin_a</olSrc>"
       "<olDest BELType='FF'>reg_q</olDest><olDetPath><olPctLog>60</olPctLog></olDetPath>"
       "</olUnconstPath>",
       "SourcePad DestinationFF Period Unconstrained"},
      {"<olUnconstOffIn><olSrc BELType='FF'>a</olSrc><olDest BELType='PAD'>b</olDest>"
       "<olSUTime>0.4</olSUTime></olUnconstOffIn>",
       "SourceFF DestinationPad Setup Unconstrained OffsetIn"},
      {"<olUnconstOffOut><olSrc BELType='pad'>a</olSrc><olDest BELType='LATCH'>b</olDest>"
       "</olUnconstOffOut>",
       "Unconstrained OffsetOut"},
  };
  for (const auto &c : cases) {
    Qv_PathData path = One(c.xml);
    EXPECT_EQ(c.flags, Flags(path)) << c.xml;
    EXPECT_EQ(0.0, path.GetLogicPortion());
    EXPECT_EQ(0.0, path.GetMissedGoal());
  }
}

TEST(PathClassification, UnconstrainedPathsGetOnlyTheFactsOfTheirSites) {
  // The detail has a CE site, then 31 carry outputs (more than the 30 that make a long chain), a
  // net above both limits, and a hold line with a state BEL. Of all these, only PassThruCE shows
  // up for an unconstrained path.
  const std::string detail = SiteLine("SLICE_X4Y9.CE") + Repeat(SiteLine("SLICE_X1Y1.COUT"), 31) +
                             NetLine("net", "wide_bus", "40", "6.5") +
                             "<olPathDel olHoldTime='TRUE'><olBEL>state_reg</olBEL></olPathDel>";
  Qv_PathData path = One("<olUnconstPath><olDetPath>" + detail + "</olDetPath></olUnconstPath>");
  EXPECT_EQ("PassThruCE Period Unconstrained", Flags(path));
  EXPECT_EQ(" 0.000000", HighNetDelay(path));
  EXPECT_EQ(" 0", HighFanout(path));
}

TEST(PathClassification, SiteSuffixRules) {
  const struct {
    const char *site;
    // Each site is the only delay line of a failing path. Matching is case-sensitive, as
    // "slice.ce" shows.
    const char *flags;
  } cases[] = {
      {"SLICE_X3Y7.CE", "PassThruCE"},
      {".CE", "PassThruCE"},
      {"SLICE.CE_X3.CE", ""}, // the first ".CE" is not the suffix
      {"TBUF_X2Y0.CE", "PassThruTBUF"},
      {"BUFGMUX_TBUF.T", "PassThruTBUF"},
      {"BUFGMUX7.T", "PassThruBUFGMUX"},
      {"IOB_12.T", "PassThruIOBTristateEnable"},
      {"IOB_12.T1", "PassThruIOBTristateEnable"},
      {"IOB_12.T2", "PassThruIOBTristateEnable"},
      {"IOB_12.T3", ""},
      {"IOB.TX.T", ""},
      {"slice.ce", ""},
      // Sites shorter than a suffix must not pass for ending in it.
      {"AB", ""},
      {"X", ""},
      {"CE", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.flags, Flags(One(FailingPath(SiteLine(c.site))))) << c.site;
}

TEST(PathClassification, MoreThanThirtyCarryStagesMakeALongChain) {
  // Thirty stages, CIN and COUT counted together, are not enough. One more CIN, making 31, sets
  // the flag.
  const std::string thirty =
      Repeat(SiteLine("SLICE_X0Y1.CIN"), 15) + Repeat(SiteLine("SLICE_X0Y1.COUT"), 15);
  // Lines that only mention a carry pin, or end in something else, do not count.
  const std::string others = SiteLine("SLICE.CIN.A") + SiteLine("SLICE.COUTX") + SiteLine("CIN");
  EXPECT_EQ("", Flags(One(FailingPath(thirty + others))));
  EXPECT_EQ("LongCarryChain", Flags(One(FailingPath(thirty + SiteLine("SLICE_X0Y9.CIN")))));
}

TEST(PathClassification, HighNetDelayAndFanoutNeedToExceedTheirLimits) {
  const struct {
    const char *fanout;
    const char *delay;
    const char *netDelay;
    const char *highFanout;
  } cases[] = {
      {"20", "3.0", " 0.000000", " 0"},
      {"21", "3.01", "n_sel 3.010000", "n_sel 21"},
      {"x", "x", " 0.000000", " 0"},
  };
  for (const auto &c : cases) {
    Qv_PathData path = One(FailingPath(NetLine("net", "n_sel", c.fanout, c.delay)));
    EXPECT_EQ(c.netDelay, HighNetDelay(path)) << c.delay;
    EXPECT_EQ(c.highFanout, HighFanout(path)) << c.fanout;
  }
}

TEST(PathClassification, TheSlowestAndWidestNetsWinAndTiesKeepTheEarlier) {
  const std::string detail =
      NetLine("net", "n_first", "25", "3.5") + NetLine("NET", "n_second", "30", "3.5") +
      NetLine("Net", "n_third", "30", "4.25") +
      // Only net lines with a name count.
      NetLine("Tilo", "n_logic", "90", "9.0") + NetLine("net", "", "95", "9.5") +
      "<olPathDel><olDelType>net</olDelType><olDelInfo>8.0</olDelInfo></olPathDel>";
  Qv_PathData path = One(FailingPath(detail));
  EXPECT_EQ("n_third 4.250000", HighNetDelay(path));
  EXPECT_EQ("n_second 30", HighFanout(path));
}

TEST(PathClassification, StateMachineAndHoldViolationComeFromTheDelayLines) {
  const struct {
    const char *line;
    const char *flags;
  } cases[] = {
      {"<olPathDel><olBEL>ctl/next_state_1</olBEL></olPathDel>", "StateMachine"},
      {"<olPathDel><olComp>x</olComp><olBEL>a</olBEL><olBEL>fsm_state</olBEL></olPathDel>",
       "StateMachine"},
      {"<olPathDel><olBEL>ctl/State_1</olBEL></olPathDel>", ""},
      {"<olPathDel olHoldTime='TRUE'><olBEL>q</olBEL></olPathDel>", "HoldTimeViolated"},
      {"<olPathDel olHoldTime='true'/>", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.flags, Flags(One(FailingPath(c.line)))) << c.line;
}

TEST(PathClassification, ClockNamesGiveSameClockOrACrossing) {
  const struct {
    const char *clocks;
    const char *flags;
    const char *crossing;
  } cases[] = {
      {"<olSrcClk>clk_sys</olSrcClk><olDestClk>clk_sys</olDestClk>", "SameClock", "none:"},
      {"<olSrcClk>clk_sys</olSrcClk><olDestClk>clk_io</olDestClk>", "", "clk_sys -> clk_io"},
      {"<olSrcClk>CLK</olSrcClk><olDestClk>clk</olDestClk>", "", "CLK -> clk"},
      {"<olDestClk>clk_io</olDestClk>", "", "none:"},
      {"<olSrcClk olEdge='olRising'/><olDestClk>clk_io</olDestClk>", "", "none:"},
  };
  for (const auto &c : cases) {
    Qv_PathData failing = One(FailingPath(c.clocks));
    EXPECT_EQ(c.flags, Flags(failing)) << c.clocks;
    EXPECT_EQ(c.crossing, CrossClock(failing)) << c.clocks;
    // Unconstrained paths follow the same rule, and so does the data path of an offset.
    Qv_PathData unconstrained =
        One(std::string("<olUnconstPath><olDetPath>") + c.clocks + "</olDetPath></olUnconstPath>");
    EXPECT_EQ(c.crossing, CrossClock(unconstrained)) << c.clocks;
    Qv_PathData offset = One(std::string("<olConstOffOut><olSlack>-1</olSlack><olDataPath>") +
                             c.clocks + "</olDataPath></olConstOffOut>");
    EXPECT_EQ(c.crossing, CrossClock(offset)) << c.clocks;
  }
}

TEST(PathClassification, OnlyPathElementsAreClassified) {
  // A top-level olDetPath or olClkPath is not a path kind. A path nested in olPathRpt is not the
  // document element, so the parser never passes it on.
  EXPECT_TRUE(Classify("<olDetPath><olSlack>-1</olSlack></olDetPath>").empty());
  EXPECT_TRUE(Classify("<olClkPath><olSlack>-1</olSlack></olClkPath>").empty());
  EXPECT_TRUE(
      Classify("<olPathRpt><olConstPath><olSlack>-1</olSlack></olConstPath></olPathRpt>").empty());
}

TEST(PathClassification, ASinkThatKeepsNoCopyLeavesNothingBehind) {
  // Under AddressSanitizer: the record goes with the call's own handle, and without a sink no
  // record is made into a handle at all.
  const std::string xml = FailingPath("<olSrcClk>a</olSrcClk><olDestClk>b</olDestClk>" +
                                      NetLine("net", "n", "50", "7.0"));
  // The base Qv_DisplayXml keeps nothing it is handed, and the nullptr run has no sink at all.
  // Either run would show a leak or a freed record only under the sanitizer.
  Qv_DisplayXml plainSink;
  ClassifyInto(xml, &plainSink);
  ClassifyInto(xml, nullptr);
}

} // namespace
