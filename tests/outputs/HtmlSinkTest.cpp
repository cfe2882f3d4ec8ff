#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
// without the advice cards, the data for the script and tags, references resolved.
std::string PaneText(const std::string &page) {
  const size_t start = page.find("<div id=\"report\">") + 17;
  std::string pane = page.substr(start, page.rfind("</main>") - start);
  for (const char *element : {"<aside[\\s\\S]*?</aside>", "<div class=\"notice\"[\\s\\S]*?</div>",
                              "<script[\\s\\S]*?</script>"})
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

  // Each path row names the listing it was printed in: the block whose entry shows its figure.
  const std::regex row(
      "\\[(\\d+),(\\d+|null),\"(?:[^\"\\\\]|\\\\.)*\",\"[^\"]*\",\"\\w+\",(-?[\\d.]+),");
  int rows = 0;
  for (std::sregex_iterator at(page.begin(), page.end(), row), end; at != end; ++at, ++rows) {
    const std::string listing = (*at)[2];
    ASSERT_NE("null", listing) << "path " << (*at)[1];
    const size_t id = page.find(" id=\"i" + listing + "\"");
    ASSERT_NE(std::string::npos, id);
    EXPECT_EQ(0u, page.compare(page.rfind('<', id), 17, "<div class=\"ls ix")) << listing;
    const size_t entry = page.find("data-t=\"", id) + 8;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.3fns", std::stod((*at)[3]));
    EXPECT_NE(std::string::npos, page.substr(entry, page.find('"', entry) - entry).find(figure))
        << "path " << (*at)[1] << " in listing " << listing;
  }
  EXPECT_EQ(6, rows);
}

Qv_PathRecord PathRecord(unsigned long long ordinal, double value) {
  Qv_PathRecord path;
  path.ordinal = ordinal;
  path.constraint = "TS_a";
  path.listing = "olConstPath";
  path.headline = "Slack (setup path)";
  path.value = value;
  path.failing = value < 0;
  path.source = "a";
  path.destination = "b";
  path.sourceClock = Qv_ClockRecord{"clk", std::string("rising"), 0.0};
  return path;
}

Qv_ConstraintRecord ConstraintRecord(const std::string &name) {
  Qv_ConstraintRecord constraint;
  constraint.name = name;
  constraint.timingErrors = 1;
  constraint.met = false;
  constraint.worstSlack = -0.25;
  constraint.totalNegativeSlack = -0.25;
  constraint.pathsListed = 1;
  return constraint;
}

// The path and constraint rows of a page, as the sink wrote them.
std::vector<std::string> DataRows(const std::string &page, const std::string &kind) {
  std::vector<std::string> rows;
  const std::string start = "<script type=\"application/json\" class=\"qv-" + kind + "\">";
  for (size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
    const size_t first = page.find("\"rows\":[", at) + 8;
    std::string batch = page.substr(first, page.find("]}</script>", at) - first);
    for (size_t row = 0; row < batch.size();) {
      const size_t end = batch.find("],[", row);
      rows.push_back(
          batch.substr(row, end == std::string::npos ? std::string::npos : end + 1 - row));
      row = end == std::string::npos ? batch.size() : end + 2;
    }
  }
  return rows;
}

TEST(HtmlSinkRecords, EachRowNamesItsListingAndEachConstraintItsBanner) {
  const std::string page = CaptureOutput([](OutputFile &out) {
    HtmlSink sink(out, "records.xml");
    sink.BeginSubtopic("Timing Constraints", 0, false);
    sink.BeginSubtopic("Elsewhere", 1, false);
    sink.BeginSubtopic("TS_a", 1, true);
    sink.AddIndex(" -0.250ns a   to   b", true);
    sink.AddText(StringBase("Slack: -0.250ns\n" + kRule + "\n"));
    sink.AddPathRecord(PathRecord(1, -0.25));
    // A net's listing is no path's; a record after it had no listing of its own.
    sink.AddIndex("Slack:  -0.215ns n", true);
    sink.AddText(StringBase("Slack: -0.215ns n\n" + kRule + "\n"));
    sink.AddPathRecord(PathRecord(2, 0.5));
    sink.BeginSubtopic("Hold Violations: TS_a", 1, true);
    sink.AddIndex("  0.100ns a   to   b", false);
    sink.AddText("Hold Violation: 0.100ns\n");
    sink.AddPathRecord(PathRecord(3, 0.1)); // before its rule
    sink.AddText(StringBase(kRule + "\n"));
    sink.AddConstraintRecord(ConstraintRecord("TS_a"));
    sink.BeginSubtopic("TS_b", 1, false);
    sink.AddConstraintRecord(ConstraintRecord("TS_c"));
    sink.Finish(true);
  });
  EXPECT_EQ((std::vector<std::string>{
                "[1,1,\"TS_a\",\"Slack (setup path)\",\"slack\",-0.25,true,null,null,null,\"a\","
                "\"b\",\"clk\",null]",
                "[2,null,\"TS_a\",\"Slack (setup path)\",\"slack\",0.5,false,null,null,null,\"a\","
                "\"b\",\"clk\",null]",
                "[3,3,\"TS_a\",\"Slack (setup path)\",\"slack\",0.1,false,null,null,null,\"a\","
                "\"b\",\"clk\",null]"}),
            DataRows(page, "paths"));
  // The banner is the level-1 subtopic of the constraint's name, not the one before it nor the
  // path group after it; a constraint whose banner never came has none.
  EXPECT_EQ((std::vector<std::string>{"[\"TS_a\",3,null,-0.25,-0.25,1,null,null,1,0,false]",
                                      "[\"TS_c\",null,null,-0.25,-0.25,1,null,null,1,0,false]"}),
            DataRows(page, "constraints"));
  EXPECT_NE(std::string::npos, page.find("<span class=\"st\" id=\"s3\" data-n=\"1\" data-v=\"1\" "
                                         "data-f=\"1\" data-t=\"TS_a\">"));
  EXPECT_EQ("Slack: -0.250ns\n" + kRule + "\nSlack: -0.215ns n\n" + kRule +
                "\nHold Violation: 0.100ns\n" + kRule + "\n",
            PaneText(page));
}

TEST(HtmlSinkRecords, RowsGoOutInBatchesAsTheyComeSoMemoryStaysFlat) {
  const unsigned records = HtmlSink::kRecordBatchRows * 2 + 1;
  const std::string page = CaptureOutput([&](OutputFile &out) {
    HtmlSink sink(out, "many.xml");
    for (unsigned i = 1; i <= records; ++i) {
      sink.AddText(StringBase("line " + std::to_string(i) + "\n"));
      sink.AddPathRecord(PathRecord(i, 1.0));
    }
    // One name larger than a batch may hold sends its batch out at once.
    Qv_PathRecord wide = PathRecord(records + 1, 1.0);
    wide.source = std::string(HtmlSink::kRecordBatchBytes, 'w');
    sink.AddPathRecord(wide);
    sink.AddText("last line\n");
    sink.Finish(true);
  });
  EXPECT_EQ(records + 1, DataRows(page, "paths").size());
  const std::string start = "class=\"qv-paths\"";
  // Two full batches, and the last row with the wide one, which did not wait for the end.
  EXPECT_EQ(3, Count(page, start));
  // The full batches stand among the text where they filled, not at the end of the page.
  const size_t second = page.find(start, page.find(start) + 1);
  EXPECT_LT(page.find("line " + std::to_string(HtmlSink::kRecordBatchRows * 2) + "\n"), second);
  EXPECT_LT(second, page.find("line " + std::to_string(HtmlSink::kRecordBatchRows * 2 + 1) + "\n"));
  EXPECT_LT(page.rfind(start), page.find("last line"));
}

TEST(HtmlSinkRecords, NamesCannotEndTheirScriptAndReadAsThePaneShowsThem) {
  const std::string page = CaptureOutput([](OutputFile &out) {
    HtmlSink sink(out, "odd.xml");
    Qv_PathRecord path = PathRecord(1, std::nan(""));
    path.source = "</script><script>alert(1)</script><!--";
    path.destination = std::string("q\"\\\xe2\x80\xa8\xe2\x80\xa9\xff\x01", 11) + '\0';
    path.requirement = -INFINITY;
    sink.AddPathRecord(path);
    sink.Finish(true);
  });
  const std::vector<std::string> rows = DataRows(page, "paths");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("[1,null,\"TS_a\",\"Slack (setup path)\",\"slack\",\"nan\",false,\"-inf\",null,null,"
            "\"\\u003c/script>\\u003cscript>alert(1)\\u003c/script>\\u003c!--\","
            "\"q\\\"\\\\\\u2028\\u2029\\ufffd\\u0001\\ufffd\",\"clk\",null]",
            rows[0]);
  EXPECT_EQ(1, Count(page, "<script type=\"application/json\" class"));
  EXPECT_EQ(Count(page, "<script"), Count(page, "</script>"));
}

TEST(HtmlSinkRecords, TheSummaryCountsUnmetConstraintsAsTheReportDoesOrElseByBanner) {
  Qv_HeaderRecord header;
  header.design = "d<1>.ncd";
  Qv_ReportTotals totals;
  totals.timingErrors = 4;
  totals.timingScore = 832;
  totals.constraints = 5;
  totals.constraintsMet = 2;
  totals.pathsListed = 6;
  totals.failingPaths = 3;
  totals.worstSlack = -0.318;
  totals.totalNegativeSlack = -0.617;
  const auto summary = [&](const Qv_ReportTotals *ending) {
    const std::string page = CaptureOutput([&](OutputFile &out) {
      HtmlSink sink(out, "summary.xml");
      sink.AddHeaderRecord(header);
      if (ending)
        sink.EndReport(*ending, true);
      sink.Finish(ending != nullptr);
    });
    const size_t start = page.find("id=\"qv-summary\">") + 16;
    return page.substr(start, page.find("</script>", start) - start);
  };
  EXPECT_EQ(
      "{\"complete\":true,\"header\":{\"design\":\"d\\u003c1>.ncd\",\"device\":null,"
      "\"package\":null,\"speed\":null,\"report_kind\":null},\"totals\":{\"timing_errors\":4,"
      "\"timing_score\":832,\"constraints\":5,\"constraints_met\":2,\"constraints_not_met\":3,"
      "\"paths_listed\":6,\"failing_paths\":3,\"worst_slack\":-0.318,"
      "\"total_negative_slack\":-0.617}}",
      summary(&totals));
  totals.constraintsNotMet = 7;
  EXPECT_NE(std::string::npos, summary(&totals).find("\"constraints_not_met\":7,"));
  EXPECT_NE(std::string::npos, summary(nullptr).find("\"complete\":false,"));
  EXPECT_NE(std::string::npos, summary(nullptr).find("\"totals\":null}"));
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
