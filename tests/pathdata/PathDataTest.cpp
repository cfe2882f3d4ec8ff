// Qv_PathData: the classification that paths of each kind, run through
// AddImprovementWizardForPath, hand to the sink, and the handles that share it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Qv_PathData.h"
#include "Qv_PathDataImpl.h"
#include "Qv_TransformXml.h"
#include "RecordingSink.h"

namespace {

// Classifies the document element of `xml` the way the path reports do, into `sink`.
void ClassifyInto(const std::string &xml, Qv_DisplayXml *sink) {
  static const Qv_FormatOptions options;
  Qv_TransformXml formatter("inline.xml", sink, &options);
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

// The handles the sink kept; they outlive the sink, the formatter and the document.
std::vector<Qv_PathData> Classify(const std::string &xml) {
  RecordingSink sink;
  ClassifyInto(xml, &sink);
  return sink.paths;
}

// The one path the sink was handed; a handle without facts when there was none.
Qv_PathData One(const std::string &xml) {
  std::vector<Qv_PathData> paths = Classify(xml);
  EXPECT_EQ(1u, paths.size()) << xml;
  return paths.empty() ? Qv_PathData(nullptr) : paths.front();
}

// The names of the facts set, in declared order.
// clang-format off
#define QV_FLAG(name) {#name, &Qv_PathData::Is##name}
std::string Flags(const Qv_PathData &path) {
  const struct {
    const char *name;
    bool (Qv_PathData::*isSet)() const;
  } kFlags[] = {
      QV_FLAG(PassThruCE), QV_FLAG(StateMachine), QV_FLAG(PassThruTBUF), QV_FLAG(LongCarryChain),
      QV_FLAG(ZeroPaths), QV_FLAG(NetNameHasReset), QV_FLAG(HoldTimeViolated),
      QV_FLAG(PassThruBUFGMUX), QV_FLAG(SourcePad), QV_FLAG(SourceFF), QV_FLAG(DestinationPad),
      QV_FLAG(DestinationFF), QV_FLAG(Setup), QV_FLAG(Period), QV_FLAG(Unconstrained),
      QV_FLAG(OffsetIn), QV_FLAG(OffsetOut), QV_FLAG(SameClock), QV_FLAG(LargeSkew),
      QV_FLAG(SmallRequirement), QV_FLAG(RoundingError), QV_FLAG(LargeClockUncertainty),
      QV_FLAG(PassThruIOBTristateEnable)};
#undef QV_FLAG
  // clang-format on
  std::string names;
  for (const auto &flag : kFlags) {
    if ((path.*flag.isSet)())
      names += names.empty() ? flag.name : std::string(" ") + flag.name;
  }
  return names;
}

// The records beside the flags, as "net delay, net fanout"; the outputs are emptied when absent.
std::string Nets(const Qv_PathData &path) {
  StringBase delayNet("stale"), fanoutNet("stale");
  double delay = -1;
  unsigned int fanout = 99;
  path.GetHighNetDelayInfo(delayNet, delay);
  path.GetHighFanoutInfo(fanoutNet, fanout);
  return delayNet.str() + " " + std::to_string(delay) + ", " + fanoutNet.str() + " " +
         std::to_string(fanout);
}
const char kNoNets[] = " 0.000000,  0";

std::string CrossClock(const Qv_PathData &path) {
  StringBase source("stale"), destination("stale");
  return path.GetCrossClockDomainInfo(source, destination)
             ? source.str() + " -> " + destination.str()
             : "none:" + source.str() + destination.str();
}

// A constrained path that misses its requirement, if it has one, by 1 ns.
std::string Failing(const std::string &children) {
  return "<olConstPath><olSlack>-1</olSlack>" + children + "</olConstPath>";
}
std::string FailingPath(const std::string &detail) {
  return Failing("<olDelConst>4</olDelConst><olDetPath>" + detail + "</olDetPath>");
}

std::string SiteLine(const std::string &site, int count = 1) {
  std::string lines;
  for (int i = 0; i < count; ++i)
    lines += "<olPathDel><olSite>" + site + "</olSite><olDelType>Tcko</olDelType></olPathDel>";
  return lines;
}

std::string NetLine(const std::string &type, const std::string &net, const std::string &fanout,
                    const std::string &delay) {
  return "<olPathDel><olDelType>" + type + "</olDelType><olFanCnt>" + fanout +
         "</olFanCnt><olDelInfo olAcc='olEst'>" + delay + "</olDelInfo><olComp>" + net +
         "</olComp></olPathDel>";
}

TEST(PathClassification, PassingPathsAndOtherElementsAreNotHandedOver) {
  for (const char *xml :
       {"<olConstPath><olSlack>0.0</olSlack><olDelConst>1</olDelConst>"
        "<olClkSkew>2.0</olClkSkew></olConstPath>",
        "<olConstPath><olSlack>0.25</olSlack></olConstPath>",
        "<olConstPath><olSlack>nan</olSlack></olConstPath>",
        "<olConstPath><olDelConst>1</olDelConst></olConstPath>",
        "<olDetPath><olSlack>-1</olSlack></olDetPath>",
        "<olPathRpt><olConstPath><olSlack>-1</olSlack></olConstPath></olPathRpt>",
        // A path element nested in the detail starts over.
        "<olConstPath><olSlack>-1</olSlack><olDetPath><olConstPath><olSlack>1</olSlack>"
        "</olConstPath></olDetPath></olConstPath>"})
    EXPECT_TRUE(Classify(xml).empty()) << xml;
}

// What each path kind reads: its requirement, clock spread and end points.
TEST(PathClassification, KindAndValuesDecideFlagsAndMissedGoal) {
  const struct {
    std::string xml, flags;
    double missedGoal, logicPortion = 0.0;
  } cases[] = {
      {Failing("<olDelConst>10</olDelConst><olDetPath><olPctLog>37.5</olPctLog></olDetPath>"), "",
       10.0, 37.5},
      {Failing("<olDelConst>1.99</olDelConst>"), "SmallRequirement", 1.0 / 1.99 * 100.0},
      {Failing("<olDelConst>2.0</olDelConst>"), "", 50.0},
      {Failing("<olDelConst>0.01</olDelConst>"), "SmallRequirement", 10000.0},
      {Failing("<olDelConst>0.005</olDelConst>"), "SmallRequirement RoundingError", 20000.0},
      {Failing("<olDelConst>0</olDelConst>"), "", 0.0},
      {Failing("<olClkSkew>1.0</olClkSkew><olClkUncert>1.0</olClkUncert>"), "", 0.0},
      {Failing("<olClkSkew>1.001</olClkSkew>"), "LargeSkew", 0.0},
      {Failing("<olClkSkew>-3.0</olClkSkew>"), "", 0.0},
      {Failing("<olClkUncert>1.001</olClkUncert>"), "LargeClockUncertainty", 0.0},
      {"<olConstPath constType='period'><olSlack>-1</olSlack><olDelConst>4</olDelConst>"
       "</olConstPath>",
       "Period", 25.0},
      {"<olConstPath constType='Period'><olSlack>-1</olSlack></olConstPath>", "", 0.0},
      {"<olConstOffIn><olSlack>-1</olSlack><olOff>1.0</olOff><olDelConst>4</olDelConst>"
       "</olConstOffIn>",
       "OffsetIn SmallRequirement", 100.0},
      {"<olConstOffOut><olSlack>-1</olSlack><olOff>8</olOff></olConstOffOut>", "OffsetOut", 12.5},
      {"<olModOffOut><olSlack>-1</olSlack><olOff>8</olOff></olModOffOut>", "OffsetOut", 12.5},
      // A hold path has no requirement, but its clocks still count.
      {"<olRacePath><olSlack>-0.2</olSlack><olDelConst>0.5</olDelConst><olClkSkew>1.5</olClkSkew>"
       "</olRacePath>",
       "LargeSkew", 0.0},
      // A slack on an unconstrained path is not read: no missed goal, no logic portion.
      {"<olUnconstPath><olSlack>-2</olSlack><olDelConst>1</olDelConst><olSrc BELType='PAD'>a"
       "</olSrc><olDest BELType='FF'>b</olDest><olDetPath><olPctLog>60</olPctLog></olDetPath>"
       "</olUnconstPath>",
       "SourcePad DestinationFF Period Unconstrained", 0.0},
      // Unconstrained paths are only told what their sites pass through.
      {"<olUnconstPath><olDetPath>" + SiteLine("SLICE_X4Y9.CE") + SiteLine("S.COUT", 31) +
           NetLine("net", "wide_bus", "40", "6.5") +
           "<olPathDel olHoldTime='TRUE'><olBEL>state_reg</olBEL></olPathDel></olDetPath>"
           "</olUnconstPath>",
       "PassThruCE Period Unconstrained", 0.0},
      {"<olUnconstOffIn><olSrc BELType='FF'>a</olSrc><olDest BELType='PAD'>b</olDest>"
       "<olSUTime>0.4</olSUTime></olUnconstOffIn>",
       "SourceFF DestinationPad Setup Unconstrained OffsetIn", 0.0},
      {"<olUnconstOffOut><olSrc BELType='pad'>a</olSrc><olDest BELType='LATCH'>b</olDest>"
       "</olUnconstOffOut>",
       "Unconstrained OffsetOut", 0.0},
  };
  for (const auto &c : cases) {
    Qv_PathData path = One(c.xml);
    EXPECT_EQ(c.flags, Flags(path)) << c.xml;
    EXPECT_DOUBLE_EQ(c.missedGoal, path.GetMissedGoal()) << c.xml;
    EXPECT_EQ(c.logicPortion, path.GetLogicPortion()) << c.xml;
  }
}

// Only the first test that holds counts: a buffer named in the site says more than its pin.
TEST(PathClassification, DelayLinesGiveSiteStateMachineAndHoldFacts) {
  const struct {
    std::string line, flags;
  } cases[] = {
      {SiteLine("SLICE_X3Y7.CE"), "PassThruCE"},
      {SiteLine(".CE"), "PassThruCE"},
      {SiteLine("SLICE.CE_X3.CE"), ""}, // the first ".CE" is not the suffix
      {SiteLine("slice.ce"), ""},
      {SiteLine("TBUF_X2Y0.CE"), "PassThruTBUF"},
      {SiteLine("BUFGMUX_TBUF.T"), "PassThruTBUF"},
      {SiteLine("BUFGMUX7.T"), "PassThruBUFGMUX"},
      {SiteLine("IOB_12.T"), "PassThruIOBTristateEnable"},
      {SiteLine("IOB_12.T1"), "PassThruIOBTristateEnable"},
      {SiteLine("IOB_12.T2"), "PassThruIOBTristateEnable"},
      {SiteLine("IOB_12.T3"), ""},
      // Sites shorter than a suffix must not pass for ending in it.
      {SiteLine("AB") + SiteLine("X") + SiteLine("CE"), ""},
      // More than 30 carry stages make a long chain; a carry pin that does not end the site does
      // not count.
      {SiteLine("S.CIN", 15) + SiteLine("S.COUT", 15) + SiteLine("S.CIN.A") + SiteLine("S.COUTX"),
       ""},
      {SiteLine("S.CIN", 15) + SiteLine("S.COUT", 16), "LongCarryChain"},
      {"<olPathDel><olBEL>ctl/next_state_1</olBEL></olPathDel>", "StateMachine"},
      {"<olPathDel><olBEL>a</olBEL><olBEL>fsm_state</olBEL></olPathDel>", "StateMachine"},
      {"<olPathDel><olBEL>ctl/State_1</olBEL></olPathDel>", ""},
      {"<olPathDel olHoldTime='TRUE'><olBEL>q</olBEL></olPathDel>", "HoldTimeViolated"},
      {"<olPathDel olHoldTime='true'/>", ""}};
  for (const auto &c : cases)
    EXPECT_EQ(c.flags, Flags(One(FailingPath(c.line)))) << c.line;
}

TEST(PathClassification, HighNetDelayAndFanoutNeedToExceedTheirLimits) {
  EXPECT_EQ(kNoNets, Nets(One(FailingPath(NetLine("net", "n_sel", "20", "3.0")))));
  EXPECT_EQ("n_sel 3.010000, n_sel 21",
            Nets(One(FailingPath(NetLine("net", "n_sel", "21", "3.01")))));
  // The slowest and the widest net win, the earlier one on a tie; only named net lines count.
  const std::string detail =
      NetLine("net", "n_first", "25", "3.5") + NetLine("NET", "n_second", "30", "3.5") +
      NetLine("Net", "n_third", "30", "4.25") + NetLine("Tilo", "n_logic", "90", "9.0") +
      NetLine("net", "", "95", "9.5") +
      "<olPathDel><olDelType>net</olDelType><olDelInfo>8.0</olDelInfo></olPathDel>";
  EXPECT_EQ("n_third 4.250000, n_second 30", Nets(One(FailingPath(detail))));
}

TEST(PathClassification, ClockNamesGiveSameClockOrACrossing) {
  const struct {
    const char *clocks, *flags, *crossing;
  } cases[] = {
      {"<olSrcClk>clk_sys</olSrcClk><olDestClk>clk_sys</olDestClk>", "SameClock", "none:"},
      {"<olSrcClk>clk_sys</olSrcClk><olDestClk>clk_io</olDestClk>", "", "clk_sys -> clk_io"},
      {"<olSrcClk>CLK</olSrcClk><olDestClk>clk</olDestClk>", "", "CLK -> clk"},
      {"<olSrcClk olEdge='olRising'/><olDestClk>clk_io</olDestClk>", "", "none:"},
  };
  for (const auto &c : cases) {
    Qv_PathData failing = One(FailingPath(c.clocks));
    EXPECT_EQ(c.flags, Flags(failing)) << c.clocks;
    EXPECT_EQ(c.crossing, CrossClock(failing)) << c.clocks;
    // Unconstrained paths follow the same rule, and so does the data path of an offset.
    EXPECT_EQ(c.crossing, CrossClock(One(std::string("<olUnconstPath><olDetPath>") + c.clocks +
                                         "</olDetPath></olUnconstPath>")));
    EXPECT_EQ(c.crossing, CrossClock(One(std::string("<olConstOffOut><olSlack>-1</olSlack>"
                                                     "<olDataPath>") +
                                         c.clocks + "</olDataPath></olConstOffOut>")));
  }
}

TEST(PathClassification, ASinkThatKeepsNoCopyLeavesNothingBehind) {
  // Under AddressSanitizer: the record goes with the call's own handle, and without a sink no
  // record is made into a handle at all.
  const std::string xml = FailingPath("<olSrcClk>a</olSrcClk><olDestClk>b</olDestClk>" +
                                      NetLine("net", "n", "50", "7.0"));
  Qv_DisplayXml plainSink;
  ClassifyInto(xml, &plainSink);
  ClassifyInto(xml, nullptr);
}

Qv_PathDataImpl *NewRecord(double missedGoal) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  record->m_missedGoal = missedGoal;
  return record;
}

// The last handle deletes the record; AddressSanitizer reports a leak or a double delete
// otherwise.
TEST(PathDataHandle, CopiesAndAssignmentsShareOneRecord) {
  Qv_PathDataImpl *record = NewRecord(5.0);
  auto *first = new Qv_PathData(record);
  Qv_PathData copy(*first);
  EXPECT_EQ(2u, record->m_refCount);
  delete first;
  EXPECT_EQ(1u, record->m_refCount);
  EXPECT_EQ(5.0, copy.GetMissedGoal());

  Qv_PathData other(NewRecord(2.0)); // its record goes with the assignment below
  other = copy;
  EXPECT_EQ(2u, record->m_refCount);
  EXPECT_EQ(5.0, other.GetMissedGoal());
  // Handles already sharing the record, and a handle assigned to itself, keep the count.
  other = copy;
  Qv_PathData &alias = copy;
  copy = alias;
  EXPECT_EQ(2u, record->m_refCount);
  EXPECT_EQ(5.0, copy.GetMissedGoal());
}

// A record without facts, and a null handle (which the library never makes), answer alike.
TEST(PathDataHandle, AbsentFactsAnswerEmpty) {
  Qv_PathData empty(NewRecord(0.0));
  Qv_PathData none(nullptr);
  Qv_PathData copy(none);
  copy = Qv_PathData(NewRecord(4.0));
  copy = none;
  for (const Qv_PathData *path : {&empty, &none, &copy}) {
    EXPECT_EQ("", Flags(*path));
    EXPECT_EQ("none:", CrossClock(*path));
    EXPECT_EQ(kNoNets, Nets(*path));
    EXPECT_EQ(0.0, path->GetMissedGoal() + path->GetLogicPortion());
  }
}

} // namespace
