/*
 * Tests how the formatter renders a constraint heading and the unmet-constraint count, checking
 * both the text FormatXml produces and the subtopic calls the sink records. Head and Report wrap
 * fragments in the olReport/olBody skeleton that FormatXml expects. Calls flattens subtopic calls
 * into "text|level|flag" strings, so whole lists compare at once.
 */
#include <gtest/gtest.h>

#include "ConstraintTestSupport.h"

namespace {

// The equals rule opens a constraint banner; the dash rule closes its count block.
const std::string kEquals = std::string(80, '=') + "\n";
const std::string kDashes = std::string(80, '-') + "\n";

std::string Head(const std::string &children) {
  return Report("<olConstHead>" + children + "</olConstHead>");
}

// Values take seven characters with three decimals, so 8.412 prints as "  8.412". The hold check
// counts only when olRaceChecked is exactly "TRUE". In the last case the total 2147483648 is past
// the largest 32-bit int, so the two counts must be summed in a wider type.
TEST(ConstraintBanner, CountLineFollowsTheHoldCheckAndLimitsFollowIt) {
  const std::string on = R"(<olErrCntHold olRaceChecked="TRUE">)";
  const struct {
    std::string children, lines;
    bool flagged;
  } cases[] = {
      {"<olItemCnt>1740 path </olItemCnt><olErrCntSetup>2</olErrCntSetup>" + on +
           "1</olErrCntHold><olMaxOff/><olMinOff>-1.25</olMinOff><olMaxFreq>118.878</olMaxFreq>"
           "<olMinPer>8.412</olMinPer>",
       "1740 path items analyzed, 3 timing errors detected. (2 setup errors, 1 hold error)\n"
       " Minimum period is   8.412ns.\n Maximum frequency is 118.878MHz.\n Offset is  -1.250ns.\n"
       " There is no minimum offset greater than zero for this constraint.",
       true},
      {"<olItemCnt>1</olItemCnt><olErrCntSetup>1</olErrCntSetup>" + on + "0</olErrCntHold>",
       "1 item analyzed, 1 timing error detected. (1 setup error, 0 hold errors)", true},
      // Without a statement hold errors are counted only when there are some.
      {"<olErrCntHold>0</olErrCntHold><olMaxDel>5</olMaxDel><olMaxNetDel>1.5</olMaxNetDel>"
       "<olMaxNetSkew>0.25</olMaxNetSkew><olMinOff>0</olMinOff><olMaxOff>2.5</olMaxOff>",
       "0 items analyzed, 0 timing errors detected.\n Maximum delay is   5.000ns.\n"
       " Maximum net delay is   1.500ns.\n Maximum net skew is   0.250ns.\n"
       " Minimum allowable offset is   0.000ns.\n Maximum allowable offset is   2.500ns.",
       false},
      {"<olErrCntHold>2</olErrCntHold>",
       "0 items analyzed, 2 timing errors detected. (0 setup errors, 2 hold errors)", true},
      // Any other statement counts setup errors only, though the subtopic sees every error.
      {R"(<olErrCntSetup>1</olErrCntSetup><olErrCntHold olRaceChecked="true">2</olErrCntHold>)",
       "0 items analyzed, 1 timing error detected.", true},
      {"<olErrCntSetup>2147483647</olErrCntSetup>" + on + "1</olErrCntHold>",
       "0 items analyzed, 2147483648 timing errors detected. (2147483647 setup errors, 1 hold "
       "error)",
       true},
  };
  for (const auto &c : cases) {
    FormatResult result = FormatXml(Head(c.children));
    const std::string text = result.Text();
    // Skips the banner, which ends at the first blank line. Each case is one space, its lines, a
    // newline and the dash rule.
    EXPECT_EQ(" " + c.lines + "\n" + kDashes, text.substr(text.find("\n\n") + 2)) << c.children;
    // The flag of the last subtopic is true whenever setup plus hold errors are nonzero, even when
    // the line counts setup errors only.
    EXPECT_EQ(c.flagged ? "|1|true" : "|1|false", Calls(result.sink, SinkCall::Subtopic).back());
  }
}

// "Timing constraint: " and the 100 'a' reach column 119 with the blank. The 50 'b' would pass
// 133, so the line breaks after that blank, and then after the slash. The 133 'c' fill a line with
// no break point. The blank after them starts the next line, where it is not a break point, and
// with 132 'd' it fills 133 columns before a hard break leaves 8 'd'.
TEST(ConstraintBanner, NameWrapsAt133AfterABlankOrSlashNotInTheFirstColumn) {
  const auto s = [](size_t n, char c) { return std::string(n, c); };
  const std::string name = s(100, 'a') + " " + s(50, 'b') + "/" + s(133, 'c') + " " + s(140, 'd');
  const std::string wrapped = "\n" + kEquals + "Timing constraint: " + s(100, 'a') + " \n" +
                              s(50, 'b') + "/\n" + s(133, 'c') + "\n " + s(132, 'd') + "\n" +
                              s(8, 'd') + "\n\n ";
  const std::string text = FormatXml(Head("<olConstName>" + name + "</olConstName>")).Text();
  EXPECT_EQ(wrapped, text.substr(0, wrapped.size()));
}

TEST(ConstraintBanner, NamesTheConstraintAndReopensEveryPathGroup) {
  // One path of each group, listed under each of two constraints.
  std::string paths = "<olPathRpt>";
  for (const char *type : {"olDataPathMaxDelay", "olDataPathMinDelay", "olDataPathFromToDelay",
                           "olDataPathMinFromToDelay"})
    paths += std::string("<olConstPath olDataPathType='") + type +
             "'><olSlack>1</olSlack></olConstPath>";
  paths += "</olPathRpt>";
  ReportSwitches switches;
  switches.minPaths = true;
  // A constraint container is read through its enclosing section, after its banner.
  const FormatResult result = FormatWithSwitches(
      Report("<olTIG><olConst><olConstHead><olConstName>a</olConstName></olConstHead></olConst>"
             "</olTIG>" +
             paths + "<olConstHead><olConstName>span rx_clk 3 ns</olConstName></olConstHead>" +
             paths + "<olRacePathRpt/>"),
      switches);
  const Lines groups{"Setup Paths|2|false", "Hold Paths|2|false", "Slowest Paths|2|false",
                     "Fastest Paths|2|false"};
  // Each constraint gets a level-1 entry followed by all four level-2 groups. The race report adds
  // a flagged hold-violation entry named after the current constraint.
  Lines expected{"Timing Constraints|0|false", "a|1|false"};
  expected.insert(expected.end(), groups.begin(), groups.end());
  expected.push_back("span rx_clk 3 ns|1|false");
  expected.insert(expected.end(), groups.begin(), groups.end());
  expected.push_back("Hold Violations: span rx_clk 3 ns|1|true");
  EXPECT_EQ(expected, Calls(result.sink, SinkCall::Subtopic));
  // An empty olConst still yields the section entry first.
  EXPECT_EQ("Timing Constraints|0|false",
            Calls(FormatXml(Report("<olTIG><olConst/></olTIG>")).sink, SinkCall::Subtopic).at(0));
}

// Zero reads as "All constraints were met." and other counts choose singular or plural. Each
// yields exactly one level-0 entry, and an empty count produces no sink call at all.
TEST(UnmetConstraints, CountIsReportedOnce) {
  for (const auto &[count, line] : {std::pair{"0", "All constraints were met."},
                                    {"1", "1 constraint not met."},
                                    {"3", "3 constraints not met."}}) {
    FormatResult result =
        FormatXml(Report(std::string("<olUnmetConstCnt>") + count + "</olUnmetConstCnt>"));
    EXPECT_EQ(std::string("\n\n") + line + "\n", result.Text()) << count;
    EXPECT_EQ(Lines{"Constraint compliance|0|false"}, Calls(result.sink, SinkCall::Subtopic));
  }
  EXPECT_TRUE(FormatXml(Report("<olUnmetConstCnt/>")).sink.calls.empty());
}

} // namespace
