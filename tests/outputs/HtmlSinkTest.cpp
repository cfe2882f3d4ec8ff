#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "HtmlSink.h"
#include "Qv_PathDataImpl.h"
#include "RecordingSink.h"
#include "SinkOutput.h"

namespace {

const std::string kRule(80, '-');

TEST(HtmlListingEntry, PathAndNetEntriesOpenListingsOtherEntriesDoNot) {
  for (const char *entry : {" -0.318ns a   to   b", "  1.174ns a   to   b",
                            "  3.871ns pad   before   q", "Slack:  -0.215ns lantern/glow_rst",
                            "Delay:     0.842ns n", "    nanns a   to   b", " -0.250ns pad_out"})
    EXPECT_TRUE(IsListingEntry(entry)) << entry;
  for (const char *entry :
       {"", "Timing Report Description", "TS_wick_in", "Pad to Pad", "Setup/Hold to clock clk",
        "1.5ns", "12ns x", ".5ns x", "-ns x", "Slack:", "Clock clk_2.5ns to Pad"})
    EXPECT_FALSE(IsListingEntry(entry)) << entry;
}

// The text a browser shows in the report pane: the page between the pane's start and its end,
// without the advice cards and tags, references resolved.
std::string PaneText(const std::string &page) {
  const size_t start = page.find("<div id=\"report\">") + 17;
  std::string pane = page.substr(start, page.rfind("</main>") - start);
  for (const char *element : {"<aside[\\s\\S]*?</aside>", "<div class=\"notice\"[\\s\\S]*?</div>"})
    pane = std::regex_replace(pane, std::regex(element), "");
  pane = std::regex_replace(pane, std::regex("<[^>]*>"), "");
  for (const auto &reference : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#13;", "\r"}, {"&amp;", "&"}}) {
    for (size_t at = 0; (at = pane.find(reference.first, at)) != std::string::npos;
         at += reference.second.size())
      pane.replace(at, reference.first.size(), reference.second);
  }
  return pane;
}

int Count(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
    ++n;
  return n;
}

Qv_PathData Unconstrained() {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  record->m_flags = PathFlag::Unconstrained;
  return Qv_PathData(record);
}

TEST(HtmlSink, WrapsEachListingFromItsEntryToItsRuleWithItsCardBeside) {
  const std::string page = CaptureOutput([](OutputFile &out) {
    HtmlSink sink(out, "r<1>.xml");
    sink.BeginSubtopic("TS_a & b", 1, true);
    sink.AddText(StringBase("banner\n" + kRule + "\n"));
    sink.AddIndex(" -0.100ns a   to   b", true);
    sink.AddText("Slack:  -0.100ns\n  Source: ");
    sink.AddLink("bel", "a", "a");
    sink.AddText("\n");
    sink.AddImprovementWizard(Unconstrained());
    sink.AddText(StringBase("  table\n" + std::string(79, '-') + "\n" + kRule + "\n"));
    sink.AddText("after\n");
    sink.AddIndex("TS_a", false);
    sink.AddMessageIndex("WARNING: w", Port_MsgMan::Warning);
    sink.Finish(true);
  });
  EXPECT_EQ(0u, page.find("<!DOCTYPE html>"));
  EXPECT_NE(std::string::npos, page.find("<title>r&lt;1&gt;.xml &middot; timing report</title>"));
  EXPECT_NE(std::string::npos, page.find("Content-Security-Policy\" content=\"default-src 'none'"));
  EXPECT_EQ("banner\n" + kRule + "\nSlack:  -0.100ns\n  Source: a\n  table\n" +
                std::string(79, '-') + "\n" + kRule + "\nafter\n",
            PaneText(page));

  // The listing is held until its end, so its opening tag knows its five lines and its card.
  const size_t listing = page.find("<div class=\"ls ix f w\" data-f=\"1\" id=\"i1\" data-n=\"3\" "
                                   "data-t=\" -0.100ns a   to   b\" style=\"--n:5\">");
  const size_t card = page.find("<aside class=\"adv\" id=\"a1\">");
  const size_t body = page.find("<div class=\"lb\">");
  // The listing ends right after the 80-dash rule, not at the 79-dash line of its table.
  const size_t end = page.find(kRule + "\n</div></div></div>");
  const size_t after = page.find("after\n");
  ASSERT_NE(std::string::npos, listing);
  EXPECT_LT(listing, card);
  EXPECT_LT(card, body);
  EXPECT_LT(body, end);
  EXPECT_LT(end, after);
  // The link is plain text in its chunk, named in the chunk's table: 27 units in, 1 long, of
  // the first kind.
  EXPECT_NE(std::string::npos, page.find("data-a=\"27,1,0\">Slack:  -0.100ns\n  Source: a\n"));
  EXPECT_EQ(std::string::npos, page.find("<a "));
  EXPECT_NE(std::string::npos, page.find("id=\"qv-kinds\">[\"bel\"]</script>"));
  EXPECT_NE(std::string::npos, page.find("data-key=\"unconstrained\""));
  EXPECT_NE(std::string::npos,
            page.find("<span class=\"st\" id=\"s1\" data-n=\"1\" data-v=\"1\" data-f=\"1\" "
                      "data-t=\"TS_a &amp; b\"></span>"));
  // An entry that is not a listing is a marker in the text; so is a message.
  EXPECT_NE(std::string::npos,
            page.find("<span class=\"ix\" id=\"i2\" data-n=\"9\" data-t=\"TS_a\"></span>"));
  EXPECT_NE(std::string::npos, page.find("<span class=\"ms\" id=\"m1\" data-n=\"9\" data-y=\"1\""));
  EXPECT_EQ(std::string::npos, page.find("class=\"notice\""));
  EXPECT_EQ(page.size() - 16, page.rfind("</body>\n</html>\n"));
}

TEST(HtmlSink, LinkTablesCountWhatTheBrowserReadsAndKeepOnlyObjectsThatDiffer) {
  const std::string page = CaptureOutput([](OutputFile &out) {
    HtmlSink sink(out, "links.xml");
    sink.AddText("\xf0\x9d\x84\x9e<");
    sink.AddLink("net", "n&1", "n&1");
    sink.AddText(" ");
    // A net padded into its column names the net without the padding; a delay table's net is
    // named by its text whatever its object; a link without a kind or text is only text.
    sink.AddLink("net", "n2  ", "n2");
    sink.AddLink("netpath", "n3", "row context");
    sink.AddLink("", "plain", "plain");
    sink.AddLink("bel", "</script>", "</script>");
    sink.AddText("\n");
    sink.AddLink("net", "n4", "\"q\"");
    sink.Finish(true);
  });
  EXPECT_EQ("\xf0\x9d\x84\x9e<n&1 n2  n3plain</script>\nn4", PaneText(page));
  EXPECT_NE(std::string::npos,
            page.find("data-a=\"3,3,0,1,4,1,0,2,2,5,9,4,1,2,1\" data-o=\"[&quot;n2&quot;,"
                      "&quot;\\&quot;q\\&quot;&quot;]\">"));
  // The kind names are data for the script; a '<' in them could not end its element.
  EXPECT_NE(std::string::npos, page.find("[\"net\",\"netpath\",\"bel\"]</script>"));
}

TEST(HtmlSink, GroupsTheTextWithItsHeightInBothViews) {
  std::string text;
  for (unsigned long long i = 0; i < HtmlSink::kGroupRows + 10; ++i)
    text += "line\n";
  const std::string page = CaptureOutput([&](OutputFile &out) {
    HtmlSink sink(out, "groups.xml");
    sink.AddText(StringBase(text));
    sink.AddIndex(" -0.100ns a   to   b", true);
    sink.AddText(StringBase("l1\nl2\n" + kRule + "\n"));
    sink.AddIndex("  0.200ns c   to   d", false);
    sink.AddText(StringBase("m1\n" + kRule + "\n"));
    sink.Finish(true);
  });
  EXPECT_EQ(2, Count(page, "<div class=\"g\""));
  const std::string rows = std::to_string(HtmlSink::kGroupRows);
  EXPECT_NE(std::string::npos,
            page.find("<div class=\"g\" style=\"--n:" + rows + ";--f:" + rows + "\">"));
  // Ten lines, then three of a failing listing, then two of a passing one the failing-only
  // view hides.
  EXPECT_NE(std::string::npos, page.find("<div class=\"g\" style=\"--n:15;--f:13\">"));
  EXPECT_EQ(Count(page, "<div"), Count(page, "</div>"));

  // A listing too big to hold goes out as it comes, its group with it: memory stays bounded.
  char directory[] = "/tmp/qv_html_groups_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(directory));
  const std::string target = std::string(directory) + "/page.html";
  const std::string line = std::string(99, 'x') + "\n";
  {
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.OpenReplacing(target, error)) << error;
    HtmlSink sink(out, "big.xml");
    sink.AddIndex("Delay:     0.842ns n", false);
    for (size_t size = 0; size < 3 * HtmlSink::kGroupBytesHeld; size += line.size())
      sink.AddText(StringBase(line));
    out.Flush();
    // Nothing but the temporary file beside the target holds the page so far.
    size_t written = 0;
    struct stat status;
    DIR *dir = opendir(directory);
    while (dirent *entry = readdir(dir))
      if (entry->d_name[0] != '.' &&
          stat((std::string(directory) + "/" + entry->d_name).c_str(), &status) == 0)
        written += static_cast<size_t>(status.st_size);
    closedir(dir);
    EXPECT_LT(HtmlSink::kGroupBytesHeld, written);
    sink.AddText(StringBase(kRule + "\n"));
    sink.Finish(true);
    ASSERT_TRUE(out.Finish(true, error)) << error;
  }
  std::ifstream in(target, std::ios::binary);
  std::stringstream big;
  big << in.rdbuf();
  EXPECT_EQ(1, Count(big.str(), "<div class=\"g\""));
  EXPECT_EQ(Count(big.str(), "<div"), Count(big.str(), "</div>"));
  std::remove(target.c_str());
  rmdir(directory);
}

TEST(HtmlSink, CutsLongTextIntoChunksThatKnowTheirLines) {
  const unsigned lines = HtmlSink::kChunkLines * 2 + 5;
  std::string text;
  for (unsigned i = 0; i < lines; ++i)
    text += "line " + std::to_string(i + 1) + "\n";
  text += "open end";
  const std::string page = CaptureOutput([&](OutputFile &out) {
    HtmlSink sink(out, "big.xml");
    sink.AddText(text.c_str());
    sink.Finish(false);
  });
  EXPECT_EQ(text, PaneText(page));
  const std::string chunk = "<div class=\"c\" style=\"--n:";
  EXPECT_EQ(3, Count(page, chunk));
  EXPECT_NE(std::string::npos,
            page.find(chunk + std::to_string(HtmlSink::kChunkLines) + "\" data-l=\"1\">line 1\n"));
  EXPECT_NE(std::string::npos,
            page.find(chunk + "6\" data-l=\"" + std::to_string(HtmlSink::kChunkLines * 2 + 1) +
                      "\">line " + std::to_string(HtmlSink::kChunkLines * 2 + 1) + "\n"));
  // A report that broke off says so below the text.
  EXPECT_NE(std::string::npos, page.find("class=\"notice\""));

  // One enormous line is cut into several chunks instead of growing one without bound.
  const std::string huge(HtmlSink::kChunkBytes * 3, 'x');
  const std::string wide = CaptureOutput([&](OutputFile &out) {
    HtmlSink sink(out, "wide.xml");
    for (size_t at = 0; at < huge.size(); at += 4096)
      sink.AddText(StringBase(huge.data() + at, 4096));
    sink.Finish(true);
  });
  EXPECT_EQ(huge, PaneText(wide));
  EXPECT_LE(3, Count(wide, chunk));
}

TEST(HtmlSink, TheDemoReportKeepsItsTextAndGetsACardForEachClassifiedPath) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml", std::ios::binary);
  std::stringstream xml;
  xml << in.rdbuf();
  RecordingSink recording;
  ASSERT_TRUE(FormatXmlInto(xml.str(), recording));
  const std::string page = CaptureOutput([&](OutputFile &out) {
    HtmlSink sink(out, "demo-report.xml");
    ASSERT_TRUE(FormatXmlInto(xml.str(), sink));
    sink.Finish(true);
  });
  EXPECT_EQ(recording.Text(), PaneText(page));
  EXPECT_EQ(recording.paths.size(), static_cast<size_t>(Count(page, "<aside class=\"adv")));
  EXPECT_EQ(recording.Calls(SinkCall::Subtopic).size(),
            static_cast<size_t>(Count(page, "<span class=\"st\"")));
  EXPECT_EQ(recording.Calls(SinkCall::Index).size(),
            static_cast<size_t>(Count(page, " ix") + Count(page, "\"ix\"")));
  EXPECT_EQ(Count(page, "<div class=\"ls"), Count(page, "<div class=\"lh\">"));
  // Every listing was closed where its rule ended it.
  EXPECT_EQ(Count(page, "<div"), Count(page, "</div>"));
}

// On a full disk the sinks throw at the first failed write while the report is formatted, which
// stops the library; what they write after formatting (Finish) never throws.
TEST(OutputSinks, StopAtTheFirstFailedWriteAndFinishQuietly) {
  struct stat status;
  if (stat("/dev/full", &status) != 0 || !S_ISCHR(status.st_mode))
    GTEST_SKIP() << "/dev/full is not a device here";
  const std::string line = std::string(99, 'x') + "\n";
  {
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.OpenReplacing("/dev/full", error)) << error;
    HtmlSink sink(out, "full.xml");
    int written = 0;
    EXPECT_THROW(for (; written < 100000; ++written) sink.AddText(StringBase(line)),
                 OutputFile::WriteError);
    EXPECT_LT(written, 2000); // about one buffer, not the whole report
    EXPECT_NO_THROW(sink.Finish(false));
    EXPECT_FALSE(out.Finish(false, error));
  }
  {
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.OpenReplacing("/dev/full", error)) << error;
    AdviceSink sink(out);
    int written = 0;
    EXPECT_THROW(for (; written < 100000; ++written) sink.AddImprovementWizard(Unconstrained()),
                 OutputFile::WriteError);
    EXPECT_LT(written, 5000);
    EXPECT_NO_THROW(sink.Finish(false));
    EXPECT_FALSE(out.Finish(false, error));
  }
}

} // namespace
