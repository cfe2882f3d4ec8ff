/*
 * Tests for the constraint sections of a formatted report: the timegroup table, the banner that
 * opens each timing constraint, and the logic-loop warning box. Each test turns a small XML report
 * into a FormatResult and checks the collected text together with the subtopic, index and link
 * calls that the recording sink logged. The expected strings are built around two rulings of 80
 * characters that frame each constraint banner: '=' above the name and count lines and '-' below
 * them.
 */
#include <gtest/gtest.h>

#include "ConstraintTestSupport.h"

namespace {

const std::string kEquals = std::string(80, '=') + "\n";
const std::string kDashes = std::string(80, '-') + "\n";

// Only the group with a non-empty name writes a "TimeGroup" line, but all three groups are
// indexed.
TEST(Timegroups, HeadingOnceThenEachGroup) {
  // The member lists are formatted elsewhere; an ignored-path banner stands in for them to show
  // that the children are passed on in order.
  FormatResult result = FormatXml(Report(R"(
    <olTimeGrp><olTimeGrpName>ctl_regs</olTimeGrpName>
      <olTIGHead><olTIGName>member</olTIGName></olTIGHead></olTimeGrp>
    <olTimeGrp/><olTimeGrp><olTimeGrpName/></olTimeGrp>)"));
  EXPECT_EQ("\n\nTable of Timegroups:\n-------------------\nTimeGroup ctl_regs:\n\n\n" + kEquals +
                "Timing constraint: member\n" + kDashes + "\n\n\n",
            result.Text());
  // The heading is one subtopic call, however many groups follow it.
  EXPECT_EQ(Lines{"Table of Timegroups|0|false"}, Calls(result.sink, SinkCall::Subtopic));
  // A group with no name element and a group with an empty name are both indexed under empty text.
  EXPECT_EQ((Lines{"ctl_regs|0|false", "|0|false", "|0|false"}),
            Calls(result.sink, SinkCall::Index));
}

TEST(IgnoredPaths, BannerCountsInstantiatedAndBlockedPaths) {
  // At 3000 characters the name would have to be wrapped if any wrapping were done.
  const std::string longName(3000, 'x');
  // The counts take singular nouns at 1 and plural nouns otherwise, so 0 reads "0 paths" and 1
  // reads "1 path".
  const std::pair<std::string, std::string> cases[] = {
      {"<olTIGName>ignore rst_sync to *</olTIGName>"
       "<olInstantiated>1</olInstantiated><olBlocked>0</olBlocked>",
       "Timing constraint: ignore rst_sync to *\n"
       "            1 path instantiated, 0 paths blocked.\n"},
      {"<olInstantiated>2</olInstantiated><olBlocked>1</olBlocked>",
       "            2 paths instantiated, 1 path blocked.\n"},
      // Not wrapped; without both counts there is no count line.
      {"<olTIGName>" + longName + "</olTIGName><olInstantiated>3</olInstantiated>",
       "Timing constraint: " + longName + "\n"},
  };
  for (const auto &[children, lines] : cases) {
    FormatResult result =
        FormatXml(Report("<olTIG><olTIGHead>" + children + "</olTIGHead></olTIG>"));
    // Each banner is two newlines, the '=' ruling, whatever name and count lines apply, and then
    // the '-' ruling.
    EXPECT_EQ("\n\n" + kEquals + lines + kDashes, result.Text()) << children;
  }
  // A head nested in any of these three containers still yields a banner with no name and no count
  // line.
  for (const std::string container : {"olErrRpt", "olTimeGrpRpt", "olVerboseRpt"})
    EXPECT_EQ(
        "\n\n" + kEquals + kDashes,
        FormatXml(Report("<olTIG><" + container + "><olTIGHead/></" + container + "></olTIG>"))
            .Text())
        << container;
}

// The box header lays out three columns of 32, 16 and 16 characters for signal, driver and load.
const std::string kLoopBox =
    "\n  ----------------------------------------------------------------------\n"
    " ! Warning: The following connections close logic loops, and some paths !\n"
    " !          through these connections may not be analyzed.              !\n"
    " !                                                                      !\n"
    " ! Signal                            Driver            Load             !\n"
    " ! --------------------------------  ----------------  ---------------- !\n";
const std::string kLoopBoxEnd =
    "  ---------------------------------------------------------------------- \n\n";

TEST(LogicLoops, BoxListsEachConnectionAndCutsOnlyLinkedSignals) {
  // Forty characters is longer than the 32-character signal column.
  const std::string signal = "core/pipeline/stage3/feedback_enable_n_4"; // 40 characters
  const std::string connections =
      "<olSigConn><olSig>ctl/state_q&lt;2&gt;</olSig><olDriver>alu/adder_stage_07/co</olDriver>"
      "<olLoad>ctl/next_d&lt;3&gt;</olLoad></olSigConn><olSigConn><olSig>" +
      signal + "</olSig></olSigConn><olSigConn><olDriver>dd</olDriver></olSigConn>";
  for (const bool links : {false, true}) {
    ReportSwitches switches;
    switches.links = links;
    const FormatResult result =
        FormatWithSwitches(Report("<olCycles olNum='1'>" + connections + "</olCycles>"), switches);
    ASSERT_TRUE(result.ok);
    const RecordingSink &sink = result.sink;
    // With links the signal keeps only its last 32 characters, the width of its column. Without
    // links all 40 are written and push the closing '!' 8 places to the right. The 21-character
    // driver keeps its last 16 either way.
    const std::string shown = links ? signal.substr(8) : signal;
    // When a row has no driver or load, 37 spaces stand in for them whatever the signal's length.
    // The connection that has only a driver still writes a shorter row of its own.
    EXPECT_EQ("1 logic loop found and disabled.\n" + kLoopBox +
                  " ! ctl/state_q<2>                    dder_stage_07/co  ctl/next_d<3>    !\n ! " +
                  shown + std::string(37, ' ') + "!\n !   dd                                 !\n" +
                  kLoopBoxEnd,
              sink.Text());
    // Each connection that has a signal gets one link call: the text as shown, the kind net and
    // the full name. The driver-only connection gets none.
    const Lines linked{"ctl/state_q<2>|net|ctl/state_q<2>", shown + "|net|" + signal};
    EXPECT_EQ(links ? linked : Lines{}, Calls(sink, SinkCall::Link));
  }
  // Without olNum and without connections, the count reads 0 with the plural noun and the box is
  // empty.
  EXPECT_EQ("0 logic loops found and disabled.\n" + kLoopBox + kLoopBoxEnd,
            FormatXml(Report("<olCycles/>")).Text());
}

} // namespace
