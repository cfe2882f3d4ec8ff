/*
 * Tests the JSON encoders for strings, numbers and classified paths, the events sink that writes
 * one JSON line per path, and the text sink's behaviour when its output fails. Json, Number and
 * PathJson wrap the Append functions into fresh strings. The file tests make a directory with
 * mkdtemp, open an OutputFile with OpenReplacing, and only learn whether writing worked from
 * Finish; they remove what they made at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "Qv_FormatXmlReport.h"
#include "Qv_PathDataImpl.h"
#include "Sinks.h"

namespace {

// The size is passed explicitly, so embedded NUL bytes reach the encoder, as the "nul" case below
// needs.
std::string Json(const std::string &bytes) {
  std::string out;
  AppendJsonString(out, bytes.data(), bytes.size());
  return out;
}

std::string Number(double value) {
  std::string out;
  AppendJsonNumber(out, value);
  return out;
}

TEST(JsonString, KeepsValidUtf8AndEscapesEverythingElse) {
  EXPECT_EQ("\"plain %s%n\"", Json("plain %s%n"));
  EXPECT_EQ("\"a\\\"b\\\\c\\nd\\te\\u0001\"", Json("a\"b\\c\nd\te\x01"));
  EXPECT_EQ("\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"",
            Json("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
  // A lone continuation byte, a truncated sequence, an overlong form, a surrogate.
  EXPECT_EQ("\"\\u0080x\\u00e2\\u0082\"", Json("\x80x\xe2\x82"));
  EXPECT_EQ("\"\\u00c0\\u0080\"", Json("\xc0\x80"));
  EXPECT_EQ("\"\\u00ed\\u00a0\\u0080\"", Json("\xed\xa0\x80"));
  EXPECT_EQ("\"nul\\u0000\"", Json(std::string("nul\0", 4)));
}

TEST(JsonNumber, RoundTripsAndNamesNonFiniteValues) {
  EXPECT_EQ("12.5", Number(12.5));
  // 0.1 is written with 17 significant digits, enough to read back the same double.
  EXPECT_EQ("0.10000000000000001", Number(0.1));
  // JSON has no literal for non-finite numbers, so they come out as quoted names.
  EXPECT_EQ("\"nan\"", Number(std::nan("")));
  EXPECT_EQ("\"inf\"", Number(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("\"-inf\"", Number(-std::numeric_limits<double>::infinity()));
}

std::string PathJson(const Qv_PathData &path) {
  std::string out;
  AppendJsonPath(out, path);
  return out;
}

TEST(JsonPath, ListsFlagsAndRecordsOfAClassifiedPath) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  // The flags are set in another order than the expected output, which follows the flags' declared
  // order.
  record->m_flags = PathFlag::Setup | PathFlag::PassThruCE | PathFlag::LargeSkew;
  record->m_logicPortion = 12.5;
  record->m_missedGoal = 0.1;
  record->m_crossClock.reset(new Qv_CrossClockInfo{"clk_a", "clk_\"b\""});
  record->m_highNetDelay.reset(new Qv_HighNetDelayInfo{"bus\xff", 3.5});
  // 4000000000 is above the largest 32-bit signed int, so this checks that the fanout is written
  // unsigned.
  record->m_highFanout.reset(new Qv_HighFanoutInfo{"en", 4000000000u});
  const Qv_PathData path(record);
  EXPECT_EQ("{\"flags\":[\"PassThruCE\",\"Setup\",\"LargeSkew\"],\"logicPortion\":12.5,"
            "\"missedGoal\":0.10000000000000001,\"crossClock\":[\"clk_a\",\"clk_\\\"b\\\"\"],"
            "\"highNetDelay\":{\"net\":\"bus\\u00ff\",\"delay\":3.5},"
            "\"highFanout\":{\"net\":\"en\",\"fanout\":4000000000}}",
            PathJson(path));
}

TEST(JsonPath, AbsentRecordsAreNullAndFlagsKeepTheirDeclaredOrder) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  // Every bit set, so the output lists every flag name in declared order.
  record->m_flags = ~Qv_PathFlags(0);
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

TEST(EventsSink, WritesOneLinePerClassifiedPath) {
  char directory[] = "/tmp/qv_sinks_XXXXXX";
  // mkdtemp overwrites the XXXXXX in place, which is why the name is a writable array.
  ASSERT_NE(nullptr, mkdtemp(directory));
  const std::string target = std::string(directory) + "/events.jsonl";
  {
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.OpenReplacing(target, error)) << error;
    EventsSink sink(out);
    Qv_PathDataImpl *record = new Qv_PathDataImpl;
    record->m_flags = PathFlag::Unconstrained;
    sink.AddImprovementWizard(Qv_PathData(record));
    // The file is read back only after Finish has succeeded and the sink is out of scope.
    ASSERT_TRUE(out.Finish(true, error)) << error;
  }
  std::ifstream in(target, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ("{\"call\":\"AddImprovementWizard\",\"path\":{\"flags\":[\"Unconstrained\"],"
            "\"logicPortion\":0,\"missedGoal\":0,\"crossClock\":null,\"highNetDelay\":null,"
            "\"highFanout\":null}}\n",
            text.str());
  // The file goes first, because rmdir fails on a directory that is not empty.
  std::remove(target.c_str());
  rmdir(directory);
}

// Counts what the library hands over before the output fails.
class CountingTextSink : public TextSink {
public:
  using TextSink::TextSink;
  void AddText(const StringBase &text) override {
    // Counted before forwarding, so the call whose write fails is counted too.
    ++calls;
    TextSink::AddText(text);
  }
  int calls = 0;
};

class KeptMessages : public Qv_MessageHandler {
public:
  void HandleMessage(const Qv_Message &message) override { texts.push_back(message.text.str()); }
  std::vector<std::string> texts;
};

TEST(TextSink, AFullOutputStopsTheFormattingAtTheFirstFailedWrite) {
  char directory[] = "/tmp/qv_sinks_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(directory));
  const std::string report = std::string(directory) + "/long.xml";
  // About 60 bytes a banner: over a megabyte in all, far beyond the 64 KiB buffer.
  const int banners = 20000;
  {
    std::ofstream xml(report, std::ios::binary);
    xml << "<olReport>";
    for (int i = 0; i < banners; ++i)
      xml << "<olPathRptBanner>a line of a long report\n</olPathRptBanner>";
    xml << "</olReport>";
  }
  OutputFile out;
  std::string error;
  // /dev/full opens, but every write to it fails with no space left, so the failure only appears
  // at the first flush.
  ASSERT_TRUE(out.OpenReplacing("/dev/full", error)) << error;
  CountingTextSink sink(out);
  Qv_FormatOptions options;
  KeptMessages messages;
  Qv_FormatXmlReport formatter(report.c_str(), &sink, options);
  formatter.SetMessageHandler(&messages);
  EXPECT_FALSE(formatter.Format());
  // The first flush comes after 64 KiB, some 1500 banners; not one call after it.
  EXPECT_GT(sink.calls, 0);
  // A quarter of the banners is 5000: room for the 1500 or so before the flush, yet far below the
  // 20000 of a run that went on.
  EXPECT_LT(sink.calls, banners / 4);
  // The failure is reported once, not once for each later call.
  EXPECT_EQ(1u, messages.texts.size());
  EXPECT_FALSE(out.Finish(true, error));
  EXPECT_EQ("No space left on device", error);
  std::remove(report.c_str());
  rmdir(directory);
}

} // namespace
