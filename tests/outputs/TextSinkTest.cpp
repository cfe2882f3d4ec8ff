/*
 * Checks that a write failure stops the report formatter. A long XML report is formatted into an
 * OutputFile opened on /dev/full. A TextSink subclass counts the AddText calls, and a message
 * handler keeps every message. The test expects Format to fail after only a small part of the
 * report, with exactly one message. Finish must then report the device error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "Qv_FormatXmlReport.h"
#include "TextSink.h"

namespace {

// Counts what the library hands over before the output fails.
class CountingTextSink : public TextSink {
public:
  using TextSink::TextSink;
  // Forwards each call, so the real sink still buffers and flushes the text and meets the failing
  // write.
  void AddText(const StringBase &text) override {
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
  // 20000 banners make far more text than one 64 KiB buffer, so the failure is reached well before
  // the end.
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
  // Opening /dev/full succeeds; only writes to it fail.
  ASSERT_TRUE(out.OpenReplacing("/dev/full", error)) << error;
  CountingTextSink sink(out);
  Qv_FormatOptions options;
  KeptMessages messages;
  Qv_FormatXmlReport formatter(report.c_str(), &sink, options);
  formatter.SetMessageHandler(&messages);
  EXPECT_FALSE(formatter.Format());
  // The first flush comes after 64 KiB, some 1500 banners; not one call after it.
  EXPECT_GT(sink.calls, 0);
  EXPECT_LT(sink.calls, banners / 4);
  // Only one message is expected, so the failure is not reported again for later text.
  EXPECT_EQ(1u, messages.texts.size());
  EXPECT_FALSE(out.Finish(true, error));
  // The error text is the system's message for a full device.
  EXPECT_EQ("No space left on device", error);
  std::remove(report.c_str());
  rmdir(directory);
}

} // namespace
