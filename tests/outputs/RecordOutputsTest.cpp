// The record outputs: --format paths (JSON Lines), csv and summary.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CsvSink.h"
#include "PathFields.h"
#include "PathsSink.h"
#include "RecordingSink.h"
#include "SinkOutput.h"
#include "SummarySink.h"
#include "TestFiles.h"

namespace {

// Counts overlapping matches because each search resumes one character past the last match, so
// "aa" is found 3 times in "aaaa".
size_t Count(const std::string &text, const std::string &piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(RecordOutputs, NamesAreEscapedAndAbsentValuesAreNullOrEmpty) {
  Qv_PathRecord record;
  record.ordinal = 7;
  record.listing = "olConstPath";
  // The source holds a quote, a comma, a newline and a lone 0xff byte, so both outputs must show
  // how they escape each of them.
  record.source = std::string("a\"b,c\nd\xff");
  record.value = -0.318;
  // An infinite requirement comes out as the string "inf" in both the JSON and the CSV.
  record.requirement = std::numeric_limits<double>::infinity();
  record.levels = 2;
  const std::string json =
      CaptureOutput([&](OutputFile &out) { PathsSink(out).AddPathRecord(record); });
  // The record must open the output, with keys in a fixed order and the fields left unset
  // (constraint, headline, source_kind) written as null.
  EXPECT_EQ(0u, json.find("{\"ordinal\":7,\"constraint\":null,\"listing\":\"olConstPath\","
                          "\"headline\":null,\"value\":-0.318,\"failing\":false,"
                          "\"source\":\"a\\\"b,c\\nd\\u00ff\",\"source_kind\":null,"))
      << json;
  EXPECT_NE(std::string::npos, json.find("\"requirement\":\"inf\",\"data_path_delay\":null,"
                                         "\"levels\":2,"));
  // One record gives exactly one line, ending in a newline.
  EXPECT_EQ(1u, Count(json, "\n"));

  const std::string csv =
      CaptureOutput([&](OutputFile &out) { CsvSink(out).AddPathRecord(record); });
  const size_t rowStart = csv.find("\r\n") + 2;
  EXPECT_EQ(0u, csv.find("ordinal,constraint,listing,headline,value,failing,source,"));
  // In CSV, unset fields are empty cells. The source is quoted, with its quote doubled and its
  // newline kept raw, and the 0xff byte becomes the UTF-8 bytes of U+FFFD.
  EXPECT_EQ(rowStart,
            csv.find("7,,olConstPath,,-0.318,false,\"a\"\"b,c\nd\xEF\xBF\xBD\",,", rowStart))
      << csv;
  EXPECT_NE(std::string::npos, csv.find(",inf,,2,", rowStart));
  // One CRLF ends the header and one ends the single row.
  EXPECT_EQ(2u, Count(csv, "\r\n"));
  // As many cells in the row as keys in the header.
  EXPECT_EQ(kPathFieldCount - 1, Count(csv.substr(0, rowStart), ","));
}

TEST(RecordOutputs, TheSummaryAddsUpTheDemoReport) {
  const std::string xml = ReadFile(kExample);
  const std::string summary = CaptureOutput([&](OutputFile &out) {
    // The 2 given to the sink matches the two entries expected under worst_paths below.
    SummarySink sink(out, 2);
    EXPECT_TRUE(FormatXmlInto(xml, sink));
    // Finish(true) is what lets the summary open with "complete":true.
    sink.Finish(true);
  });
  EXPECT_EQ(0u, summary.find("{\"complete\":true,\n\"header\":{\"design\":\"lantern.ncd\","
                             "\"device\":\"eskarb120\",\"package\":null,\"speed\":\"-2\","
                             "\"report_kind\":\"verbose report\"},\n\"totals\":{"
                             "\"timing_errors\":4,\"timing_score\":832,\"constraints_met\":2,"
                             "\"constraints_not_met\":3,\"paths_listed\":6,\"failing_paths\":3,"
                             "\"worst_slack\":-0.318,\"total_negative_slack\":-0.617},\n"))
      << summary;
  // Five constraints; the clock pairs; the two worst paths, worst first.
  EXPECT_EQ(5u, Count(summary, "\"item_noun\""));
  EXPECT_NE(std::string::npos,
            summary.find("{\"source_clock\":\"lamp_clk\",\"destination_clock\":\"lamp_clk\","
                         "\"worst_slack\":-0.318,\"paths_listed\":3,\"failing_paths\":2}"));
  const size_t worst = summary.find("\"worst_paths\":[");
  EXPECT_EQ(2u, Count(summary.substr(worst), "\"ordinal\""));
  // Worst first: the -0.318 path must come before the -0.207 one in the worst_paths array.
  EXPECT_LT(summary.find("\"value\":-0.318", worst), summary.find("\"value\":-0.207", worst));

  // The paths output holds one line per listing, the same as the summary counts.
  const std::string paths = CaptureOutput([&](OutputFile &out) {
    PathsSink sink(out);
    EXPECT_TRUE(FormatXmlInto(xml, sink));
  });
  // Six lines here agree with the summary's paths_listed of 6 for the same report.
  EXPECT_EQ(6u, Count(paths, "\n"));
}

} // namespace
