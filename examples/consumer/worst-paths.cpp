// worst-paths: the worst listed paths of a timing report, from the library's path records
// rather than its text. The sink takes the records only; the report text is not kept.
//
//   worst-paths design.xml [COUNT]
#include <Qv_FormatXmlReport.h>
#include <Qv_Records.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class WorstPaths : public Qv_DisplayXml, public Qv_RecordSink {
public:
  explicit WorstPaths(size_t count) : m_count(count) {}

  // Without these the library's default would print the report text.
  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}

  void AddPathRecord(const Qv_PathRecord &path) override {
    // Only listings that show a slack can be ranked by it.
    if (!path.value || path.measure != Qv_PathRecord::Measure::Slack)
      return;
    m_paths.push_back({*path.value, path.constraint.value_or("(no constraint)"),
                       path.source.value_or("?"), path.destination.value_or("?"),
                       path.sourceClock ? path.sourceClock->name : "-",
                       path.destinationClock ? path.destinationClock->name : "-"});
    // Keep the list short: sort now and then, drop all but the worst.
    if (m_paths.size() >= 4 * m_count + 64)
      Trim();
  }
  void EndReport(const Qv_ReportTotals &totals, bool) override { m_totals = totals; }

  void Print() {
    Trim();
    std::printf("%llu paths listed, %llu failing", m_totals.pathsListed, m_totals.failingPaths);
    if (m_totals.worstSlack)
      std::printf(", worst slack %.3fns", *m_totals.worstSlack);
    std::printf("\n");
    for (const Path &path : m_paths)
      std::printf("%9.3fns  %s -> %s  (%s -> %s)  %s\n", path.slack, path.source.c_str(),
                  path.destination.c_str(), path.sourceClock.c_str(), path.destinationClock.c_str(),
                  path.constraint.c_str());
  }

private:
  struct Path {
    double slack;
    std::string constraint, source, destination, sourceClock, destinationClock;
  };
  void Trim() {
    std::stable_sort(m_paths.begin(), m_paths.end(),
                     [](const Path &a, const Path &b) { return a.slack < b.slack; });
    if (m_paths.size() > m_count)
      m_paths.resize(m_count);
  }

  size_t m_count;
  std::vector<Path> m_paths;
  Qv_ReportTotals m_totals;
};

} // namespace

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: worst-paths REPORT.xml [COUNT]\n");
    return 2;
  }
  WorstPaths sink(argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 10);
  Qv_FormatOptions options;
  Qv_FormatXmlReport report(argv[1], &sink, options);
  const bool complete = report.Format(); // a failure's message goes to standard error
  sink.Print();
  return complete ? 0 : 1;
}
