#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConstraintTestSupport.h"

namespace {

const std::string kEquals(80, '=');
const std::string kDashes(80, '-');

std::string Head(const std::string &children) {
  return Report("<olConstHead>" + children + "</olConstHead>");
}

// The count line of a banner: the line after "Timing constraint: ..." and its empty line.
std::string CountLine(const std::string &text) {
  const size_t start = text.find("\n\n ", text.find("Timing constraint: "));
  if (start == std::string::npos)
    return "";
  return text.substr(start + 2, text.find('\n', start + 2) - start - 1);
}

TEST(ConstraintBanner, FailingConstraintWithHoldChecking) {
  FormatResult result = FormatXml(Head(R"(
    <olConstName>cycle core_clk 8 ns high 50%</olConstName>
    <olItemCnt>1740 path </olItemCnt>
    <olErrCntSetup>2</olErrCntSetup>
    <olErrCntHold olRaceChecked="TRUE">1</olErrCntHold>
    <olMinPer>8.412</olMinPer>
    <olMaxFreq>118.878</olMaxFreq>)"));

  EXPECT_EQ("\n" + kEquals + "\n" +
                "Timing constraint: cycle core_clk 8 ns high 50%\n\n"
                " 1740 path items analyzed, 3 timing errors detected. (2 setup errors, 1 hold "
                "error)\n"
                " Minimum period is   8.412ns.\n"
                " Maximum frequency is 118.878MHz.\n" +
                kDashes + "\n",
            result.Text());
  EXPECT_EQ((std::vector<std::string>{"Timing Constraints|0|false",
                                      "cycle core_clk 8 ns high 50%|1|true"}),
            Subtopics(result.sink));
}

TEST(ConstraintBanner, CountLineFollowsTheHoldCheck) {
  struct Case {
    std::string counts;
    std::string line;
  };
  const Case cases[] = {
      {R"(<olErrCntSetup>0</olErrCntSetup><olErrCntHold olRaceChecked="TRUE">0</olErrCntHold>)",
       " 0 items analyzed, 0 timing errors detected. (0 setup errors, 0 hold errors)\n"},
      {R"(<olErrCntSetup>1</olErrCntSetup><olErrCntHold olRaceChecked="TRUE">0</olErrCntHold>)",
       " 0 items analyzed, 1 timing error detected. (1 setup error, 0 hold errors)\n"},
      // Unstated: the long form only when there are hold errors.
      {"<olErrCntSetup>0</olErrCntSetup><olErrCntHold>0</olErrCntHold>",
       " 0 items analyzed, 0 timing errors detected.\n"},
      {"<olErrCntSetup>0</olErrCntSetup><olErrCntHold>2</olErrCntHold>",
       " 0 items analyzed, 2 timing errors detected. (0 setup errors, 2 hold errors)\n"},
      {R"(<olErrCntHold olRaceChecked="">2</olErrCntHold>)",
       " 0 items analyzed, 2 timing errors detected. (0 setup errors, 2 hold errors)\n"},
      // Any other statement: setup errors only.
      {R"(<olErrCntSetup>1</olErrCntSetup><olErrCntHold olRaceChecked="FALSE">2</olErrCntHold>)",
       " 0 items analyzed, 1 timing error detected.\n"},
      {R"(<olErrCntSetup>1</olErrCntSetup><olErrCntHold olRaceChecked="true">2</olErrCntHold>)",
       " 0 items analyzed, 1 timing error detected.\n"},
      {"<olErrCntSetup>3</olErrCntSetup>", " 0 items analyzed, 3 timing errors detected.\n"},
      // Counts near the int limit add up without overflowing.
      {R"(<olErrCntSetup>2147483647</olErrCntSetup><olErrCntHold olRaceChecked="TRUE">1</olErrCntHold>)",
       " 0 items analyzed, 2147483648 timing errors detected. (2147483647 setup errors, 1 hold "
       "error)\n"},
      {R"(<olErrCntSetup>-1</olErrCntSetup><olErrCntHold olRaceChecked="TRUE">-2</olErrCntHold>)",
       " 0 items analyzed, -3 timing errors detected. (-1 setup errors, -2 hold errors)\n"},
      // Counts scan like sscanf: leading blanks skipped, trailing text ignored, else 0.
      {R"(<olErrCntSetup> 7</olErrCntSetup><olErrCntHold olRaceChecked="TRUE">1.5ns</olErrCntHold>)",
       " 0 items analyzed, 8 timing errors detected. (7 setup errors, 1 hold error)\n"},
      {R"(<olErrCntSetup>abc</olErrCntSetup><olErrCntHold olRaceChecked="TRUE"/>)",
       " 0 items analyzed, 0 timing errors detected. (0 setup errors, 0 hold errors)\n"},
  };
  for (const Case &c : cases) {
    FormatResult result = FormatXml(Head("<olConstName>c</olConstName>" + c.counts));
    EXPECT_EQ(c.line, CountLine(result.Text())) << c.counts;
  }
}

TEST(ConstraintBanner, SubtopicIsFlaggedOnAnyError) {
  for (const auto &[counts, flag] : std::vector<std::pair<std::string, bool>>{
           {"<olErrCntSetup>0</olErrCntSetup><olErrCntHold>0</olErrCntHold>", false},
           {"<olErrCntSetup>0</olErrCntSetup><olErrCntHold>4</olErrCntHold>", true},
           {"<olErrCntSetup>5</olErrCntSetup>", true},
       }) {
    FormatResult result = FormatXml(Head("<olConstName>c</olConstName>" + counts));
    ASSERT_EQ(2u, result.sink.Calls(SinkCall::Subtopic).size());
    EXPECT_EQ(flag, result.sink.Calls(SinkCall::Subtopic)[1].flag) << counts;
  }
}

TEST(ConstraintBanner, ItemCountNamesWhatFollowsTheNumber) {
  const std::pair<std::string, std::string> cases[] = {
      {"<olItemCnt>1</olItemCnt>", " 1 item analyzed,"},
      {"<olItemCnt>0</olItemCnt>", " 0 items analyzed,"},
      {"<olItemCnt>2</olItemCnt>", " 2 items analyzed,"},
      {"<olItemCnt>12 path </olItemCnt>", " 12 path items analyzed,"},
      {"<olItemCnt>1 net</olItemCnt>", " 1 netitem analyzed,"},
      {"<olItemCnt>1.5ns</olItemCnt>", " 2 items analyzed,"},
      {"<olItemCnt>abc</olItemCnt>", " 0 items analyzed,"},
      {"<olItemCnt>abc def</olItemCnt>", " 0 defitems analyzed,"},
      // The first blank is the separator, even when it leads.
      {"<olItemCnt> 7</olItemCnt>", " 7 7items analyzed,"},
      {"<olItemCnt/>", " 0 items analyzed,"},
      {"", " 0 items analyzed,"},
  };
  for (const auto &[item, start] : cases) {
    FormatResult result = FormatXml(Head("<olConstName>c</olConstName>" + item));
    EXPECT_EQ(start, CountLine(result.Text()).substr(0, start.size())) << item;
  }
}

TEST(ConstraintBanner, LimitLinesInTheirOrder) {
  FormatResult result = FormatXml(Head(R"(
    <olConstName>c</olConstName>
    <olMaxOff>2.5</olMaxOff><olMinOff>0</olMinOff><olMaxNetSkew>0.35</olMaxNetSkew>
    <olMaxNetDel>1.2</olMaxNetDel><olMaxFreq>250</olMaxFreq><olMaxDel>12.75</olMaxDel>
    <olMinPer>4</olMinPer>)"));
  EXPECT_EQ(" 0 items analyzed, 0 timing errors detected.\n"
            " Minimum period is   4.000ns.\n"
            " Maximum delay is  12.750ns.\n"
            " Maximum frequency is 250.000MHz.\n"
            " Maximum net delay is   1.200ns.\n"
            " Maximum net skew is   0.350ns.\n"
            " Minimum allowable offset is   0.000ns.\n"
            " Maximum allowable offset is   2.500ns.\n" +
                kDashes + "\n",
            result.Text().substr(result.Text().find(" 0 items")));
}

TEST(ConstraintBanner, OffsetLinesDependOnTheValue) {
  const std::pair<std::string, std::string> cases[] = {
      {"<olMinOff>-1.25</olMinOff>", " Offset is  -1.250ns.\n"},
      {"<olMinOff>0.0</olMinOff>", " Minimum allowable offset is   0.000ns.\n"},
      {"<olMinOff>abc</olMinOff>", ""},
      {"<olMaxOff/>", " There is no minimum offset greater than zero for this constraint.\n"},
      {"<olMaxOff>none</olMaxOff>",
       " There is no minimum offset greater than zero for this constraint.\n"},
      {"<olMaxOff>3</olMaxOff>", " Maximum allowable offset is   3.000ns.\n"},
  };
  for (const auto &[child, lines] : cases) {
    FormatResult result = FormatXml(Head(child));
    EXPECT_EQ(" 0 items analyzed, 0 timing errors detected.\n" + lines + kDashes + "\n",
              result.Text().substr(result.Text().find(" 0 items")))
        << child;
  }
}

TEST(ConstraintBanner, EmptyBannerStillOpensItsSubtopic) {
  FormatResult result = FormatXml(Report("<olConstHead/>"));
  EXPECT_EQ("\n" + kEquals + "\nTiming constraint: \n\n" +
                " 0 items analyzed, 0 timing errors detected.\n" + kDashes + "\n",
            result.Text());
  EXPECT_EQ((std::vector<std::string>{"Timing Constraints|0|false", "|1|false"}),
            Subtopics(result.sink));
}

TEST(ConstraintBanner, LongNameWrapsAtTheLastBlankWithin133Columns) {
  // "Timing constraint: " is 19 columns; the blank after the word ending at column 130 is the
  // last one that fits.
  const std::string first = std::string(100, 'a') + " " + std::string(29, 'b');
  const std::string name = first + " " + std::string(10, 'c') + " d";
  FormatResult result = FormatXml(Head("<olConstName>" + name + "</olConstName>"));
  const std::vector<std::string> texts = TextCalls(result.sink);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ("Timing constraint: " + std::string(100, 'a') + " \n", texts[1]);
  EXPECT_EQ(std::string(29, 'b') + " " + std::string(10, 'c') + " d\n\n", texts[2]);
  EXPECT_EQ(name, result.sink.Calls(SinkCall::Subtopic)[1].text);
}

TEST(ConstraintBanner, VeryLongNameWithoutBlanksBreaksEvery133Columns) {
  const std::string name(5000, 'n');
  FormatResult result = FormatXml(Head("<olConstName>" + name + "</olConstName>"));
  const std::vector<std::string> texts = TextCalls(result.sink);
  // The label breaks at its own blank; the 5002 characters after it make 37 full lines and a
  // remainder of 81.
  ASSERT_GE(texts.size(), 40u);
  EXPECT_EQ("Timing constraint: \n", texts[1]);
  for (size_t line = 2; line <= 38; ++line)
    EXPECT_EQ(std::string(133, 'n') + "\n", texts[line]) << line;
  EXPECT_EQ(std::string(79, 'n') + "\n\n", texts[39]);
  EXPECT_EQ(name, result.sink.Calls(SinkCall::Subtopic)[1].text);
}

struct WrapCase {
  std::string text;
  bool wide;
  std::vector<std::string> lines;
};

TEST(WrappedText, BreaksAfterTheLastBlankOrSlashThatFits) {
  const std::string a79(79, 'a');
  const WrapCase cases[] = {
      {std::string(80, 'x'), false, {std::string(80, 'x')}},
      {std::string(133, 'x'), true, {std::string(133, 'x')}},
      // A text of 81 columns breaks after its last blank.
      {"ab " + std::string(78, 'x'), false, {"ab \n", std::string(78, 'x')}},
      // No blank after the first column: the last slash.
      {" a/" + std::string(78, 'x'), false, {" a/\n", std::string(78, 'x')}},
      // Neither: a hard break, the 80th character ending the line.
      {a79 + "bc", false, {a79 + "b\n", "c"}},
      {std::string(140, 'w'), true, {std::string(133, 'w') + "\n", std::string(7, 'w')}},
      // Line breaks inside the text are ordinary characters.
      {"a\nb " + a79, false, {"a\nb \n", a79}},
      {"", true, {}},
  };
  for (const WrapCase &c : cases) {
    RecordingSink sink;
    Qv_TransformXml formatter("wrap.xml", &sink, nullptr);
    formatter.AddWrappedText(StringBase(c.text), c.wide);
    EXPECT_EQ(c.lines, TextCalls(sink)) << c.text;
  }
}

TEST(ConstraintBanner, SetsTheConstraintNameAndReopensEveryPathGroup) {
  RecordingSink sink;
  ProbeTransform probe(&sink);
  probe.m_firstSetupPaths = probe.m_firstHoldPaths = false;
  probe.m_firstFastestPaths = probe.m_firstSlowestPaths = false;
  ASSERT_TRUE(probe.Run(Head("<olConstName>span rx_clk 3 ns</olConstName>")));
  EXPECT_EQ("span rx_clk 3 ns", probe.m_constraintName);
  EXPECT_TRUE(probe.m_firstSetupPaths);
  EXPECT_TRUE(probe.m_firstHoldPaths);
  EXPECT_TRUE(probe.m_firstFastestPaths);
  EXPECT_TRUE(probe.m_firstSlowestPaths);

  ASSERT_TRUE(probe.Run(Report("<olConstHead/>")));
  EXPECT_EQ("", probe.m_constraintName);
}

TEST(ConstraintBanner, TimingConstraintsSubtopicOpensOnce) {
  // A constraint container is read through its enclosing section; its banner was formatted
  // when it completed.
  FormatResult result = FormatXml(Report(R"(
    <olTIG><olConst>
      <olConstHead><olConstName>first</olConstName></olConstHead>
    </olConst></olTIG>
    <olConstHead><olConstName>second</olConstName></olConstHead>)"));
  EXPECT_EQ(
      (std::vector<std::string>{"Timing Constraints|0|false", "first|1|false", "second|1|false"}),
      Subtopics(result.sink));

  result = FormatXml(Report("<olTIG><olConst/></olTIG><olConstHead/>"));
  EXPECT_EQ((std::vector<std::string>{"Timing Constraints|0|false", "|1|false"}),
            Subtopics(result.sink));
}

TEST(ConstraintBanner, ContainerPassesItsRemainingChildrenOn) {
  FormatResult result = FormatXml(Report(R"(
    <olTIG><olConst><olTIGHead><olTIGName>x</olTIGName></olTIGHead></olConst></olTIG>)"));
  EXPECT_NE(std::string::npos, result.Text().find("Timing constraint: x\n"));
}

TEST(ConstraintCoverage, CountsStandAsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"<olPathCnt>14,902</olPathCnt><olNetCnt>3 211</olNetCnt><olConnCnt>9021</olConnCnt>"
       "<olPct>99.5</olPct>",
       "\nConstraints cover 14,902 paths, 3 211 nets, and 9021 connections (99.5% coverage)\n\n"},
      {"<olPathCnt>1</olPathCnt><olNetCnt>2</olNetCnt><olConnCnt>3</olConnCnt><olPct>n/a</olPct>",
       "\nConstraints cover 1 paths, 2 nets, and 3 connections\n\n"},
      {"<olPathCnt>1</olPathCnt><olNetCnt>2</olNetCnt><olPct>50</olPct>", ""},
      {"<olPathCnt>1</olPathCnt><olConnCnt>3</olConnCnt>", ""},
      {"<olPathCnt/><olNetCnt>2</olNetCnt><olConnCnt>3</olConnCnt>", ""},
  };
  for (const auto &[children, line] : cases) {
    FormatResult result = FormatXml(Report("<olSum><olConstCov>" + children + "</olConstCov>" +
                                           "<olErrCnt>0</olErrCnt></olSum>"));
    const std::string summary = "\nTiming errors: 0  Score: 0\n";
    const std::string text = result.Text();
    EXPECT_EQ(line, text.substr(text.find(summary) + summary.size())) << children;
  }
}

TEST(ConstraintCoverage, LongLineIsWrapped) {
  const std::string count(120, '9');
  FormatResult result =
      FormatXml(Report("<olSum><olConstCov><olPathCnt>" + count + "</olPathCnt><olNetCnt>" + count +
                       "</olNetCnt><olConnCnt>7</olConnCnt></olConstCov></olSum>"));
  const std::vector<std::string> texts = TextCalls(result.sink);
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ((std::vector<std::string>{"\nConstraints cover \n", count + " paths, \n",
                                      count + " nets, and 7 \n", "connections\n\n"}),
            std::vector<std::string>(texts.end() - 4, texts.end()));
}

TEST(UnmetConstraints, CountIsReportedOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"0", "\n\nAll constraints were met.\n"}, {"1", "\n\n1 constraint not met.\n"},
      {"3", "\n\n3 constraints not met.\n"},    {" 2 of 9", "\n\n2 constraints not met.\n"},
      {"-2", "\n\n-2 constraint not met.\n"},   {"abc", "\n\nAll constraints were met.\n"},
  };
  for (const auto &[count, text] : cases) {
    FormatResult result = FormatXml(Report("<olUnmetConstCnt>" + count + "</olUnmetConstCnt>"));
    EXPECT_EQ(text, result.Text()) << count;
    EXPECT_EQ(std::vector<std::string>{"Constraint compliance|0|false"}, Subtopics(result.sink));
  }
}

TEST(UnmetConstraints, ElementWithoutTextWritesNothing) {
  FormatResult result =
      FormatXml(Report("<olUnmetConstCnt/><olUnmetConstCnt>  </olUnmetConstCnt>"));
  EXPECT_TRUE(result.sink.calls.empty());
}

} // namespace
