/*
 * Holds the table of output formats and the lookup over it. Each row pairs a --format name and its
 * usage text with a factory that builds the sink into the given OutputFile. Most sinks need only
 * the file, so the Make template ignores the settings; html and summary have their own factories,
 * which take the report name or the top count from the settings.
 */
#include "Formats.h"

#include "Advice.h"
#include "CsvSink.h"
#include "EventsSink.h"
#include "HtmlSink.h"
#include "PathsSink.h"
#include "SummarySink.h"
#include "TextSink.h"

namespace {

template <typename Sink> std::unique_ptr<OutputSink> Make(OutputFile &out, const OutputSettings &) {
  return std::unique_ptr<OutputSink>(new Sink(out));
}

// The page is titled with the report's file name, without its directory.
std::unique_ptr<OutputSink> MakeHtml(OutputFile &out, const OutputSettings &settings) {
  const std::string &report = settings.report;
  // Only '/' is looked for: "reports/run.twr" titles the page "run.twr", and a name without a
  // slash is used whole.
  const size_t slash = report.find_last_of('/');
  return std::unique_ptr<OutputSink>(
      new HtmlSink(out, slash == std::string::npos ? report : report.substr(slash + 1)));
}

std::unique_ptr<OutputSink> MakeSummary(OutputFile &out, const OutputSettings &settings) {
  return std::unique_ptr<OutputSink>(new SummarySink(out, settings.top));
}

} // namespace

const std::vector<OutputFormat> &OutputFormats() {
  // A function-local static, built on the first call and returned by reference, so the pointer
  // FindOutputFormat returns stays valid for the whole run.
  static const std::vector<OutputFormat> kFormats = {
      {"text", "the plain timing report", Make<TextSink>},
      {"events", "every sink call, one JSON object a line", Make<EventsSink>},
      {"html",
       "one self-contained page: the report with\n"
       "outline, index, messages and advice, a\n"
       "sortable paths table and a dashboard\n"
       "(slack histogram, clock crossings,\n"
       "constraints)",
       MakeHtml},
      {"advice",
       "plain-language advice for each failing\n"
       "or unconstrained path",
       Make<AdviceSink>},
      {"paths", "one JSON object per listed path", Make<PathsSink>},
      {"csv", "the listed paths as CSV, one row each", Make<CsvSink>},
      {"summary",
       "one JSON document: totals, constraints,\n"
       "clock pairs and the worst paths (--top)",
       MakeSummary},
  };
  return kFormats;
}

const OutputFormat *FindOutputFormat(const std::string &name) {
  for (const OutputFormat &format : OutputFormats())
    if (name == format.name)
      return &format;
  // An unknown name, compared exactly and case-sensitively, gives nullptr.
  return nullptr;
}
