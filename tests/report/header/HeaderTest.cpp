/*
 * Runs headers, client settings and derating blocks through the real formatter and compares the
 * text, index entries, subtopics and links they produce. Header cases also read back, through a
 * later path listing, the advanced and minimum-path switches and the device family that a header
 * leaves for the rest of the report. Once on, those switches stay on.
 */
#include <gtest/gtest.h>

#include "HeaderTestSupport.h"

namespace {

// The 80-dash rule that opens and closes each header here.
const std::string kRule(80, '-');
// The design line of a header without olDesign: the label padded to 26 columns, with nothing after
// it.
const std::string kNoDesign = "Design file:              \n";

// The lines of a header without a design file, from after its design line to its closing rule.
std::string HeaderBody(const std::string &children) {
  // Only a header goes in, so the text runs from the opening rule to the closing rule and its
  // blank line.
  const std::string text = ProbeRun(Report("<olHead>" + children + "</olHead>")).Text();
  // If the design line is missing, npos plus its 27 characters wraps to 26, which is below the
  // line's length, and the next check catches it.
  const size_t begin = text.find(kNoDesign) + kNoDesign.size();
  // The text must also leave room for the closing rule and its two newlines.
  if (begin < kNoDesign.size() || text.size() < begin + kRule.size() + 2)
    return "(no header body in: " + text + ")";
  return text.substr(begin, text.size() - begin - (kRule.size() + 2));
}

TEST(Header, DescriptionBlockAndTheSwitchesItSets) {
  // head is the olHead element, links the expected link calls, and family the device family that
  // later delay type links carry.
  struct Case {
    std::string head, text;
    Strings links;
    bool advanced, minPaths;
    std::string family;
  };
  // Advanced needs olAdvRpt exactly TRUE and minimum paths need olReportMinPaths exactly true; the
  // second case swaps the letter case and adds trailing blanks, so both stay off. Its arch
  // attribute sets the family, although the device name is the same as in the first case. An item
  // limit of 0 reads "0 item" and 5 reads "5 items".
  const Case cases[] = {
      // A physical design. The environment variable comes first in the file but is written after
      // the device and report level: each kind of header part is written as a group.
      {R"(<olHead>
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
  </olHead>)",
       kRule +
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
       {"harbor.ncd|design|harbor.ncd"},
       true,
       true,
       "delvo"},
      // Another design. Without a version the banner names the program; only exact spellings
      // turn the switches on.
      {R"(<olHead>
    <olCopyright>(c) Marrowind</olCopyright><olCmdLine>qvtime top.NCD</olCmdLine>
    <olDesign>top.NCD</olDesign>
    <olDevInfo arch="cindraq"><olDevName>delvob40</olDevName><olSpeedGrade>-2</olSpeedGrade></olDevInfo>
    <olRptInfo olRptLvl="olVerbose" olAdvRpt="true" olReportMinPaths="TRUE">
      <olItemLimit>0</olItemLimit><olUnconst/></olRptInfo>
    <olRptInfo olAdvRpt="TRUE " olReportMinPaths="true "/>
  </olHead>)",
       kRule +
           "\nVarnholt Orlendo, Version unknown\n(c) Marrowind\n\nqvtime top.NCD\n"
           "Design file:              top.NCD\n"
           "Device,speed:             delvob40,-2\n"
           "Report level:             verbose report, limited to 0 item per constraint\n"
           "                          unconstrained path report\n"
           "Report level:             \n" +
           kRule + "\n\n",
       {},
       false,
       false,
       "cindra"},
  };
  for (const Case &c : cases) {
    const ProbeRun run(Report(c.head));
    EXPECT_EQ(c.text, run.Text());
    // Each of these headers makes one index entry, with number and flag 0.
    EXPECT_EQ(Strings{"Timing Report Description|0|0"}, Calls(run.sink, SinkCall::Index));
    EXPECT_EQ(c.links, Calls(run.sink, SinkCall::Link));
    // The switches come from a separate run that formats the same header before a path listing.
    const SwitchesSeen seen = SwitchesAfter(c.head);
    EXPECT_EQ(c.advanced, seen.advanced) << c.head;
    EXPECT_EQ(c.minPaths, seen.minPaths) << c.head;
    EXPECT_EQ(c.family, seen.family);
  }
  // harbor.ncd and top.xdm get a design link, while top.NCD above gets none.
  EXPECT_EQ(Strings{"top.xdm|design|top.xdm"},
            Calls(ProbeRun(Report("<olHead><olDesign>top.xdm</olDesign></olHead>")).sink,
                  SinkCall::Link));
  // A version without the copyright is not written either.
  EXPECT_EQ(kRule + "\n\n" + kNoDesign + kRule + "\n\n",
            ProbeRun(Report("<olHead><olExecVer>QV 3</olExecVer><olCopyright/></olHead>")).Text());
}

// Each string closes the olRptLvl value with its own quote before the children follow.
TEST(Header, ReportLevelLines) {
  const std::string unconstrained = "                          unconstrained path report";
  // An item limit that is not a number drops the limit phrase, and olUnconstLimit without
  // olUnconst writes no unconstrained line.
  const std::pair<std::string, std::string> cases[] = {
      {"olSum'><olItemLimit>1</olItemLimit>", "summary report, limited to 1 item per constraint\n"},
      {"olTerseErr'><olItemLimit>abc</olItemLimit>", "terse error report\n"},
      {"olTimeGrp'><olUnconst/><olUnconstLimit>2</olUnconstLimit>",
       "timegroup report\n" + unconstrained + ", limited to 2 items\n"},
      {"olErr'><olUnconstLimit>4</olUnconstLimit>", "error report\n"},
  };
  for (const auto &[children, expected] : cases)
    EXPECT_EQ("Report level:             " + expected,
              HeaderBody("<olRptInfo olRptLvl='" + children + "</olRptInfo>"));
}

// A later olRptInfo with FALSE and false leaves both switches on.
TEST(Header, ReportSwitchesNeverTurnOff) {
  const SwitchesSeen seen =
      SwitchesAfter("<olHead><olRptInfo olAdvRpt='TRUE' olReportMinPaths='true'/>"
                    "<olRptInfo olAdvRpt='FALSE' olReportMinPaths='false'/></olHead>");
  EXPECT_TRUE(seen.advanced && seen.minPaths);
}

TEST(ClientInfo, OnlyTheProducingProgramGetsAHeadingAndSubtopic) {
  // There are two items, but in both runs below only the first item's value reaches the text.
  const std::string settings = "<olAttrList><olAttrListItem><olValue>Clock uncertainty: on\n"
                               "</olValue></olAttrListItem><olAttrListItem><olValue>ignored"
                               "</olValue></olAttrListItem></olAttrList></olClientInfo>";
  ProbeRun own(Report("<olClientInfo><olClientName>Quorvanelometer</olClientName>" + settings));
  // The heading gets a dashed underline as long as its own 25 characters.
  EXPECT_EQ("Quorvanelometer Settings:\n-------------------------\nClock uncertainty: on\n",
            own.Text());
  // The heading is also the single subtopic call, with number and flag 0.
  EXPECT_EQ(Strings{"Quorvanelometer Settings:|0|0"}, Calls(own.sink, SinkCall::Subtopic));
  ProbeRun other(Report("<olClientInfo><olClientName>Floorplanner</olClientName>" + settings));
  // Another program's settings make a single call, the value text, with no heading or subtopic.
  EXPECT_EQ(1u, other.sink.calls.size());
  EXPECT_EQ("Clock uncertainty: on\n", other.Text());
  // An item with no value writes nothing and makes no call.
  EXPECT_TRUE(ProbeRun(Report("<olClientInfo><olClientName>Quorvanelometer</olClientName>"
                              "<olAttrList><olAttrListItem/></olAttrList></olClientInfo>"))
                  .sink.calls.empty());
}

TEST(Derating, WritesEachParameterThatReads) {
  const std::string heading = "\nDerating parameters\n-------------------\n";
  // 85.4 is written as a whole 85, and 0.95 with three decimals.
  EXPECT_EQ(heading + "Process:    nominal\nTemperature:   85 C\nVoltage:    0.950 V\n\n",
            ProbeRun(Report("<olDerating><olProc>nominal</olProc><olTemp>85.4</olTemp>"
                            "<olVolt>0.95</olVolt></olDerating>"))
                .Text());
  // An empty process and a temperature that does not read as a number drop their lines, while the
  // heading and the closing blank line remain.
  EXPECT_EQ(heading + "Voltage:    1.200 V\n\n",
            ProbeRun(Report("<olDerating><olProc/><olTemp>hot</olTemp><olVolt>1.2</olVolt>"
                            "</olDerating>"))
                .Text());
}

} // namespace
