// A report cut off anywhere (a full disk, a crashed analyser) formats what was complete before
// the cut and fails: what was written is always a beginning of the whole report's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "RecordingSink.h"
#include "Sanitizers.h"
#include "TestFiles.h"

namespace {

// Every prefix through the library (every 7th under the slower sanitizers), and every 11th with
// the parser on a thread of its own: before the root element ends it fails with one message and
// its text begins the full text; from there on (only white space follows) it is the full text.
TEST(Truncation, EveryPrefixFormatsABeginningOfTheWholeReport) {
  const std::string xml = ReadFile(kExample);
  const FormatResult whole = FormatXml(xml);
  ASSERT_TRUE(whole.ok);
  const std::string full = whole.Text();
  const size_t rootEnd = xml.rfind("</olReport>") + std::string("</olReport>").size();
  ASSERT_EQ(std::string::npos, xml.find_first_not_of(" \n", rootEnd));
  using Threading = Xml_NotifyingParser::Threading;
  for (Threading threading : {Threading::SameThread, Threading::SeparateThread}) {
    size_t lastLength = 0;
    const size_t stride = (kSanitized ? 7 : 1) * (threading == Threading::SameThread ? 1 : 11);
    for (size_t cut = 0; cut < xml.size(); cut += stride) {
      const FormatResult part = FormatXml(xml.substr(0, cut), TestOptions(), threading);
      const std::string text = part.Text();
      if (cut < rootEnd) {
        ASSERT_FALSE(part.ok) << "cut at " << cut;
        ASSERT_EQ(1u, part.messages.size()) << "cut at " << cut;
        ASSERT_EQ(0, full.compare(0, text.size(), text)) << "cut at " << cut;
        // A longer beginning never formats less.
        ASSERT_LE(lastLength, text.size()) << "cut at " << cut;
        lastLength = text.size();
      } else {
        ASSERT_TRUE(part.ok) << "cut at " << cut;
        ASSERT_EQ(full, text) << "cut at " << cut;
      }
    }
    // The last section before the end of the root was formatted before the cut reached it.
    EXPECT_LT(full.size() / 2, lastLength);
  }
}

// The same through qv-report at a stride: exit 1 for a cut report and 0 for the whole one, and
// standard output always a beginning of the whole output.
TEST(Truncation, TheProgramWritesABeginningOfItsOutputAndExitsOne) {
  const std::string xml = ReadFile(kExample);
  char pattern[] = "/tmp/qv_cut_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const std::string dir = pattern;
  const std::string input = dir + "/cut.xml", output = dir + "/out.txt";
  const auto run = [&](size_t cut, std::string &out) {
    std::ofstream(input, std::ios::binary) << xml.substr(0, cut);
    const std::string command = std::string("'") + QV_CLI_PATH + "' '" + input + "' >'" + output +
                                "' 2>/dev/null </dev/null";
    const int status = std::system(command.c_str());
    out = ReadFile(output);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string full;
  ASSERT_EQ(0, run(xml.size(), full));
  const size_t rootEnd = xml.rfind("</olReport>") + std::string("</olReport>").size();
  for (size_t cut = 0; cut < rootEnd; cut += kSanitized ? 307 : 61) {
    std::string out;
    ASSERT_EQ(1, run(cut, out)) << "cut at " << cut;
    ASSERT_EQ(0, full.compare(0, out.size(), out)) << "cut at " << cut;
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
