/*
 * Tests the timing-summary section: the error and score line, the constraint-coverage sentence and
 * the design statistics, together with the summary's subtopic entry. Sum wraps its children in
 * olSum inside the report skeleton. Every expected text starts with kSummaryHead.
 */
#include <gtest/gtest.h>

#include "ConstraintTestSupport.h"

namespace {

const std::string kSummaryHead = "\n\nTiming summary:\n---------------\n";

std::string Sum(const std::string &children) { return Report("<olSum>" + children + "</olSum>"); }

TEST(TimingSummary, CoverageComesBeforeTheStatistics) {
  // The score 1235.6 is rounded to 1236, and the coverage counts are copied as written, comma and
  // space included. The statistics come out in a fixed order, so the minimum output time given
  // first comes last. 123456.500 fills its field with no leading blank.
  FormatResult result = FormatXml(Sum(R"(<olErrCnt>3</olErrCnt><olScore>1235.6</olScore>
    <olStats>
      <olMaxFreq>118.878</olMaxFreq><olMinPer>8.412</olMinPer><olMinOutAfterClk>-0.25</olMinOutAfterClk>
      <olMaxCombDel>6.25</olMaxCombDel><olMaxFromToDel>7.5</olMaxFromToDel>
      <olMaxNetDel>2.104</olMaxNetDel><olMaxNetSkew>0.388</olMaxNetSkew>
      <olMaxInAfterClk>1.75</olMaxInAfterClk><olMinInBeforeClk>3.125</olMinInBeforeClk>
      <olMaxOutBeforeClk>123456.5</olMaxOutBeforeClk>
    </olStats>
    <olConstCov><olPathCnt>14,902</olPathCnt><olNetCnt>3 211</olNetCnt>
      <olConnCnt>9021</olConnCnt><olPct>99.5</olPct></olConstCov>)"));
  EXPECT_EQ(
      kSummaryHead + "\nTiming errors: 3  Score: 1236\n" +
          "\nConstraints cover 14,902 paths, 3 211 nets, and 9021 connections (99.5% coverage)\n\n"
          "Design statistics:\n"
          "   Minimum period:   8.412ns (Maximum frequency: 118.878MHz)\n"
          "   Maximum combinational path delay:   6.250ns\n"
          "   Maximum path delay from/to any node:   7.500ns\n"
          "   Maximum net delay:   2.104ns\n"
          "   Maximum net skew:   0.388ns\n"
          "   Maximum input arrival time after clock:   1.750ns\n"
          "   Minimum input required time before clock:   3.125ns\n"
          "   Maximum output delay after clock: 123456.500ns\n"
          "   Minimum output required time after clock:  -0.250ns\n"
          "\n",
      result.Text());
  EXPECT_EQ(Lines{"Timing summary|0|true"}, Calls(result.sink, SinkCall::Subtopic));
}

// The sentence needs path, net and connection counts; one missing or empty drops it entirely. The
// percentage is added only when present. Absent error and score elements read as 0.
TEST(ConstraintCoverage, NeedsAllThreeCountsAndThePercentageIsOptional) {
  const std::pair<std::string, std::string> cases[] = {
      {"<olPathCnt>1</olPathCnt><olNetCnt>2</olNetCnt><olConnCnt>3</olConnCnt>",
       "\nConstraints cover 1 paths, 2 nets, and 3 connections\n\n"},
      {"<olPathCnt>1</olPathCnt><olNetCnt>2</olNetCnt><olPct>50</olPct>", ""},
      {"<olPathCnt/><olNetCnt>2</olNetCnt><olConnCnt>3</olConnCnt>", ""}};
  for (const auto &[counts, line] : cases)
    EXPECT_EQ(kSummaryHead + "\nTiming errors: 0  Score: 0\n" + line,
              FormatXml(Sum("<olConstCov>" + counts + "</olConstCov>")).Text());
}

// A value that does not scan, such as "fast" or an empty element, gives no line. With no lines
// left, a single notice replaces them and no blank line follows.
TEST(DesignStatistics, LinesOnlyForValuesThatScan) {
  const std::pair<std::string, std::string> cases[] = {
      // The frequency belongs to the period's line: alone it is not reported.
      {"<olMaxFreq>100</olMaxFreq><olMaxNetDel/>", "No global statistics to report.\n"},
      {"<olMinPer>10</olMinPer><olMaxFreq>fast</olMaxFreq><olMaxNetSkew>0.5</olMaxNetSkew>",
       "   Minimum period:  10.000ns\n   Maximum net skew:   0.500ns\n\n"},
  };
  for (const auto &[values, lines] : cases) {
    const std::string text = FormatXml(Sum("<olStats>" + values + "</olStats>")).Text();
    // Nine is the length of "Score: 0\n", so the comparison starts right after the score line.
    EXPECT_EQ("Design statistics:\n" + lines, text.substr(text.find("Score: 0\n") + 9)) << values;
  }
}

// Each olStats block asks the options once, which makes two questions here. The answer hides both
// blocks, leaving no statistics text.
TEST(DesignStatistics, HiddenStatisticsAreAskedForEachTime) {
  TestOptions options;
  options.hideStatistics = true;
  FormatResult result = FormatXml(Sum("<olStats><olMinPer>10</olMinPer></olStats>"
                                      "<olStats><olMaxNetDel>1</olMaxNetDel></olStats>"),
                                  options);
  EXPECT_EQ(kSummaryHead + "\nTiming errors: 0  Score: 0\n", result.Text());
  EXPECT_EQ(2, options.statisticsQuestions);
  EXPECT_EQ(Lines{"Timing summary|0|false"}, Calls(result.sink, SinkCall::Subtopic));
}

} // namespace
