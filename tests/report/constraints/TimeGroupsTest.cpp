#include <gtest/gtest.h>

#include "ConstraintTestSupport.h"

namespace {

const std::string kEquals = std::string(80, '=') + "\n";
const std::string kDashes = std::string(80, '-') + "\n";

TEST(Timegroups, HeadingOnceThenEachGroup) {
  // The member lists are formatted elsewhere; an ignored-path banner stands in for them to show
  // that the children are passed on in order.
  FormatResult result = FormatXml(Report(R"(
    <olTimeGrp><olTimeGrpName>ctl_regs</olTimeGrpName>
      <olTIGHead><olTIGName>member</olTIGName></olTIGHead></olTimeGrp>
    <olTimeGrp/><olTimeGrp><olTimeGrpName/></olTimeGrp>)"));
  EXPECT_EQ("\n\nTable of Timegroups:\n-------------------\nTimeGroup ctl_regs:\n\n\n" + kEquals +
                "Timing constraint: member\n" + kDashes + "\n\n\n",
            result.Text());
  EXPECT_EQ(std::vector<std::string>{"Table of Timegroups|0|false"},
            Calls(result.sink, SinkCall::Subtopic));
  EXPECT_EQ((std::vector<std::string>{"ctl_regs|0|false", "|0|false", "|0|false"}),
            Calls(result.sink, SinkCall::Index));
}

TEST(IgnoredPaths, BannerCountsInstantiatedAndBlockedPaths) {
  const std::string longName(3000, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"<olTIGName>ignore rst_sync to *</olTIGName>"
       "<olInstantiated>1</olInstantiated><olBlocked>0</olBlocked>",
       "Timing constraint: ignore rst_sync to *\n"
       "            1 path instantiated, 0 paths blocked.\n"},
      {"<olInstantiated>-4</olInstantiated><olBlocked> 1 more</olBlocked>",
       "            -4 paths instantiated, 1 path blocked.\n"},
      {"<olTIGName>" + longName + "</olTIGName><olInstantiated>3</olInstantiated>",
       "Timing constraint: " + longName + "\n"},
      {"<olInstantiated>abc</olInstantiated><olBlocked>3</olBlocked>", ""},
  };
  for (const auto &[children, lines] : cases) {
    FormatResult result =
        FormatXml(Report("<olTIG><olTIGHead>" + children + "</olTIGHead></olTIG>"));
    EXPECT_EQ("\n\n" + kEquals + lines + kDashes, result.Text()) << children;
  }
}

TEST(ReportContainers, PassTheirChildrenOn) {
  for (const std::string container : {"olErrRpt", "olTimeGrpRpt", "olVerboseRpt"}) {
    FormatResult result =
        FormatXml(Report("<olTIG><" + container + "><olTIGHead/></" + container + "></olTIG>"));
    EXPECT_EQ("\n\n" + kEquals + kDashes, result.Text()) << container;
  }
}

const std::string kLoopBox =
    "\n  ----------------------------------------------------------------------\n"
    " ! Warning: The following connections close logic loops, and some paths !\n"
    " !          through these connections may not be analyzed.              !\n"
    " !                                                                      !\n"
    " ! Signal                            Driver            Load             !\n"
    " ! --------------------------------  ----------------  ---------------- !\n";
const std::string kLoopBoxEnd =
    "  ---------------------------------------------------------------------- \n\n";

TEST(LogicLoops, CountLine) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(olNum="1")", "1 logic loop"},

      {"", "0 logic loops"},

      {R"(olNum=" 1.5")", "1 logic loop"},
      {R"(olNum="-2")", "-2 logic loops"},
  };
  for (const auto &[attribute, count] : cases) {
    FormatResult result = FormatXml(Report("<olCycles " + attribute + "/>"));
    EXPECT_EQ(count + " found and disabled.\n" + kLoopBox + kLoopBoxEnd, result.Text());
  }
}

// The rows of a logic-loop box holding the given connections.
std::string LoopRows(const std::string &connections, bool links, RecordingSink &sink) {
  ProbeTransform probe(&sink);
  probe.m_linksEnabled = links;
  EXPECT_TRUE(probe.Run(Report("<olCycles olNum='1'>" + connections + "</olCycles>")));
  const std::string text = sink.Text();
  const size_t start = text.find(kLoopBox) + kLoopBox.size();
  return text.substr(start, text.size() - start - kLoopBoxEnd.size());
}

const std::string kLongSignal = "core/pipeline/stage3/feedback_enable_n_4"; // 40 characters
const std::string kConnections =
    "<olSigConn><olSig>ctl/state_q&lt;2&gt;</olSig><olDriver>alu/adder_stage_07/co</olDriver>"
    "<olLoad>ctl/next_d&lt;3&gt;</olLoad></olSigConn>"
    "<olSigConn><olSig>" +
    kLongSignal +
    "</olSig></olSigConn>"
    "<olSigConn><olDriver>dd</olDriver></olSigConn>";

TEST(LogicLoops, OnlyLinkedSignalsAreCutToTheirColumn) {
  for (const bool links : {false, true}) {
    RecordingSink sink;
    const std::string signal = links ? kLongSignal.substr(8) : kLongSignal;
    EXPECT_EQ(" ! ctl/state_q<2>                    dder_stage_07/co  ctl/next_d<3>    !\n"
              " ! " +
                  signal + std::string(37, ' ') + "!\n" +
                  " !   dd                                 !\n",
              LoopRows(kConnections, links, sink));
    std::vector<std::string> fields;
    for (const SinkCall &link : sink.Calls(SinkCall::Link))
      fields.insert(fields.end(), {link.text, link.target, link.object});
    const std::vector<std::string> expected{"ctl/state_q<2>", "net", "ctl/state_q<2>",
                                            signal,           "net", kLongSignal};
    EXPECT_EQ(links ? expected : std::vector<std::string>(), fields);
  }
}

} // namespace
