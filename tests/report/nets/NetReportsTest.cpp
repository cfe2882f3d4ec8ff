/*
 * Formats slack, skew and delay net items and checks the headline and compliance lines, the
 * From/To detail tables, the index entries and the net links. A detail table ends with kRule. An
 * item that lacks the numbers a line needs stops before that line.
 */
#include <gtest/gtest.h>

#include <string>

#include "RecordingSink.h"

namespace {

// Newline, 80-dash rule, newline: this follows a net's detail table.
const std::string kRule = "\n" + std::string(80, '-') + "\n";

std::string InNetReport(const std::string &items) {
  return "<olReport><olBody><olNetRpt>" + items + "</olNetRpt></olBody></olReport>";
}

// Index entries as "text|flag" and links as "text|target|object", one a line.
std::string Calls(const RecordingSink &sink, SinkCall::Kind kind) {
  // Each call becomes one line, and an index entry's flag prints as 0 or 1.
  std::string calls;
  for (const SinkCall &c : sink.Calls(kind))
    calls += c.text + "|" +
             (kind == SinkCall::Link ? c.target + "|" + c.object : std::to_string(c.flag)) + "\n";
  return calls;
}

TEST(NetReports, SlackNetWritesSlackComplianceAndDetailTable) {
  FormatResult result = FormatXml(InNetReport(R"(
    <olSlackNet>
      <olNet>net_a</olNet><olSlack>0.766</olSlack><olDel>1.234</olDel>
      <olTimeConst>2.0</olTimeConst><olAbsSlack>0.766</olAbsSlack>
      <olDetNet>
        <olNetDel><olSrc>drv_ff.Q</olSrc><olDest>load_a.D</olDest>
          <olNetDelInfo olAcc="olRouted">1.234</olNetDelInfo></olNetDel>
        <olNetDel><olSrc>drv_ff.Q</olSrc><olDest>load_b.D</olDest>
          <olNetDelInfo olAcc="olEst">0.998</olNetDelInfo></olNetDel>
      </olDetNet>
    </olSlackNet>)"));
  // A met constraint reads Report and meets. Sources and destinations fill 34 and 35 columns, and
  // each delay has one accuracy mark column: e for olEst, blank for olRouted.
  EXPECT_EQ("Slack:     0.766ns net_a\n"
            "Report:    1.234ns delay meets   2.000ns timing constraint by 0.766ns\n"
            "From                              To                                 Delay(ns)\n"
            "drv_ff.Q                          load_a.D                              1.234\n"
            "drv_ff.Q                          load_b.D                           e  0.998\n" +
                kRule,
            result.Text());
  // The index text spaces the slack differently from the written line; the flag is 0 because the
  // constraint is met.
  EXPECT_EQ("Slack:   0.766ns net_a|0\n", Calls(result.sink, SinkCall::Index));
  // Without the links switch, no link is made.
  EXPECT_EQ("", Calls(result.sink, SinkCall::Link));
}

TEST(NetReports, FailingSkewNetWithLinksNamesTheNetAsALink) {
  // The second load has no skew and is left out of the table; the driver keeps its first 28.
  const std::string xml = InNetReport(R"(
    <olSkewNet>
      <olNet>clk_fanout</olNet><olSlack>-0.250</olSlack><olSkew>0.650</olSkew>
      <olTimeConst>0.400</olTimeConst><olAbsSlack>0.250</olAbsSlack><olNotMet/>
      <olDetSkewNet>
        <olNetSkew><olSrc>clk_gen/u_bufg_primary_global_out.O</olSrc><olDest>ff_a.CLK</olDest>
          <olNetDelInfo olAcc="olApprox">0.812</olNetDelInfo><olSkew>0.650</olSkew></olNetSkew>
        <olNetSkew><olSrc>bufg_out.O</olSrc><olDest>ff_b.CLK</olDest>
          <olNetDelInfo>0.162</olNetDelInfo></olNetSkew>
      </olDetSkewNet>
    </olSkewNet>)");
  // With links on, the net's name becomes a link to the net.
  ReportSwitches links;
  links.links = true;
  const FormatResult result = FormatWithSwitches(xml, links);
  ASSERT_TRUE(result.ok);
  const RecordingSink &sink = result.sink;
  // A failing item reads Error and exceeds, with the margin taken from olAbsSlack. The skew table
  // has narrower source and destination columns plus a skew column, and olApprox marks its delay
  // with ~.
  EXPECT_EQ("Slack:    -0.250ns clk_fanout\n"
            "Error:     0.650ns skew exceeds   0.400ns timing constraint by 0.250ns\n"
            "From                         To                           Delay(ns)  Skew(ns)\n"
            "clk_gen/u_bufg_primary_globa ff_a.CLK                      ~  0.812  0.650\n" +
                kRule,
            sink.Text());
  // olNotMet sets the index flag to 1.
  EXPECT_EQ("Slack:  -0.250ns clk_fanout|1\n", Calls(sink, SinkCall::Index));
  // Only the net name is linked; the table's pins are not.
  EXPECT_EQ("clk_fanout|net|clk_fanout\n", Calls(sink, SinkCall::Link));
}

TEST(NetReports, ConstraintWithoutItsNumbersStopsEarly) {
  // Without olAbsSlack there is no compliance line and no table, and the slack line stays open:
  // the next item continues it. A delay net never fails, however negative its delay.
  FormatResult partial = FormatXml(InNetReport(R"(
    <olSkewNet><olNet>net_s</olNet><olSlack>0.1</olSlack><olSkew>0.2</olSkew>
      <olTimeConst>0.3</olTimeConst>
      <olDetSkewNet><olNetSkew><olSrc>a</olSrc><olDest>b</olDest>
        <olNetDelInfo>0.1</olNetDelInfo><olSkew>0</olSkew></olNetSkew></olDetSkewNet>
    </olSkewNet>
    <olDelNet><olNet>net_d</olNet><olDel>-0.3</olDel></olDelNet>)"));
  // net_s's slack line has no newline, so net_d's delay line runs on from it.
  EXPECT_EQ("Slack:     0.100ns net_sDelay:    -0.300ns net_d\n", partial.Text());
  EXPECT_EQ("Slack:   0.100ns net_s|0\nDelay:  -0.300ns net_d|0\n",
            Calls(partial.sink, SinkCall::Index));

  // Without a slack only the index entry is made, empty when the net has no name either.
  FormatResult bare = FormatXml(InNetReport("<olSlackNet><olDel>1</olDel></olSlackNet>"));
  EXPECT_EQ("", bare.Text());
  // The entry's text is empty and its flag is 0.
  EXPECT_EQ("|0\n", Calls(bare.sink, SinkCall::Index));
}

// The line of the first detail row of a one-row delay table, "" when there is none.
std::string DelayRow(const std::string &row) {
  std::string text =
      FormatXml(InNetReport("<olDelNet><olDetNet>" + row + "</olDetNet></olDelNet>")).Text();
  // "Delay(ns)" plus its newline is 10 characters; if it is absent, npos + 10 wraps to 9, which
  // the next line turns into an empty result.
  const size_t start = text.find("Delay(ns)\n") + 10;
  // With no row, the table's closing newline follows the heading at once, so the returned line is
  // empty.
  return start < 10 ? "" : text.substr(start, text.find('\n', start) - start);
}

TEST(NetReports, DelayMarkerSitsUnderTheDelayHeading) {
  // s.O is padded to 34 columns and d.I to 35; the accuracy mark and a 7-wide delay follow.
  const std::string row = "s.O" + std::string(31, ' ') + "d.I" + std::string(32, ' ');
  // An unknown accuracy leaves the mark column blank, and a delay that does not read as a number
  // prints as 0.000.
  const std::pair<std::string, std::string> cases[] = {
      {R"(olAcc="olEst">0.5)", "e  0.500"},
      {R"(olAcc="olApprox">12.25)", "~ 12.250"},
      {R"(olAcc="olGuess">0.5)", "   0.500"},
      {R"(olAcc="olEst">n/a)", "e  0.000"},
  };
  for (const auto &[info, delay] : cases)
    EXPECT_EQ(row + delay, DelayRow("<olNetDel><olSrc>s.O</olSrc><olDest>d.I</olDest>"
                                    "<olNetDelInfo " +
                                    info + "</olNetDelInfo></olNetDel>"))
        << info;
}

TEST(NetReports, DetailRowsKeepTheFirst33CharactersAndNeedEveryPiece) {
  // Source and destination are each cut to 33 characters, and the delay still keeps its blank mark
  // column.
  EXPECT_EQ("u_core/pipeline_stage_07/result_r u_mem/bank_3/write_enable_sync_q[     1.000",
            DelayRow("<olNetDel><olSrc>u_core/pipeline_stage_07/result_reg_q[3]</olSrc><olDest>"
                     "u_mem/bank_3/write_enable_sync_q[12].D</olDest><olNetDelInfo>1</olNetDelInfo>"
                     "</olNetDel>"));
  // A row missing its source, destination or delay writes no line.
  for (const char *row : {"<olNetDel><olDest>d</olDest><olNetDelInfo>1</olNetDelInfo></olNetDel>",
                          "<olNetDel><olSrc>s</olSrc><olNetDelInfo>1</olNetDelInfo></olNetDel>",
                          "<olNetDel><olSrc>s</olSrc><olDest>d</olDest></olNetDel>"})
    EXPECT_EQ("", DelayRow(row)) << row;
}

} // namespace
