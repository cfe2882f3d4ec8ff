// The bundled example, formatted through the public interface and through qv-report, must match
// its checked-in output byte for byte. The golden file is updated deliberately, after reading
// the difference line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Qv_FormatXmlReport.h"
#include "RecordingSink.h"
#include "TestFiles.h"

namespace {

class StringSink : public Qv_DisplayXml {
public:
  std::string text;
  void AddText(const StringBase &piece) override { text += piece.str(); }
};

TEST(GoldenReport, LibraryOutputMatchesTheCheckedInText) {
  StringSink sink;
  Qv_FormatOptions options;
  Qv_FormatXmlReport report(kExample.c_str(), &sink, options);
  ASSERT_TRUE(report.Format());
  const std::string golden = ReadFile(kGolden);
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(golden, sink.text);
}

// Report objects share nothing but the element table, so several may format at once, each
// calling its own sink on its own thread.
TEST(GoldenReport, ReportsFormattedOnSeveralThreadsAtOnceAreEachComplete) {
  constexpr int kThreads = 4;
  std::vector<StringSink> sinks(kThreads);
  std::vector<int> formatted(kThreads, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      Qv_FormatOptions options;
      for (int round = 0; round < 5; ++round) {
        sinks[i].text.clear();
        Qv_FormatXmlReport report(kExample.c_str(), &sinks[i], options);
        formatted[i] += report.Format();
      }
    });
  }
  for (std::thread &thread : threads)
    thread.join();
  const std::string golden = ReadFile(kGolden);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(5, formatted[i]);
    EXPECT_EQ(golden, sinks[i].text) << "thread " << i;
  }
}

TEST(GoldenReport, CommandLineOutputMatchesTheCheckedInText) {
  const std::string command = std::string("'") + QV_CLI_PATH + "' '" + kExample + "'";
  std::FILE *pipe = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  EXPECT_EQ(0, pclose(pipe));
  EXPECT_EQ(ReadFile(kGolden), output);
}

// Stray text between the children of the sections formatted by descending into their children
// (and before their end tags) changes nothing: it is no section's own text.
TEST(GoldenReport, StrayTextBetweenSectionChildrenChangesNothing) {
  const std::string xml = ReadFile(kExample);
  std::string stray;
  int strayPieces = 0;
  size_t copied = 0;
  // Walks the tags: inside one of those sections, a start or end tag at the section's own
  // level (a direct child starting, or the section ending) gets a piece of text before it,
  // except the first child.
  int depth = -1; // nesting below the open section; -1: none open
  bool firstChild = false;
  for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    const char next = xml[at + 1];
    if (next == '!' || next == '?')
      continue;
    const size_t close = xml.find('>', at);
    const bool endTag = next == '/';
    const bool empty = xml[close - 1] == '/';
    const size_t nameStart = at + (endTag ? 2 : 1);
    const std::string name =
        xml.substr(nameStart, xml.find_first_of(" \t\r\n/>", nameStart) - nameStart);
    if (depth < 0) {
      if (!endTag && (name == "olPathRpt" || name == "olNetRpt" || name == "olTIG" ||
                      name == "olSumRpt" || name == "olTerseErrRpt")) {
        depth = 0;
        firstChild = true;
      }
      continue;
    }
    if (depth == 0 && (endTag || !firstChild)) {
      stray += xml.substr(copied, at - copied) + "~stray~";
      copied = at;
      ++strayPieces;
    }
    if (endTag) {
      --depth;
    } else {
      firstChild = false;
      if (!empty)
        ++depth;
    }
  }
  stray += xml.substr(copied);
  ASSERT_GT(strayPieces, 8);
  FormatResult result = FormatXml(stray, Qv_FormatOptions());
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(ReadFile(kGolden), result.Text());
}

} // namespace
