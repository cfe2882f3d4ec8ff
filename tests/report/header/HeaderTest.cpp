#include <gtest/gtest.h>

#include <string>

#include "HeaderProbe.h"

namespace {

const std::string kRule(80, '-');
const std::string kNoDesign = "Design file:              \n";

// The lines of a header without a design file, from after its design line to its closing rule.
std::string HeaderBody(const std::string &children) {
  const std::string text = ProbeRun(Report("<olHead>" + children + "</olHead>")).Text();
  const size_t begin = text.find(kNoDesign) + kNoDesign.size();
  if (begin < kNoDesign.size() || text.size() < begin + kRule.size() + 2)
    return "(no header body in: " + text + ")";
  return text.substr(begin, text.size() - begin - (kRule.size() + 2));
}

TEST(Header, FullDescriptionBlockOfAPhysicalDesign) {
  // The environment variable comes first in the file but is written after the device and
  // report level: each kind of header part is written as a group.
  ProbeRun run(Report(R"(<olHead>
    <olExecVer>Quorvanelometer (Release 7.1 - build 0042)</olExecVer>
    <olCopyright>Copyright (c) 2026 Marrowind Circuits.</olCopyright>
    <olCmdLine>qvtime -e 5 -u 2 harbor.ncd harbor.pcf</olCmdLine>
    <olDesign>harbor.ncd</olDesign><olPCF>harbor.pcf</olPCF>
    <olEnvGroup><olEnvVar name="QV_USE_ESTIMATES" description="Route delays are estimated"/></olEnvGroup>
    <olDevInfo><olDevName>delvob40</olDevName><olSpeedGrade>-1</olSpeedGrade>
      <olSpeedVer>ADVANCE 0.91</olSpeedVer></olDevInfo>
    <olRptInfo olRptLvl="olErr" olAdvRpt="TRUE" olReportMinPaths="true">
      <olItemLimit>5</olItemLimit><olUnconst/><olUnconstLimit>1</olUnconstLimit></olRptInfo>
    <olEnvVar name="QV_HOLD_CHECKS_ACROSS_CLKS" description="Hold checks cross domains"/>
  </olHead>)"));
  EXPECT_EQ(kRule +
                "\nQuorvanelometer (Release 7.1 - build 0042)\n"
                "Copyright (c) 2026 Marrowind Circuits.\n\n"
                "qvtime -e 5 -u 2 harbor.ncd harbor.pcf\n"
                "Design file:              harbor.ncd\n"
                "Physical constraint file: harbor.pcf\n"
                "Device,speed:             delvob40,-1 (ADVANCE 0.91)\n"
                "Report level:             error report, limited to 5 items per constraint\n"
                "                          unconstrained path report, limited to 1 item\n\n"
                "Environment Variable      Effect \n"
                "--------------------      ------ \n"
                "QV_USE_ESTIMATES          Route delays are estimated\n"
                "QV_HOLD_CHECKS_ACROSS_CLKSHold checks cross domains\n" +
                kRule + "\n\n",
            run.Text());
  const SinkCall &index = run.sink.calls.front();
  EXPECT_EQ(SinkCall::Index, index.kind);
  EXPECT_EQ("Timing Report Description", index.text);
  EXPECT_FALSE(index.flag);
  const std::vector<SinkCall> links = run.sink.Calls(SinkCall::Link);
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ("design", links[0].target);
  EXPECT_EQ("harbor.ncd", links[0].object);
  EXPECT_TRUE(run.probe.advancedReport());
  EXPECT_TRUE(run.probe.reportMinPaths());
  EXPECT_EQ("delvo", run.probe.architecture());
}

TEST(Header, BannerNeedsTheCopyright) {
  struct Case {
    std::string children, expected;
  } cases[] = {
      {"<olCopyright>(c) Marrowind</olCopyright>",
       "Varnholt Orlendo, Version unknown\n(c) Marrowind\n\n"},
      {"<olExecVer>QV 3</olExecVer><olCopyright/>", "\n"},
      {"<olCmdLine>qvtime top.ngd</olCmdLine>", "\nqvtime top.ngd\n"},
      {"", "\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(kRule + "\n" + c.expected + kNoDesign + kRule + "\n\n",
              ProbeRun(Report("<olHead>" + c.children + "</olHead>")).Text());
}

TEST(Header, OnlyPhysicalDesignFilesTurnLinksOn) {
  for (const char *design : {"top.ncd", "top.xdm", "top.NCD", "top.ngd"}) {
    ProbeRun run(Report(std::string("<olHead><olDesign>") + design + "</olDesign></olHead>"));
    const bool physical = design[5] == 'c' || design[5] == 'd';
    EXPECT_EQ(physical, run.probe.linksEnabled()) << design;
    EXPECT_EQ(physical ? 1u : 0u, run.sink.Calls(SinkCall::Link).size()) << design;
    EXPECT_NE(std::string::npos, run.Text().find(std::string("       ") + design + "\n"));
  }
}

TEST(Header, ReportLevelLines) {
  const std::string level = "Report level:             ";
  const std::string unconstrained = "                          unconstrained path report";
  struct Case {
    std::string children, expected;
  } cases[] = {
      {"<olRptInfo olRptLvl='olSum'><olItemLimit>1</olItemLimit></olRptInfo>",
       level + "summary report, limited to 1 item per constraint\n"},
      {"<olRptInfo olRptLvl='olTerseErr'><olItemLimit>abc</olItemLimit></olRptInfo>",
       level + "terse error report\n"},
      {"<olRptInfo olRptLvl='olTimeGrp'><olItemLimit>1.5ns</olItemLimit></olRptInfo>",
       level + "timegroup report, limited to 1 item per constraint\n"},
      {"<olRptInfo olRptLvl='OLSUM'><olItemLimit> 7</olItemLimit></olRptInfo>",
       level + ", limited to 7 items per constraint\n"},
      {"<olRptInfo><olItemLimit>-3</olItemLimit><olUnconst/><olUnconstLimit>2</olUnconstLimit>"
       "</olRptInfo>",
       level + ", limited to -3 item per constraint\n" + unconstrained + ", limited to 2 items\n"},
      {"<olRptInfo><olUnconst/><olUnconstLimit>many</olUnconstLimit></olRptInfo>",
       level + "\n" + unconstrained + "\n"},
      {"<olRptInfo><olUnconstLimit>4</olUnconstLimit></olRptInfo>", level + "\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.expected, HeaderBody(c.children)) << c.children;
}

TEST(Header, ReportSwitchesNeedTheirExactSpellingAndNeverTurnOff) {
  ProbeRun wrongCase(Report("<olHead><olRptInfo olAdvRpt='true' olReportMinPaths='TRUE'/>"
                            "<olRptInfo olAdvRpt='TRUE ' olReportMinPaths='true '/></olHead>"));
  EXPECT_FALSE(wrongCase.probe.advancedReport());
  EXPECT_FALSE(wrongCase.probe.reportMinPaths());
  ProbeRun setThenCleared(
      Report("<olHead><olRptInfo olAdvRpt='TRUE' olReportMinPaths='true'/>"
             "<olRptInfo olAdvRpt='FALSE' olReportMinPaths='false'/></olHead>"));
  EXPECT_TRUE(setThenCleared.probe.advancedReport());
  EXPECT_TRUE(setThenCleared.probe.reportMinPaths());
}

TEST(Header, ArchitectureComesFromTheAttributeOrTheDeviceName) {
  struct Case {
    std::string devInfo, architecture, line;
  } cases[] = {
      {"<olDevInfo arch='cindraq'><olDevName>fenwy9</olDevName></olDevInfo>", "cindra", "fenwy9,"},
      {"<olDevInfo arch=''><olDevName>eskarb120</olDevName><olSpeedGrade>-2</olSpeedGrade>"
       "</olDevInfo>",
       "eskar", "eskarb120,-2"},
      {"<olDevInfo arch='Aurex'><olSpeedVer/></olDevInfo>", "", ","},
  };
  for (const Case &c : cases) {
    ProbeRun run(Report("<olHead>" + c.devInfo + "</olHead>"));
    EXPECT_EQ(c.architecture, run.probe.architecture()) << c.devInfo;
    EXPECT_EQ("Device,speed:             " + c.line + "\n", HeaderBody(c.devInfo));
  }
}

TEST(ClientInfo, OnlyTheProducingProgramGetsAHeadingAndSubtopic) {
  const std::string settings = "<olAttrList><olAttrListItem><olValue>Clock uncertainty: on\n"
                               "</olValue></olAttrListItem><olAttrListItem><olValue>ignored"
                               "</olValue></olAttrListItem></olAttrList></olClientInfo>";
  ProbeRun own(Report("<olClientInfo><olClientName>Quorvanelometer</olClientName>" + settings));
  EXPECT_EQ("Quorvanelometer Settings:\n-------------------------\nClock uncertainty: on\n",
            own.Text());
  const std::vector<SinkCall> subtopics = own.sink.Calls(SinkCall::Subtopic);
  ASSERT_EQ(1u, subtopics.size());
  EXPECT_EQ("Quorvanelometer Settings:", subtopics[0].text);
  EXPECT_EQ(0, subtopics[0].number);
  EXPECT_FALSE(subtopics[0].flag);

  ProbeRun other(Report("<olClientInfo><olClientName>Floorplanner</olClientName>" + settings));
  EXPECT_EQ(1u, other.sink.calls.size());
  EXPECT_EQ("Clock uncertainty: on\n", other.Text());
  EXPECT_TRUE(ProbeRun(Report("<olClientInfo><olClientName>Quorvanelometer</olClientName>"
                              "<olAttrList><olAttrListItem/></olAttrList></olClientInfo>"))
                  .sink.calls.empty());
}

TEST(Derating, WritesEachParameterThatReads) {
  const std::string heading = "\nDerating parameters\n-------------------\n";
  EXPECT_EQ(heading + "Process:    nominal\nTemperature:   85 C\nVoltage:    0.950 V\n\n",
            ProbeRun(Report("<olDerating><olProc>nominal</olProc><olTemp>85.4</olTemp>"
                            "<olVolt>0.95</olVolt></olDerating>"))
                .Text());
  EXPECT_EQ(heading + "Voltage:    1.200 V\n\n",
            ProbeRun(Report("<olDerating><olProc/><olTemp>hot</olTemp><olVolt> 1.2V</olVolt>"
                            "</olDerating>"))
                .Text());
}

} // namespace
