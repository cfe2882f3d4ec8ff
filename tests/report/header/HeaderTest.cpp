#include <gtest/gtest.h>

#include <string>

#include "HeaderProbe.h"

namespace {

const std::string kRule(80, '-');

std::string Report(const std::string &sections) { return "<olReport>" + sections + "</olReport>"; }

// The lines a header writes between its design file line and its closing rule.
std::string HeaderBody(const std::string &children) {
  ProbeRun run(Report("<olHead>" + children + "</olHead>"));
  const std::string text = run.Text();
  const std::string start = "Design file:              \n";
  const size_t found = text.find(start);
  if (found == std::string::npos || text.size() < found + start.size() + kRule.size() + 2)
    return "(no header body in: " + text + ")";
  const size_t begin = found + start.size();
  return text.substr(begin, text.size() - begin - (kRule.size() + 2));
}

TEST(Header, FullDescriptionBlockOfAPhysicalDesign) {
  // The environment variable comes first in the file but is written after the device and
  // report level: each kind of header part is written as a group.
  ProbeRun run(Report(R"(<olHead>
    <olExecVer>Quorvanelometer (Release 7.1 - build 0042)</olExecVer>
    <olCopyright>Copyright (c) 2026 Marrowind Circuits.</olCopyright>
    <olCmdLine>qvtime -e 5 -u 2 harbor.ncd harbor.pcf</olCmdLine>
    <olDesign>harbor.ncd</olDesign>
    <olPCF>harbor.pcf</olPCF>
    <olEnvGroup><olEnvVar name="QV_USE_ESTIMATES" description="Route delays are estimated"/></olEnvGroup>
    <olDevInfo><olDevName>delvob40</olDevName><olSpeedGrade>-1</olSpeedGrade>
      <olSpeedVer>ADVANCE 0.91</olSpeedVer></olDevInfo>
    <olRptInfo olRptLvl="olErr" olAdvRpt="TRUE" olReportMinPaths="true">
      <olItemLimit>5</olItemLimit><olUnconst/><olUnconstLimit>1</olUnconstLimit></olRptInfo>
    <olEnvVar name="QV_HOLD_CHECKS_ACROSS_CLKS" description="Hold checks cross domains"/>
  </olHead>)"));

  ASSERT_TRUE(run.ok);
  EXPECT_EQ(kRule +
                "\n"
                "Quorvanelometer (Release 7.1 - build 0042)\n"
                "Copyright (c) 2026 Marrowind Circuits.\n"
                "\n"
                "qvtime -e 5 -u 2 harbor.ncd harbor.pcf\n"
                "Design file:              harbor.ncd\n"
                "Physical constraint file: harbor.pcf\n"
                "Device,speed:             delvob40,-1 (ADVANCE 0.91)\n"
                "Report level:             error report, limited to 5 items per constraint\n"
                "                          unconstrained path report, limited to 1 item\n"
                "\n"
                "Environment Variable      Effect \n"
                "--------------------      ------ \n"
                "QV_USE_ESTIMATES          Route delays are estimated\n"
                "QV_HOLD_CHECKS_ACROSS_CLKSHold checks cross domains\n" +
                kRule + "\n\n",
            run.Text());

  const std::vector<SinkCall> index = run.sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, index.size());
  EXPECT_EQ("Timing Report Description", index[0].text);
  EXPECT_FALSE(index[0].flag);
  EXPECT_EQ(SinkCall::Index, run.sink.calls.front().kind);
  const std::vector<SinkCall> links = run.sink.Calls(SinkCall::Link);
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ("design", links[0].target);
  EXPECT_EQ("harbor.ncd", links[0].object);

  EXPECT_TRUE(run.probe.linksEnabled());
  EXPECT_TRUE(run.probe.advancedReport());
  EXPECT_TRUE(run.probe.reportMinPaths());
  EXPECT_EQ("delvo", run.probe.architecture());
}

TEST(Header, AnEmptyHeaderKeepsOnlyTheLinesAlwaysWritten) {
  ProbeRun run(Report("<olHead/>"));
  EXPECT_EQ(kRule + "\n\nDesign file:              \n" + kRule + "\n\n", run.Text());
  EXPECT_FALSE(run.probe.linksEnabled());
}

TEST(Header, BannerNeedsTheCopyright) {
  struct Case {
    std::string children, expected;
  } cases[] = {
      {"<olExecVer>QV 3</olExecVer><olCopyright>(c) Marrowind</olCopyright>",
       "QV 3\n(c) Marrowind\n\n"},
      {"<olCopyright>(c) Marrowind</olCopyright>",
       "Varnholt Orlendo, Version unknown\n(c) Marrowind\n\n"},
      {"<olExecVer>QV 3</olExecVer><olCopyright/>", "\n"},
      {"<olCmdLine>qvtime top.ncd</olCmdLine>", "\nqvtime top.ncd\n"},
  };
  for (const Case &c : cases) {
    ProbeRun run(Report("<olHead>" + c.children + "</olHead>"));
    const std::string opening = kRule + "\n" + c.expected + "Design file:              \n";
    EXPECT_EQ(opening, run.Text().substr(0, opening.size())) << c.children;
  }
}

TEST(Header, OnlyPhysicalDesignFilesTurnLinksOn) {
  struct Case {
    const char *design;
    bool links;
  } cases[] = {{"top.ncd", true},
               {"top.xdm", true},
               {"top.ncd.old", true},
               {"top.NCD", false},
               {"top.ngd", false}};
  for (const Case &c : cases) {
    ProbeRun run(Report(std::string("<olHead><olDesign>") + c.design + "</olDesign></olHead>"));
    EXPECT_EQ(c.links, run.probe.linksEnabled()) << c.design;
    EXPECT_EQ(c.links ? 1u : 0u, run.sink.Calls(SinkCall::Link).size()) << c.design;
    EXPECT_NE(std::string::npos,
              run.Text().find(std::string("file:              ") + c.design + "\n"));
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
      {"<olRptInfo olRptLvl='olVerbose'><olItemLimit>0</olItemLimit></olRptInfo>",
       level + "verbose report, limited to 0 item per constraint\n"},
      {"<olRptInfo olRptLvl='olTerseErr'><olItemLimit>abc</olItemLimit></olRptInfo>",
       level + "terse error report\n"},
      {"<olRptInfo olRptLvl='olTimeGrp'><olItemLimit>1.5ns</olItemLimit></olRptInfo>",
       level + "timegroup report, limited to 1 item per constraint\n"},
      {"<olRptInfo olRptLvl='OLSUM'><olItemLimit> 7</olItemLimit></olRptInfo>",
       level + ", limited to 7 items per constraint\n"},
      {"<olRptInfo><olItemLimit>-3</olItemLimit></olRptInfo>",
       level + ", limited to -3 item per constraint\n"},
      {"<olRptInfo><olItemLimit/><olUnconst/><olUnconstLimit>2</olUnconstLimit></olRptInfo>",
       level + "\n" + unconstrained + ", limited to 2 items\n"},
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

  ProbeRun setThenCleared(Report("<olHead><olRptInfo olAdvRpt='TRUE' olReportMinPaths='true'/>"
                                 "</olHead><olHead><olRptInfo olAdvRpt='FALSE' "
                                 "olReportMinPaths='false'/></olHead>"));
  EXPECT_TRUE(setThenCleared.probe.advancedReport());
  EXPECT_TRUE(setThenCleared.probe.reportMinPaths());
}

TEST(Header, ArchitectureComesFromTheAttributeOrTheDeviceName) {
  struct Case {
    std::string devInfo, architecture, line;
  } cases[] = {
      {"<olDevInfo arch='cindraq'><olDevName>fenwy9</olDevName></olDevInfo>", "cindra", "fenwy9,"},
      {"<olDevInfo><olDevName>eskarb120</olDevName><olSpeedGrade>-2</olSpeedGrade></olDevInfo>",
       "eskar", "eskarb120,-2"},
      {"<olDevInfo arch=''><olDevName>borele3</olDevName></olDevInfo>", "borel", "borele3,"},
      {"<olDevInfo arch='Aurex'><olDevName>aurex2</olDevName></olDevInfo>", "", "aurex2,"},
      {"<olDevInfo><olDevName>XQ7</olDevName><olSpeedVer/></olDevInfo>", "", "XQ7,"},
      {"<olDevInfo/>", "", ","},
  };
  for (const Case &c : cases) {
    ProbeRun run(Report("<olHead>" + c.devInfo + "</olHead>"));
    EXPECT_EQ(c.architecture, run.probe.architecture()) << c.devInfo;
    EXPECT_EQ("Device,speed:             " + c.line + "\n", HeaderBody(c.devInfo)) << c.devInfo;
  }
}

TEST(Header, VeryLongNamesAreWrittenWhole) {
  const std::string device(5000, 'q'), variable(4000, 'V');
  EXPECT_EQ("Device,speed:             " + device + ",-3\n",
            HeaderBody("<olDevInfo><olDevName>" + device +
                       "</olDevName><olSpeedGrade>-3</olSpeedGrade></olDevInfo>"));
  EXPECT_EQ("\nEnvironment Variable      Effect \n--------------------      ------ \n" + variable +
                "\n",
            HeaderBody("<olEnvVar name='" + variable + "'/>"));
}

TEST(ClientInfo, OnlyTheProducingProgramGetsAHeadingAndSubtopic) {
  const std::string settings = "<olAttrList><olAttrListItem><olValue>Clock uncertainty: on\n"
                               "Hold checks: on\n</olValue></olAttrListItem>"
                               "<olAttrListItem><olValue>ignored</olValue></olAttrListItem>"
                               "</olAttrList>";
  ProbeRun own(Report("<olClientInfo><olClientName>Quorvanelometer</olClientName>" + settings +
                      "</olClientInfo>"));
  EXPECT_EQ("Quorvanelometer Settings:\n-------------------------\n"
            "Clock uncertainty: on\nHold checks: on\n",
            own.Text());
  const std::vector<SinkCall> subtopics = own.sink.Calls(SinkCall::Subtopic);
  ASSERT_EQ(1u, subtopics.size());
  EXPECT_EQ("Quorvanelometer Settings:", subtopics[0].text);
  EXPECT_EQ(0, subtopics[0].number);
  EXPECT_FALSE(subtopics[0].flag);

  ProbeRun other(Report("<olClientInfo><olClientName>Floorplanner</olClientName>" + settings +
                        "</olClientInfo>"));
  EXPECT_EQ("Clock uncertainty: on\nHold checks: on\n", other.Text());
  EXPECT_TRUE(other.sink.Calls(SinkCall::Subtopic).empty());

  ProbeRun noValue(Report("<olClientInfo><olClientName>Quorvanelometer</olClientName>"
                          "<olAttrList><olAttrListItem><olName>x</olName></olAttrListItem>"
                          "</olAttrList></olClientInfo>"));
  EXPECT_TRUE(noValue.sink.calls.empty());
}

TEST(Derating, WritesEachParameterThatReads) {
  EXPECT_EQ("\nDerating parameters\n-------------------\n"
            "Process:    nominal\nTemperature:   85 C\nVoltage:    0.950 V\n\n",
            ProbeRun(Report("<olDerating><olProc>nominal</olProc><olTemp>85.4</olTemp>"
                            "<olVolt>0.95</olVolt></olDerating>"))
                .Text());
  EXPECT_EQ("\nDerating parameters\n-------------------\nVoltage:    1.200 V\n\n",
            ProbeRun(Report("<olDerating><olProc/><olTemp>hot</olTemp><olVolt> 1.2V</olVolt>"
                            "</olDerating>"))
                .Text());
}

} // namespace
