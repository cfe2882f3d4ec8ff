#include <gtest/gtest.h>

#include "ConstraintTestSupport.h"

namespace {

const std::string kEquals = std::string(80, '=') + "\n";
const std::string kDashes = std::string(80, '-') + "\n";
using Lines = std::vector<std::string>;

std::string Head(const std::string &children) {
  return Report("<olConstHead>" + children + "</olConstHead>");
}

// What the banner writes after its opening rule.
std::string AfterRule(const std::string &text) { return text.substr(text.find(kEquals) + 81); }

// What the banner writes after its "Timing constraint:" line.
std::string AfterName(const std::string &text) {
  const size_t name = text.find("Timing constraint: ");
  return name == std::string::npos ? "(no name)" : text.substr(text.find("\n\n", name) + 2);
}

TEST(ConstraintBanner, FailingConstraintWithHoldChecking) {
  FormatResult result = FormatXml(Head(R"(
    <olConstName>cycle core_clk 8 ns high 50%</olConstName><olItemCnt>1740 path </olItemCnt>
    <olErrCntSetup>2</olErrCntSetup><olErrCntHold olRaceChecked="TRUE">1</olErrCntHold>
    <olMaxOff/><olMinOff>-1.25</olMinOff><olMaxFreq>118.878</olMaxFreq><olMinPer>8.412</olMinPer>)"));
  EXPECT_EQ("\n" + kEquals + "Timing constraint: cycle core_clk 8 ns high 50%\n\n" +
                " 1740 path items analyzed, 3 timing errors detected. (2 setup errors, 1 hold "
                "error)\n"
                " Minimum period is   8.412ns.\n"
                " Maximum frequency is 118.878MHz.\n"
                " Offset is  -1.250ns.\n"
                " There is no minimum offset greater than zero for this constraint.\n" +
                kDashes,
            result.Text());
  EXPECT_EQ((Lines{"Timing Constraints|0|false", "cycle core_clk 8 ns high 50%|1|true"}),
            Calls(result.sink, SinkCall::Subtopic));
}

TEST(ConstraintBanner, CountLineFollowsTheHoldCheck) {
  const std::string on = R"(<olErrCntHold olRaceChecked="TRUE">)";
  const struct {
    std::string children, line;
    bool flagged;
  } cases[] = {
      {"<olItemCnt>1</olItemCnt>" + on + "0</olErrCntHold>",
       "1 item analyzed, 0 timing errors detected. (0 setup errors, 0 hold errors)", false},
      {"<olItemCnt>12 path </olItemCnt><olErrCntSetup>1</olErrCntSetup>" + on + "0</olErrCntHold>",
       "12 path items analyzed, 1 timing error detected. (1 setup error, 0 hold errors)", true},
      {"<olErrCntHold>0</olErrCntHold>", "0 items analyzed, 0 timing errors detected.", false},
      {"<olErrCntHold>2</olErrCntHold>",
       "0 items analyzed, 2 timing errors detected. (0 setup errors, 2 hold errors)", true},
      // Any other statement counts setup errors only, though the subtopic sees every error.
      {R"(<olErrCntSetup>1</olErrCntSetup><olErrCntHold olRaceChecked="true">2</olErrCntHold>)",
       "0 items analyzed, 1 timing error detected.", true},
      {"<olErrCntSetup>2147483647</olErrCntSetup>" + on + "1</olErrCntHold>",
       "0 items analyzed, 2147483648 timing errors detected. (2147483647 setup errors, 1 hold "
       "error)",
       true},
      // Numbers scan like sscanf; the first blank separates the count from its noun.
      {"<olItemCnt> 7</olItemCnt><olErrCntSetup>1.5ns</olErrCntSetup>" + on + "-1</olErrCntHold>",
       "7 7items analyzed, 0 timing errors detected. (1 setup error, -1 hold errors)", false},
      {"<olItemCnt>abc def</olItemCnt><olErrCntSetup>abc</olErrCntSetup>",
       "0 defitems analyzed, 0 timing errors detected.", false},
  };
  for (const auto &c : cases) {
    FormatResult result = FormatXml(Head(c.children));
    EXPECT_EQ(" " + c.line + "\n" + kDashes, AfterName(result.Text())) << c.children;
    EXPECT_EQ("|1|" + std::string(c.flagged ? "true" : "false"),
              Calls(result.sink, SinkCall::Subtopic).back());
  }
}

TEST(ConstraintBanner, EmptyBannerStillOpensItsSubtopic) {
  FormatResult result = FormatXml(Report("<olConstHead/>"));
  EXPECT_EQ("\n" + kEquals + "Timing constraint: \n\n" +
                " 0 items analyzed, 0 timing errors detected.\n" + kDashes,
            result.Text());
  EXPECT_EQ((Lines{"Timing Constraints|0|false", "|1|false"}),
            Calls(result.sink, SinkCall::Subtopic));
}

TEST(ConstraintBanner, VeryLongNameIsWrappedWithoutLoss) {
  const std::string name(5000, 'n');
  // The label breaks at its own blank, then every 133 letters.
  std::string wrapped = "Timing constraint: \n";
  for (size_t line = 0; line < 37; ++line)
    wrapped += std::string(133, 'n') + "\n";
  wrapped += std::string(79, 'n') + "\n\n";
  EXPECT_EQ(wrapped, AfterRule(FormatXml(Head("<olConstName>" + name + "</olConstName>")).Text())
                         .substr(0, wrapped.size()));
}

TEST(WrappedText, BreaksAfterTheLastBlankOrSlashThatFits) {
  const std::string a78(78, 'a');
  const struct {
    std::string text;
    bool wide;
    Lines lines;
  } cases[] = {
      {std::string(80, 'x'), false, {std::string(80, 'x')}},
      {"ab " + a78, false, {"ab \n", a78}},
      {"a\nb " + a78, false, {"a\nb \n", a78}}, // line breaks are ordinary characters
      {" a/" + a78, false, {" a/\n", a78}},     // a blank in the first column does not count
      {a78 + "abc", false, {a78 + "ab\n", "c"}},
      {std::string(133, 'w') + "/ x", true, {std::string(133, 'w') + "\n", "/ x"}},
      {"", true, {}},
  };
  for (const auto &c : cases) {
    RecordingSink sink;
    Qv_TransformXml("wrap.xml", &sink, nullptr).AddWrappedText(StringBase(c.text), c.wide);
    Lines texts;
    for (const SinkCall &call : sink.calls)
      texts.push_back(call.text);
    EXPECT_EQ(c.lines, texts) << c.text;
  }
}

TEST(ConstraintBanner, NamesTheConstraintAndReopensEveryPathGroup) {
  RecordingSink sink;
  ProbeTransform probe(&sink);
  probe.m_firstSetupPaths = probe.m_firstHoldPaths = false;
  probe.m_firstFastestPaths = probe.m_firstSlowestPaths = false;
  // A constraint container is read through its enclosing section, after its banner.
  ASSERT_TRUE(probe.Run(Report(R"(
    <olTIG><olConst><olConstHead><olConstName>a</olConstName></olConstHead></olConst></olTIG>
    <olConstHead><olConstName>span rx_clk 3 ns</olConstName></olConstHead>)")));
  EXPECT_EQ((Lines{"Timing Constraints|0|false", "a|1|false", "span rx_clk 3 ns|1|false"}),
            Calls(sink, SinkCall::Subtopic));
  EXPECT_EQ("span rx_clk 3 ns", probe.m_constraintName);
  EXPECT_TRUE(probe.m_firstSetupPaths && probe.m_firstHoldPaths && probe.m_firstFastestPaths &&
              probe.m_firstSlowestPaths);
  EXPECT_EQ("Timing Constraints|0|false",
            Calls(FormatXml(Report("<olTIG><olConst/></olTIG>")).sink, SinkCall::Subtopic).at(0));
}

TEST(ConstraintCoverage, CountsStandAsWritten) {
  const std::string counts = "<olPathCnt>14,902</olPathCnt><olNetCnt>3 211</olNetCnt>";
  const std::pair<std::string, std::string> cases[] = {
      {counts + "<olConnCnt>9021</olConnCnt><olPct>99.5</olPct>",
       "\nConstraints cover 14,902 paths, 3 211 nets, and 9021 connections (99.5% coverage)\n\n"},
      {counts + "<olPct>50</olPct>", ""},
      {"<olPathCnt/><olNetCnt>2</olNetCnt><olConnCnt>3</olConnCnt>", ""},
  };
  for (const auto &[children, line] : cases) {
    const std::string text =
        FormatXml(Report("<olSum><olConstCov>" + children + "</olConstCov></olSum>")).Text();
    EXPECT_EQ(line, text.substr(text.find("Score: 0\n") + 9)) << children;
  }
}

TEST(UnmetConstraints, CountIsReportedOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"0", "All constraints were met."}, {"1", "1 constraint not met."},
      {"3", "3 constraints not met."},    {" 2 of 9", "2 constraints not met."},
      {"-2", "-2 constraint not met."},   {"abc", "All constraints were met."},
  };
  for (const auto &[count, line] : cases) {
    FormatResult result = FormatXml(Report("<olUnmetConstCnt>" + count + "</olUnmetConstCnt>"));
    EXPECT_EQ("\n\n" + line + "\n", result.Text()) << count;
    EXPECT_EQ(Lines{"Constraint compliance|0|false"}, Calls(result.sink, SinkCall::Subtopic));
  }
  EXPECT_TRUE(FormatXml(Report("<olUnmetConstCnt/><olUnmetConstCnt> </olUnmetConstCnt>"))
                  .sink.calls.empty());
}

} // namespace
