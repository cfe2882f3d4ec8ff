/*
 * Tests the JSON forms of sink data. AppendJsonPath writes a classified path as one object: flag
 * names in their declared order, the two figures, and each optional record or null. EventsSink
 * writes one JSON line per sink call, naming the call and then giving its arguments in order, and
 * embeds that path object for improvement-wizard calls.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EventsSink.h"
#include "PathFields.h"
#include "Qv_PathDataImpl.h"
#include "SinkOutput.h"

namespace {

std::string PathJson(const Qv_PathData &path) {
  std::string out;
  AppendJsonPath(out, path);
  return out;
}

TEST(JsonPath, ListsFlagsAndRecordsOfAClassifiedPath) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  record->m_flags = PathFlag::Setup | PathFlag::PassThruCE | PathFlag::LargeSkew;
  record->m_logicPortion = 12.5;
  // 0.1 is written with 17 significant digits so that it reads back as the same double.
  record->m_missedGoal = 0.1;
  record->m_crossClock.reset(new Qv_CrossClockInfo{"clk_a", "clk_\"b\""});
  record->m_highNetDelay.reset(new Qv_HighNetDelayInfo{"bus\xff", 3.5});
  // 4000000000 is above the 32-bit signed range and must appear unsigned and unchanged.
  record->m_highFanout.reset(new Qv_HighFanoutInfo{"en", 4000000000u});
  const Qv_PathData path(record);
  // The flags were combined in another order, yet PassThruCE still comes before Setup, and Setup
  // before LargeSkew.
  EXPECT_EQ("{\"flags\":[\"PassThruCE\",\"Setup\",\"LargeSkew\"],\"logicPortion\":12.5,"
            "\"missedGoal\":0.10000000000000001,\"crossClock\":[\"clk_a\",\"clk_\\\"b\\\"\"],"
            "\"highNetDelay\":{\"net\":\"bus\\u00ff\",\"delay\":3.5},"
            "\"highFanout\":{\"net\":\"en\",\"fanout\":4000000000}}",
            PathJson(path));
}

TEST(JsonPath, AbsentRecordsAreNullAndFlagsKeepTheirDeclaredOrder) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  // Every bit is set, but only the 23 named flags appear in the output.
  record->m_flags = ~Qv_PathFlags(0);
  // JSON has no infinity, so it becomes the string "inf".
  record->m_missedGoal = std::numeric_limits<double>::infinity();
  const Qv_PathData path(record);
  EXPECT_EQ("{\"flags\":[\"PassThruCE\",\"StateMachine\",\"PassThruTBUF\",\"LongCarryChain\","
            "\"ZeroPaths\",\"NetNameHasReset\",\"HoldTimeViolated\",\"PassThruBUFGMUX\","
            "\"SourcePad\",\"SourceFF\",\"DestinationPad\",\"DestinationFF\",\"Setup\","
            "\"Period\",\"Unconstrained\",\"OffsetIn\",\"OffsetOut\",\"SameClock\","
            "\"LargeSkew\",\"SmallRequirement\",\"RoundingError\",\"LargeClockUncertainty\","
            "\"PassThruIOBTristateEnable\"],\"logicPortion\":0,\"missedGoal\":\"inf\","
            "\"crossClock\":null,\"highNetDelay\":null,\"highFanout\":null}",
            PathJson(path));
}

TEST(EventsSink, WritesOneLinePerCallWithTheArgumentsInOrder) {
  const std::string lines = CaptureOutput([](OutputFile &out) {
    EventsSink sink(out);
    sink.BeginSubtopic("TS \"a\"", 2, true);
    sink.AddLink("net", "n1", "n\n1");
    // A Warning is written as its numeric type, 1.
    sink.AddMessageIndex("WARNING: w", Port_MsgMan::Warning);
    Qv_PathDataImpl *record = new Qv_PathDataImpl;
    record->m_flags = PathFlag::Unconstrained;
    // Only the flag is set: the logic portion and missed goal print as 0, and all three records
    // print as null.
    sink.AddImprovementWizard(Qv_PathData(record));
  });
  EXPECT_EQ("{\"call\":\"BeginSubtopic\",\"title\":\"TS \\\"a\\\"\",\"level\":2,\"flag\":true}\n"
            "{\"call\":\"AddLink\",\"target\":\"net\",\"text\":\"n1\",\"object\":\"n\\n1\"}\n"
            "{\"call\":\"AddMessageIndex\",\"text\":\"WARNING: w\",\"type\":1}\n"
            "{\"call\":\"AddImprovementWizard\",\"path\":{\"flags\":[\"Unconstrained\"],"
            "\"logicPortion\":0,\"missedGoal\":0,\"crossClock\":null,\"highNetDelay\":null,"
            "\"highFanout\":null}}\n",
            lines);
}

} // namespace
