#include <gtest/gtest.h>

#include <string>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"

namespace {

std::string InNetReport(const std::string &items) {
  return "<olReport><olBody><olNetRpt>" + items + "</olNetRpt></olBody></olReport>";
}

// A formatter as the report header leaves it for a physical design: links enabled.
class LinkedTransform : public Qv_TransformXml {
public:
  LinkedTransform(Qv_DisplayXml *sink, const Qv_FormatOptions *options)
      : Qv_TransformXml("linked.xml", sink, options) {
    m_linksEnabled = true;
  }
};

RecordingSink FormatLinked(const std::string &xml) {
  RecordingSink sink;
  TestOptions options;
  LinkedTransform transform(&sink, &options);
  EXPECT_TRUE(transform.FormatMemory(xml.data(), xml.size(), "linked.xml"));
  return sink;
}

const std::string kMeetingNet = R"(
  <olSlackNet>
    <olNet>net_a</olNet><olSlack>0.766</olSlack><olDel>1.234</olDel>
    <olTimeConst>2.0</olTimeConst><olAbsSlack>0.766</olAbsSlack>
    <olDetNet>
      <olNetDel><olSrc>drv_ff.Q</olSrc><olDest>load_a.D</olDest>
        <olNetDelInfo olAcc="olRouted">1.234</olNetDelInfo></olNetDel>
      <olNetDel><olSrc>drv_ff.Q</olSrc><olDest>load_b.D</olDest>
        <olNetDelInfo olAcc="olEst">0.998</olNetDelInfo></olNetDel>
    </olDetNet>
  </olSlackNet>)";

TEST(NetReports, SlackNetWritesSlackComplianceAndDetailTable) {
  FormatResult result = FormatXml(InNetReport(kMeetingNet));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ("Slack:     0.766ns net_a\n"
            "Report:    1.234ns delay meets   2.000ns timing constraint by 0.766ns\n"
            "From                              To                                 Delay(ns)\n"
            "drv_ff.Q                          load_a.D                              1.234\n"
            "drv_ff.Q                          load_b.D                           e  0.998\n"
            "\n"
            "--------------------------------------------------------------------------------\n",
            result.Text());
  auto entries = result.sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("Slack:   0.766ns net_a", entries[0].text);
  EXPECT_FALSE(entries[0].flag);
  // Without links the name is plain text.
  EXPECT_TRUE(result.sink.Calls(SinkCall::Link).empty());
}

TEST(NetReports, FailingSkewNetWithLinksNamesTheNetAsALink) {
  // The second load has no skew and is left out of the table.
  RecordingSink sink = FormatLinked(InNetReport(R"(
    <olSkewNet>
      <olNet>clk_fanout</olNet><olSlack>-0.250</olSlack><olSkew>0.650</olSkew>
      <olTimeConst>0.400</olTimeConst><olAbsSlack>0.250</olAbsSlack><olNotMet/>
      <olDetSkewNet>
        <olNetSkew><olSrc>bufg_out.O</olSrc><olDest>ff_a.CLK</olDest>
          <olNetDelInfo olAcc="olRouted">0.812</olNetDelInfo><olSkew>0.650</olSkew></olNetSkew>
        <olNetSkew><olSrc>bufg_out.O</olSrc><olDest>ff_b.CLK</olDest>
          <olNetDelInfo olAcc="olApprox">0.162</olNetDelInfo></olNetSkew>
      </olDetSkewNet>
    </olSkewNet>)"));
  EXPECT_EQ("Slack:    -0.250ns clk_fanout\n"
            "Error:     0.650ns skew exceeds   0.400ns timing constraint by 0.250ns\n"
            "From                         To                           Delay(ns)  Skew(ns)\n"
            "bufg_out.O                   ff_a.CLK                         0.812  0.650\n"
            "\n"
            "--------------------------------------------------------------------------------\n",
            sink.Text());
  auto entries = sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("Slack:  -0.250ns clk_fanout", entries[0].text);
  EXPECT_TRUE(entries[0].flag);
  auto links = sink.Calls(SinkCall::Link);
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ("net", links[0].target);
  EXPECT_EQ("clk_fanout", links[0].text);
  EXPECT_EQ("clk_fanout", links[0].object);
}

TEST(NetReports, ConstraintWithoutItsNumbersStopsEarly) {
  // Without olAbsSlack there is no compliance line and no table, and the slack line stays open:
  // the next item continues it.
  FormatResult partial = FormatXml(InNetReport(R"(
    <olSkewNet><olNet>net_s</olNet><olSlack>0.1</olSlack><olSkew>0.2</olSkew>
      <olTimeConst>0.3</olTimeConst>
      <olDetSkewNet><olNetSkew><olSrc>a</olSrc><olDest>b</olDest>
        <olNetDelInfo>0.1</olNetDelInfo><olSkew>0</olSkew></olNetSkew></olDetSkewNet>
    </olSkewNet>
    <olDelNet><olNet>net_d</olNet><olDel>0.3</olDel></olDelNet>)"));
  EXPECT_EQ("Slack:     0.100ns net_sDelay:     0.300ns net_d\n", partial.Text());

  // Without a slack only the index entry is made, empty when the net has no name either.
  FormatResult bare = FormatXml(InNetReport("<olSlackNet><olDel>1</olDel></olSlackNet>"));
  EXPECT_EQ("", bare.Text());
  auto entries = bare.sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("", entries[0].text);
  EXPECT_FALSE(entries[0].flag);
}

TEST(NetReports, DelayNetNeverFailsAndHasNoRuleWithoutDetailTable) {
  FormatResult alone =
      FormatXml(InNetReport("<olDelNet><olNet>net_slow</olNet><olDel>-0.125</olDel></olDelNet>"));
  EXPECT_EQ("Delay:    -0.125ns net_slow\n", alone.Text());
  auto entries = alone.sink.Calls(SinkCall::Index);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("Delay:  -0.125ns net_slow", entries[0].text);
  EXPECT_FALSE(entries[0].flag);
}

// The line of the first detail row of a one-row delay table.
std::string DelayRow(const std::string &row) {
  std::string text =
      FormatXml(InNetReport("<olDelNet><olDetNet>" + row + "</olDetNet></olDelNet>")).Text();
  const size_t header = text.find("Delay(ns)\n");
  if (header == std::string::npos)
    return "";
  const size_t start = header + 10;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(NetReports, DelayMarkerSitsUnderTheDelayHeading) {
  struct Case {
    const char *info;
    char marker;
    const char *delay;
  };
  const Case cases[] = {
      {R"(<olNetDelInfo olAcc="olRouted">0.5</olNetDelInfo>)", ' ', "  0.500"},
      {R"(<olNetDelInfo olAcc="olEst">0.5</olNetDelInfo>)", 'e', "  0.500"},
      {R"(<olNetDelInfo olAcc="olApprox">0.5</olNetDelInfo>)", '~', "  0.500"},
      {R"(<olNetDelInfo olAcc="olGuess">0.5</olNetDelInfo>)", ' ', "  0.500"},
      {R"(<olNetDelInfo>12.25</olNetDelInfo>)", ' ', " 12.250"},
      {R"(<olNetDelInfo olAcc="olEst">n/a</olNetDelInfo>)", 'e', "  0.000"},
      {R"(<olNetDelInfo/>)", ' ', "  0.000"},
  };
  for (const Case &c : cases) {
    const std::string row = DelayRow(
        std::string("<olNetDel><olSrc>s.O</olSrc><olDest>d.I</olDest>") + c.info + "</olNetDel>");
    ASSERT_EQ(77u, row.size()) << c.info;
    EXPECT_EQ(c.marker, row[69]) << c.info;
    EXPECT_EQ(c.delay, row.substr(70)) << c.info;
    EXPECT_EQ("d.I", row.substr(34, 3)) << c.info;
  }
}

TEST(NetReports, LongNamesKeepTheirBeginning) {
  const std::string driver = "u_core/pipeline_stage_07/result_reg_q[3]"; // 40 characters
  EXPECT_EQ("u_core/pipeline_stage_07/result_r sink.D                                1.000",
            DelayRow("<olNetDel><olSrc>" + driver +
                     "</olSrc><olDest>sink.D</olDest><olNetDelInfo>1</olNetDelInfo></olNetDel>"));
  FormatResult skew = FormatXml(InNetReport(
      "<olSkewNet><olNet>n</olNet><olSlack>1</olSlack><olSkew>1</olSkew><olAbsSlack>1</olAbsSlack>"
      "<olTimeConst>2</olTimeConst><olDetSkewNet><olNetSkew><olSrc>" +
      driver +
      "</olSrc><olDest>sink.D</olDest><olNetDelInfo>1</olNetDelInfo><olSkew>0.5</olSkew>"
      "</olNetSkew></olDetSkewNet></olSkewNet>"));
  EXPECT_NE(std::string::npos,
            skew.Text().find("\nu_core/pipeline_stage_07/res sink.D                           "
                             "1.000  0.500\n"));
}

TEST(NetReports, DetailRowsMissingAPieceAreLeftOut) {
  for (const char *row : {"<olNetDel><olDest>d</olDest><olNetDelInfo>1</olNetDelInfo></olNetDel>",
                          "<olNetDel><olSrc>s</olSrc><olDest>d</olDest></olNetDel>",
                          "<olNetDel><olSrc/><olDest>d</olDest><olNetDelInfo>1</olNetDelInfo>"
                          "</olNetDel>"})
    EXPECT_EQ("", DelayRow(row)) << row;
}

} // namespace
