// Behaviour that spans report areas: what the header decides shows in the paths, data sheet and
// lists; the statistics carry footnote marks the footer explains; messages inside statistics.
#include <gtest/gtest.h>

#include <string>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"
#include "TestFiles.h"

namespace {

// Builds the smallest report these tests need. The design name goes into the header, and its
// extension is what the tests vary to change behaviour. The device name is fixed, so anything
// derived from it is predictable. The optional report info follows the device info.
std::string Report(const std::string &design, const std::string &body,
                   const std::string &rptInfo = "") {
  return "<olReport><olHead><olDesign>" + design +
         "</olDesign><olDevInfo><olDevName>fenwyb60</olDevName></olDevInfo>" + rptInfo +
         "</olHead><olBody>" + body + "</olBody></olReport>";
}

// A setup path with slack -0.5 against a 10.0 constraint, with both ends clocked by clk. It has
// three delay steps, the first with a combined delay type. Tests use it whole or with its slack
// edited.
const char kFailingPath[] = R"(<olPathRpt><olConstPath><olSlack>-0.5</olSlack>
  <olSrc>a_q</olSrc><olDest>b_q</olDest><olDelConst>10.0</olDelConst>
  <olDetPath><olLogLvls>1</olLogLvls><olSrcClk>clk</olSrcClk><olDestClk>clk</olDestClk>
    <olSrc>a_q</olSrc><olDest>b_q</olDest>
    <olPathDel><olSite>S_1.Q</olSite><olDelType>Tcko+Tmux</olDelType><olDelInfo>0.4</olDelInfo>
      <olComp>a_q</olComp><olBEL>a_q</olBEL></olPathDel>
    <olPathDel><olSite>S_2.D</olSite><olDelType>net</olDelType><olDelInfo>9.1</olDelInfo>
      <olComp>n_ab</olComp></olPathDel>
    <olPathDel><olSite>S_2.CLK</olSite><olDelType>Tdick</olDelType><olDelInfo>0.2</olDelInfo>
      <olComp>b_q</olComp><olBEL>b_q</olBEL></olPathDel>
  </olDetPath></olConstPath></olPathRpt>)";

// Returns the index of the first recorded call of that kind whose text contains the fragment; an
// empty fragment matches any call of the kind.
size_t IndexOf(const RecordingSink &sink, SinkCall::Kind kind, const std::string &text = "") {
  for (size_t i = 0; i < sink.calls.size(); ++i) {
    if (sink.calls[i].kind == kind && sink.calls[i].text.find(text) != std::string::npos)
      return i;
  }
  // npos is larger than every index, so a call that is not found sorts after all the others.
  return std::string::npos;
}

TEST(WholeReport, PhysicalDesignsHandFailingPathsToTheSinkBeforeTheirDelayTable) {
  FormatResult result = FormatXml(Report("board.ncd", kFailingPath));
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(1u, result.sink.paths.size());
  EXPECT_DOUBLE_EQ(5.0, result.sink.paths[0].GetMissedGoal());
  // Both olSrcClk and olDestClk are clk.
  EXPECT_TRUE(result.sink.paths[0].IsSameClock());
  // The path goes to the sink between its header text and its delay table: after "Destination
  // Clock:" and before the "Data Path:" link.
  const size_t wizard = IndexOf(result.sink, SinkCall::Wizard);
  EXPECT_LT(IndexOf(result.sink, SinkCall::Text, "Destination Clock:"), wizard);
  EXPECT_LT(wizard, IndexOf(result.sink, SinkCall::Link, "Data Path:"));
}

TEST(WholeReport, OnlyFailingOrUnconstrainedPathsOfPhysicalDesignsAreClassified) {
  // With the same path, a .ngd design classifies nothing.
  EXPECT_TRUE(FormatXml(Report("board.ngd", kFailingPath)).sink.paths.empty());
  std::string passing = kFailingPath;
  // The 4 characters of "-0.5" become "0.25", so the slack is positive and the path passes.
  passing.replace(passing.find("-0.5"), 4, "0.25");
  EXPECT_TRUE(FormatXml(Report("board.ncd", passing)).sink.paths.empty());

  const std::string unconstrained =
      "<olPathRpt><olUnconstPath><olTotDel>3</olTotDel><olSrc>a</olSrc><olDest>b</olDest>"
      "</olUnconstPath></olPathRpt>";
  EXPECT_EQ(1u, FormatXml(Report("board.ncd", unconstrained)).sink.paths.size());
  // The same unconstrained path is not classified once the report info sets olAdvRpt.
  EXPECT_TRUE(FormatXml(Report("board.ncd", unconstrained, "<olRptInfo olAdvRpt=\"TRUE\"/>"))
                  .sink.paths.empty());
}

TEST(WholeReport, DelayNamesLinkToTheDeviceArchitectureFoundFromItsName) {
  // A .xdm design, so that delay names become help links.
  FormatResult result = FormatXml(Report("board.xdm", kFailingPath));
  std::vector<std::string> help;
  for (const SinkCall &call : result.sink.Calls(SinkCall::Link)) {
    // The combined type "Tcko+Tmux" gives one link per name. Each link's object is the
    // architecture taken from device name "fenwyb60", here "fenwy".
    if (call.target == "delayNameHelp")
      help.push_back(call.text + "@" + call.object);
  }
  EXPECT_EQ((std::vector<std::string>{"Tcko@fenwy", "Tmux@fenwy", "Tdick@fenwy"}), help);
  // The text still shows the combined type after the site column.
  EXPECT_NE(std::string::npos, result.Text().find("    S_1.Q                Tcko+Tmux"));
}

TEST(WholeReport, TheSameReportReadsTheSameWithOrWithoutLinksOutsideTheDataSheet) {
  // Skips the opening 200 characters, where the two design names differ. From there on, .ncd and
  // .ngd must give the same text.
  EXPECT_EQ(FormatXml(Report("x.ncd", kFailingPath)).Text().substr(200),
            FormatXml(Report("x.ngd", kFailingPath)).Text().substr(200));
}

TEST(WholeReport, DataSheetLayoutFollowsTheDesignKind) {
  const std::string sheet = R"(<olDataSheet><olSUH2ClkList><olDest>clk</olDest>
    <olSUH2Clk><olSrc>din</olSrc><olSUHTime olInternalClk="clk_g" olClkPhase="0.000">
      <olSU2ClkTime olEdge="olRising">1.5</olSU2ClkTime>
      <olH2ClkTime olEdge="olRising">-0.5</olH2ClkTime></olSUHTime></olSUH2Clk>
    </olSUH2ClkList></olDataSheet>)";
  // The same data sheet in a .ncd and a .ngd design.
  const std::string wide = FormatXml(Report("x.ncd", sheet)).Text();
  const std::string narrow = FormatXml(Report("x.ngd", sheet)).Text();
  // The wide layout marks each edge with (R) and adds the internal clock column. The narrow one
  // ends the row after the hold time.
  EXPECT_NE(std::string::npos, wide.find("din         |    1.500(R)|   -0.500(R)|clk_g"));
  EXPECT_NE(std::string::npos, narrow.find("din         |       1.500|      -0.500|\n"));
}

TEST(WholeReport, StatisticsFootnotesAreExplainedByTheFooter) {
  const std::string xml = R"(<olReport><olBody><olSum><olErrCnt>0</olErrCnt>
    <olStats><olMinPer>6.25</olMinPer><olFootnote number="2"/><olMaxFreq>160</olMaxFreq>
      <olWarn>WARNING:Timing:77 - statistics are estimated.</olWarn></olStats></olSum></olBody>
    <olFoot><olFootnoteExplanation number="1" text="Not referenced."/>
      <olFootnoteExplanation number="2" text="Includes clock skew."/>
      <olTimestamp>Mon Nov 16 14:02:37 2026</olTimestamp></olFoot></olReport>)";
  // Runs once with statistics shown and once with them hidden; the warning and footnote checks
  // must hold both times.
  for (bool hidden : {false, true}) {
    TestOptions options;
    options.hideStatistics = hidden;
    const std::string text = FormatXml(xml, options).Text();
    const std::string warning = "WARNING:Timing:77 - statistics are estimated.\n";
    // The warning completes first, so it is formatted before the summary, once.
    EXPECT_EQ(0u, text.find(warning));
    EXPECT_EQ(std::string::npos, text.find(warning, 1));
    const std::string statistics =
        "Design statistics:\n   Minimum period:   6.250ns{2}  (Maximum frequency: 160.000MHz)\n";
    // The {2} after the period is the mark that footnote 2 explains in the footer.
    EXPECT_EQ(!hidden, text.find(statistics) != std::string::npos);
    // Hidden statistics write no mark, so nothing is referenced and nothing explained.
    EXPECT_EQ(!hidden,
              text.find("\n------------------------------------Footnotes-----------------------"
                        "------------\n2)  Includes clock skew.\n\nAnalysis completed Mon Nov "
                        "16 14:02:37 2026\n") != std::string::npos);
    // Footnote 1 is never marked, so it is printed in neither case.
    EXPECT_EQ(std::string::npos, text.find("Not referenced."));
  }
}

TEST(WholeReport, TimegroupMembersAreListedAsLinksInPhysicalDesigns) {
  const std::string group =
      "<olTimeGrp><olTimeGrpName>io_regs</olTimeGrpName><olSigList><olSigName>d_in</olSigName>"
      "<olSigName>d_out</olSigName></olSigList><olPinList><olPinName>p1</olPinName></olPinList>"
      "</olTimeGrp>";
  FormatResult result = FormatXml(Report("x.ncd", group));
  const std::string text = result.Text();
  EXPECT_NE(std::string::npos,
            text.find("TimeGroup io_regs:\nSignals:\n d_in   d_out  \nPins:\n p1\n\n"));
  std::vector<std::string> links;
  for (const SinkCall &call : result.sink.Calls(SinkCall::Link))
    links.push_back(call.target + ":" + call.text);
  // Only the design and the signals become links; pin p1 does not.
  EXPECT_EQ((std::vector<std::string>{"design:x.ncd", "net:d_in", "net:d_out"}), links);
}

} // namespace

TEST(WholeReport, OutputDoesNotDependOnHowTheInputIsCutIntoBlocksNorOnThreads) {
  const std::string xml = ReadFile(kExample);
  ASSERT_FALSE(xml.empty());
  using Threading = Xml_NotifyingParser::Threading;
  // Formats the example with the given block size and threading. Every recorded call is written as
  // one line holding all of its fields, so any difference in order or content makes the strings
  // differ.
  const auto calls = [&xml](size_t blockSize, Threading threading) {
    RecordingSink sink;
    const TestOptions options;
    Qv_TransformXml formatter("demo-report.xml", &sink, &options);
    formatter.setThreading(threading);
    EXPECT_TRUE(formatter.FormatMemory(xml.data(), xml.size(), "demo-report.xml", blockSize));
    std::string all;
    for (const SinkCall &call : sink.calls)
      all += std::to_string(call.kind) + "|" + call.text + "|" + call.target + "|" + call.object +
             "|" + std::to_string(call.number) + (call.flag ? "|1\n" : "|0\n");
    return all;
  };
  // The reference run reads the whole input as one block on the calling thread.
  const std::string whole = calls(xml.size(), Threading::SameThread);
  for (Threading threading : {Threading::SameThread, Threading::SeparateThread}) {
    // Sizes 1, 2 and 7 cut tags and texts at many points; 4096 and 65536 cut them far less often.
    for (size_t blockSize : {size_t(1), size_t(2), size_t(7), size_t(4096), size_t(65536)}) {
      // The failure message names the block size and, when it applies, the second thread.
      EXPECT_EQ(whole, calls(blockSize, threading))
          << "blocks of " << blockSize << " bytes"
          << (threading == Threading::SeparateThread ? ", parsed on a second thread" : "");
    }
  }
}
