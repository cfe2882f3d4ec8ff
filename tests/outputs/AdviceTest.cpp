/*
 * Tests the wording of timing advice. BuildAdvice turns a path's flags, logic portion, missed goal
 * and optional records, plus printed figures in PathFacts, into keyed sentences. FactsOf takes
 * those figures from a path's listing. AdviceSink runs a whole report through the library and
 * writes each classified path's name and sentences. The helpers build bare path records and read
 * sentences back by key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Advice.h"
#include "Qv_PathDataImpl.h"
#include "RecordingSink.h"
#include "SinkOutput.h"

namespace {

// Builds a path with no listing and no records. A logic portion of 0 counts as unknown, and a
// missed goal of 0 gives no sentence, so by default only the flags speak.
Qv_PathData MakePath(Qv_PathFlags flags, double logicPortion = 0.0, double missedGoal = 0.0) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  record->m_flags = flags;
  record->m_logicPortion = logicPortion;
  record->m_missedGoal = missedGoal;
  return Qv_PathData(record);
}

// Keeps the order BuildAdvice produced, so tests can check the count, duplicates, the first key
// and exact lists.
std::vector<std::string> Keys(const Advice &advice) {
  std::vector<std::string> keys;
  for (const AdviceSentence &sentence : advice.sentences)
    keys.push_back(sentence.key);
  return keys;
}

// When the key is absent, returns a text naming it rather than an empty string. An equality check
// then shows which sentence was missing, and a search in it never matches at position 0.
std::string Sentence(const Advice &advice, const std::string &key) {
  for (const AdviceSentence &sentence : advice.sentences) {
    if (key == sentence.key)
      return sentence.text;
  }
  return "(no " + key + " sentence)";
}

TEST(AdviceTable, EveryFlagAndRecordHasItsOwnSentenceWithItsFigures) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  // Every bit is set, including any beyond the named flags, so every flag sentence must appear.
  record->m_flags = ~Qv_PathFlags(0);
  record->m_logicPortion = 72.5;
  record->m_missedGoal = 7.95;
  record->m_crossClock.reset(new Qv_CrossClockInfo{"clk_a", "clk_b"});
  record->m_highNetDelay.reset(new Qv_HighNetDelayInfo{"slow_n", 3.5});
  record->m_highFanout.reset(new Qv_HighFanoutInfo{"en_q", 40});
  PathFacts facts;
  facts.requirement = "1.500ns";
  facts.skew = "-1.200ns";
  facts.uncertainty = "1.100ns";
  // The facts give the missed-goal, skew, uncertainty, requirement and hold sentences their
  // printed figures.
  const Advice advice = BuildAdvice(Qv_PathData(record), facts);

  // 23 flags, three records, the missed goal and one reading of the logic portion; no sentence
  // twice.
  const std::vector<std::string> keys = Keys(advice);
  EXPECT_EQ(28u, keys.size());
  EXPECT_EQ(keys.size(), std::set<std::string>(keys.begin(), keys.end()).size());
  // The missed goal leads the list, ahead of every flag and record.
  EXPECT_EQ("missed-goal", keys.front());

  EXPECT_EQ("It misses its 1.500ns requirement by 7.95%.", Sentence(advice, "missed-goal"));
  EXPECT_NE(std::string::npos,
            Sentence(advice, "cross-clock").find("from clock clk_a to clock clk_b"));
  // 3.5 from the record is written with three decimals, as 3.500ns.
  EXPECT_EQ(0u, Sentence(advice, "high-net-delay").find("Net slow_n alone takes 3.500ns"));
  EXPECT_EQ(0u, Sentence(advice, "high-fanout").find("Net en_q drives 40 loads"));
  EXPECT_EQ(0u, Sentence(advice, "large-skew").find("The clock skew of -1.200ns is above 1 ns"));
  EXPECT_EQ(0u, Sentence(advice, "hold-violation").find("The data arrives too early"));
  EXPECT_NE(std::string::npos, Sentence(advice, "hold-violation").find("skew of -1.200ns"));
  EXPECT_NE(std::string::npos, Sentence(advice, "large-clock-uncertainty").find("1.100ns"));
  EXPECT_NE(std::string::npos, Sentence(advice, "small-requirement").find("1.500ns"));
  EXPECT_EQ(0u, Sentence(advice, "mostly-logic").find("Logic takes 72.5% of the delay"));
  // Checks that no sentence text contains a '{'. The key in the failure message names the
  // offending sentence.
  for (const AdviceSentence &sentence : advice.sentences)
    EXPECT_EQ(std::string::npos, sentence.text.find('{')) << sentence.key;
}

// Empty PathFacts means no printed figures. Each sentence then drops its figure instead of showing
// a blank. The missed goal of 2.5 still appears, because it comes from the path record.
TEST(AdviceTable, FiguresTheListingDidNotShowAreLeftOutOfTheWording) {
  const Advice advice =
      BuildAdvice(MakePath(PathFlag::LargeSkew | PathFlag::SmallRequirement |
                               PathFlag::HoldTimeViolated | PathFlag::LargeClockUncertainty,
                           0.0, 2.5),
                  PathFacts());
  EXPECT_EQ("It misses its requirement by 2.5%.", Sentence(advice, "missed-goal"));
  EXPECT_EQ(0u, Sentence(advice, "large-skew").find("The clock skew is above 1 ns"));
  EXPECT_EQ(0u, Sentence(advice, "small-requirement").find("The requirement is below 2 ns"));
  EXPECT_EQ(0u, Sentence(advice, "large-clock-uncertainty").find("The clock uncertainty is "));
  EXPECT_EQ(0u, Sentence(advice, "hold-violation")
                    .find("The data arrives too early for the hold time at the destination: "));
}

// Bands: below 40 is mostly routing, 40 up to just under 60 is balanced, and 60 through 100 is
// mostly logic. Zero, negatives, values above 100 and NaN give no sentence.
TEST(AdviceTable, TheLogicPortionIsReadInThreeBandsAndOnlyWhenKnown) {
  const struct {
    double logic;
    const char *key;
  } cases[] = {{39.9, "mostly-routing"},
               {40.0, "balanced"},
               {59.9, "balanced"},
               {60.0, "mostly-logic"},
               {100.0, "mostly-logic"}};
  // MakePath leaves the flags and missed goal at zero, so the band sentence is the only key.
  for (const auto &c : cases)
    EXPECT_EQ(std::vector<std::string>{c.key}, Keys(BuildAdvice(MakePath(0, c.logic), PathFacts())))
        << c.logic;
  for (double unknown : {0.0, -5.0, 100.5, std::nan("")})
    EXPECT_TRUE(BuildAdvice(MakePath(0, unknown), PathFacts()).sentences.empty()) << unknown;
  // Routing's share is the remainder: 100 − 25 = 75.
  EXPECT_EQ("Routing takes 75% of the delay and logic 25%: better placement, with the end points "
            "closer together, helps more than simpler logic.",
            Sentence(BuildAdvice(MakePath(0, 25.0), PathFacts()), "mostly-routing"));
}

// The listing of a failing path in a physical design, as the library writes it.
const char kFailingPath[] = R"(<olReport><olHead><olDesign>lamp.ncd</olDesign></olHead>
<olConstHead><olConstName>TS_clk = PERIOD "clk" 2 ns</olConstName><olErrCntSetup>1</olErrCntSetup></olConstHead>
<olPathRpt><olConstPath constType="period">
  <olSlack>-0.5</olSlack><olSrc BELType="FF">src_q</olSrc><olDest BELType="FF">dst_q</olDest>
  <olDelConst>1.8</olDelConst><olClkSkew>1.25</olClkSkew>
  <olDetPath><olSrcClk>clk_a</olSrcClk><olDestClk>clk_b</olDestClk><olPctLog>20</olPctLog>
    <olPathDel><olSite>X1.CE</olSite><olDelType>net</olDelType><olComp>en_n</olComp>
      <olFanCnt>25</olFanCnt><olDelInfo>3.25</olDelInfo></olPathDel>
  </olDetPath></olConstPath></olPathRpt></olReport>)";

// The listing's slack of -0.5 against a 1.8 requirement gives 27.78%, which is 0.5 / 1.8 as a
// percentage. olPctLog 20 leaves 80% for routing. The one net element supplies both the net-delay
// and the fanout sentences.
TEST(AdviceSink, NamesThePathFromItsListingAndExplainsEveryFinding) {
  const std::string text = CaptureOutput([](OutputFile &out) {
    AdviceSink sink(out);
    ASSERT_TRUE(FormatXmlInto(kFailingPath, sink));
    // Finish(true) tells the sink the report was formatted to its end.
    sink.Finish(true);
  });
  EXPECT_EQ(
      "Path 1: Slack -0.500ns\n"
      "  Constraint:  TS_clk = PERIOD \"clk\" 2 ns\n"
      "  From:        src_q (FF)\n"
      "  To:          dst_q (FF)\n"
      "  - It misses its 1.800ns requirement by 27.78%.\n"
      "  - It crosses from clock clk_a to clock clk_b: if the two clocks are unrelated, "
      "synchronise the signal and take the path out of timing analysis; if they are related, "
      "make sure the constraints state their real phase relation.\n"
      "  - The requirement of 1.800ns is below 2 ns, which leaves little room for logic and "
      "routing: check that the constraint uses the intended clock edges, or allow more than one "
      "clock cycle where the design permits it.\n"
      "  - The clock skew of -1.250ns is above 1 ns: put the clock on a global clock network so "
      "that both ends see its edge at nearly the same time.\n"
      "  - Net en_n alone takes 3.250ns: place its driver and loads closer together, or move the "
      "net off slow routing.\n"
      "  - Net en_n drives 25 loads: duplicate its driver, or add a register stage, to split the "
      "load.\n"
      "  - It passes through a clock-enable pin: if the enable is active only every few cycles, a "
      "multi-cycle constraint on these paths states the real requirement; otherwise register the "
      "enable.\n"
      "  - Routing takes 80% of the delay and logic 20%: better placement, with the end points "
      "closer together, helps more than simpler logic.\n"
      "  - It belongs to a clock period analysis: its delay limits the highest clock frequency.\n"
      "\n",
      text);
}

TEST(AdviceSink, AReportWithoutClassifiedPathsSaysSoOnce) {
  // Replaces the four characters of the first "-0.5", the slack, with a positive value, so the
  // path no longer fails.
  const std::string passing =
      std::string(kFailingPath).replace(std::string(kFailingPath).find("-0.5"), 4, "0.25");
  // With no classified path, the sink writes only the fixed kNoAdvice text.
  EXPECT_EQ(kNoAdvice, CaptureOutput([&](OutputFile &out) {
              AdviceSink sink(out);
              ASSERT_TRUE(FormatXmlInto(passing, sink));
              sink.Finish(true);
            }));
  // A report that broke off is no evidence that nothing fails.
  EXPECT_EQ("", CaptureOutput([&](OutputFile &out) {
              // No path was ever added. The sink still writes nothing, because Finish(false) marks
              // the report as broken off.
              AdviceSink sink(out);
              sink.Finish(false);
            }));
}

// The listing's figures come out as the report would print them: three decimals with "ns", and the
// kind in parentheses after a name when it is known.
TEST(AdviceFacts, AreTheListingsFiguresAsPrinted) {
  Qv_PathRecord listing;
  listing.constraint = "TS_x";
  listing.headline = "Hold Violation";
  listing.value = -0.0916;
  listing.source = "a_q";
  listing.sourceKind = "FF";
  listing.destination = "b_q"; // no kind: the name alone
  listing.clockSkew = 0.463;
  listing.clockUncertainty = 0.02;
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  record->m_listing.reset(new Qv_PathRecord(listing));
  PathFacts facts = FactsOf(Qv_PathData(record));
  EXPECT_EQ("TS_x", facts.constraint);
  EXPECT_EQ("Hold Violation", facts.measure);
  // -0.0916 rounds to -0.092 at three decimals.
  EXPECT_EQ("-0.092ns", facts.value);
  EXPECT_EQ("a_q (FF)", facts.source);
  EXPECT_EQ("b_q", facts.destination);
  EXPECT_EQ("", facts.requirement); // not shown, not made up
  EXPECT_EQ("0.463ns", facts.skew);
  // 0.02 is padded to three decimals: 0.020ns.
  EXPECT_EQ("0.020ns", facts.uncertainty);
  // Without a listing (a sink that takes no records) there are no facts.
  facts = FactsOf(MakePath(PathFlag::Setup));
  EXPECT_EQ("", facts.measure);
  EXPECT_EQ("", facts.source);
}

} // namespace
