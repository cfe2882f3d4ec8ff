// Throughput of each layer on the same synthetic report: libxml2 alone with empty callbacks (the
// floor), the attribute guard that runs ahead of it, building the document with pruning, and the
// whole formatter into a text sink; then the hot spots of the formatter in isolation, so a change
// to one of them can be judged alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <libxml/parser.h>

#include "HandlerRegistry.h"
#include "NodeToolkit.h"
#include "Qv_TransformXml.h"
#include "ReportGenerator.h"
#include "Xml_AttributeGuard.h"

namespace {

constexpr uint64_t kReportBytes = 16ull << 20;

const std::string &Report() {
  static const std::string report = ReportGenerator().Make(kReportBytes);
  return report;
}

void FeedInChunks(xmlParserCtxtPtr context, const std::string &xml) {
  for (size_t offset = 0; offset < xml.size(); offset += Xml_NotifyingParser::kChunkSize) {
    const size_t count = std::min(Xml_NotifyingParser::kChunkSize, xml.size() - offset);
    xmlParseChunk(context, xml.data() + offset, static_cast<int>(count), 0);
  }
  xmlParseChunk(context, nullptr, 0, 1);
}

void Libxml2EmptyCallbacks(benchmark::State &state) {
  const std::string &xml = Report();
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = [](void *, const xmlChar *, const xmlChar *, const xmlChar *, int,
                              const xmlChar **, int, int, const xmlChar **) {};
  handler.endElementNs = [](void *, const xmlChar *, const xmlChar *, const xmlChar *) {};
  handler.characters = [](void *, const xmlChar *, int) {};
  for (auto _ : state) {
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
    FeedInChunks(context, xml);
    xmlFreeParserCtxt(context);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(Libxml2EmptyCallbacks)->Unit(benchmark::kMillisecond);

// The attribute guard alone, over the report in the parser's blocks: the parsing thread's largest
// share beside libxml2's, where its scanning shortcuts are judged.
void ScanForOversizedTags(benchmark::State &state) {
  const std::string &xml = Report();
  for (auto _ : state) {
    xml_detail::AttributeGuard guard;
    for (size_t offset = 0; offset < xml.size(); offset += Xml_NotifyingParser::kChunkSize) {
      const size_t count = std::min(Xml_NotifyingParser::kChunkSize, xml.size() - offset);
      benchmark::DoNotOptimize(guard.scan(xml.data() + offset, count));
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(ScanForOversizedTags)->Unit(benchmark::kMillisecond);

// Builds every node and drops it as soon as it is complete.
class PruningParser : public Xml_NotifyingParser {
protected:
  void nodeCompleted(Xml_Node node) override { node.getParentNode().removeChild(node); }
};

// The argument is the number of threads the parse uses: libxml2 on the caller's thread, or on a
// second one while the caller builds (timed on the wall clock).
Xml_NotifyingParser::Threading ThreadsArgument(const benchmark::State &state) {
  return state.range(0) == 1 ? Xml_NotifyingParser::Threading::SameThread
                             : Xml_NotifyingParser::Threading::SeparateThread;
}

// Registers a benchmark taking ThreadsArgument: one run per threading, timed on the wall clock.
void OnOneAndTwoThreads(benchmark::internal::Benchmark *runs) {
  runs->Arg(1)->Arg(2)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);
}

void BuildAndPruneDocument(benchmark::State &state) {
  const std::string &xml = Report();
  for (auto _ : state) {
    PruningParser parser;
    parser.setThreading(ThreadsArgument(state));
    parser.parseMemory(xml.data(), xml.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BuildAndPruneDocument)->Apply(OnOneAndTwoThreads);

// Gathers the text as the command line does, into a buffer it empties now and then.
class BufferSink : public Qv_DisplayXml {
public:
  uint64_t bytes = 0;
  void AddText(const StringBase &text) override { Take(text); }
  void AddLink(const StringBase &, const StringBase &text, const StringBase &) override {
    Take(text);
  }

private:
  void Take(const StringBase &text) {
    m_buffer.append(text.c_str(), text.Length());
    if (m_buffer.size() >= 64 * 1024) {
      bytes += m_buffer.size();
      benchmark::DoNotOptimize(m_buffer.data());
      m_buffer.clear();
    }
  }
  std::string m_buffer;
};

// The whole formatter on a report: every node built, every section formatted into the sink.
void Format(benchmark::State &state, const std::string &xml) {
  Qv_FormatOptions options;
  uint64_t textBytes = 0;
  for (auto _ : state) {
    BufferSink sink;
    Qv_TransformXml formatter("bench.xml", &sink, &options);
    formatter.setThreading(ThreadsArgument(state));
    if (!formatter.FormatMemory(xml.data(), xml.size(), "bench.xml"))
      state.SkipWithError("the report did not format");
    textBytes = sink.bytes;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
  state.counters["text_MiB"] = double(textBytes) / (1 << 20);
}

void FormatWholeReport(benchmark::State &state) { Format(state, Report()); }
BENCHMARK(FormatWholeReport)->Apply(OnOneAndTwoThreads);

// The same paths in one constraint: one path report section of about the same size, held whole
// until it is complete. On one thread its MB/s matches the many small sections' (no cost grows
// faster than the section); on two it cannot overlap its formatting with the parse.
void FormatOneLargeSection(benchmark::State &state) {
  static const std::string report = [] {
    // A target just past the header and footer: exactly one constraint.
    const uint64_t frame = ReportGenerator(8).Make(0).size();
    const uint64_t constraintOfEight = ReportGenerator(8).Make(frame + 1).size() - frame;
    const int paths = static_cast<int>(8 * kReportBytes / constraintOfEight);
    return ReportGenerator(paths).Make(frame + 1);
  }();
  Format(state, report);
}
BENCHMARK(FormatOneLargeSection)->Apply(OnOneAndTwoThreads);

void RegistryLookup(benchmark::State &state) {
  Qv_FormatOptions options;
  Qv_TransformXml formatter("x.xml", nullptr, &options);
  const char *names[] = {"olPathDel", "olSlack", "olConstPath", "olDetPath", "olUnknown"};
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(HandlerRegistry::Instance().Find(names[i++ % 5]));
}
BENCHMARK(RegistryLookup);

// The hot spots a profile of the formatter shows, each beside what it replaced.

// One delay-table row's worth of formatting: padded site, marked delay, indent.
void FormatRowPieces(benchmark::State &state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    AppendFormat(out, "    %-*.*s", 21, 21, "TILE_7_11.C3");
    AppendFormat(out, "%c%7.*f%c  ", 'e', 3, 1.634, ' ');
    AppendFormat(out, "%*s", 55, " ");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(FormatRowPieces);

void FormatRowPiecesWithSnprintf(benchmark::State &state) {
  char buffer[256];
  for (auto _ : state) {
    int n = std::snprintf(buffer, sizeof buffer, "    %-*.*s", 21, 21, "TILE_7_11.C3");
    n += std::snprintf(buffer + n, sizeof buffer - n, "%c%7.*f%c  ", 'e', 3, 1.634, ' ');
    n += std::snprintf(buffer + n, sizeof buffer - n, "%*s", 55, " ");
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(FormatRowPiecesWithSnprintf);

const char *const kDecimals[] = {"0.412", "-1.634", "12.5", "1043.250", "0.050"};

void ScanReportDecimals(benchmark::State &state) {
  size_t i = 0;
  double value = 0.0;
  for (auto _ : state) {
    ScanDouble(kDecimals[i++ % 5], value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(ScanReportDecimals);

void ScanReportDecimalsWithStrtod(benchmark::State &state) {
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(std::strtod(kDecimals[i++ % 5], nullptr));
}
BENCHMARK(ScanReportDecimalsWithStrtod);

// The descendant search every path listing runs for its delay table.
void FindDelayRows(benchmark::State &state) {
  std::string xml = "<olConstPath><olSlack>-0.5</olSlack><olDetPath>";
  for (int i = 0; i < 12; ++i)
    xml += "<olPathDel><olSite>S.Q</olSite><olDelType>net</olDelType><olDelInfo>0.4</olDelInfo>"
           "<olComp>n</olComp><olBEL>b</olBEL></olPathDel>";
  xml += "</olDetPath></olConstPath>";
  Xml_NotifyingParser parser;
  parser.parseMemory(xml.data(), xml.size());
  const Xml_Node path = parser.getDocument().getDocumentElement();
  for (auto _ : state)
    benchmark::DoNotOptimize(path.getElementsByTagName("olPathDel").getLength());
}
BENCHMARK(FindDelayRows);

} // namespace

BENCHMARK_MAIN();
