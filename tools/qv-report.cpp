// qv-report: formats one timing-report XML file into one of the outputs of the formats' table
// (outputs/Formats.cpp): the plain-text report, sink events, an HTML page, advice on its paths,
// path records, a summary. Exit codes: 0 formatted, 1 the report could not be read, parsed or
// written, 2 wrong usage, 3 with --fail-on-violation a timing violation in a report formatted
// in full.
//
// `qv-report compare OLD.xml NEW.xml` compares two reports instead (CompareCommand.cpp), with
// the same exit codes; 3 there is --fail-on-regression's, for a NEW that is worse than OLD.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CommandLine.h"
#include "CompareCommand.h"
#include "Formats.h"
#include "OutputFile.h"
#include "Progress.h"
#include "Qv_FormatOptions.h"
#include "Qv_FormatXmlReport.h"
#include "ViolationGate.h"

namespace {

// Below this size a report formats too fast for a progress bar to be worth drawing.
constexpr unsigned long long kProgressThreshold = 64ull * 1024 * 1024;

// The usage text around the list of formats, which comes from the formats' table.
const char kUsageStart[] =
    "usage: qv-report [OPTIONS] REPORT.xml\n"
    "       qv-report compare [OPTIONS] OLD.xml NEW.xml\n"
    "\n"
    "Formats a timing-report XML file: as the plain-text timing report, as one\n"
    "HTML page to read it in a browser, or as advice on its failing paths.\n"
    "'qv-report compare' shows what got better and what got worse from one report\n"
    "to the next; 'qv-report compare --help' explains it.\n"
    "\n"
    "options:\n";
const char kFormatOption[] = "  --format FORMAT            what to write (default: ";
// Where the list of formats starts on its lines.
constexpr size_t kFormatColumn = 31;
const char kUsageEnd[] =
    "  --hide-physical-resources  logical instead of physical resource names in\n"
    "                             path delay tables\n"
    "  --hide-location-column     no location column in path delay tables\n"
    "  --hide-statistics          leave out the design statistics block\n"
    "  --top N                    how many worst paths the summary lists\n"
    "                             (default: 10)\n"
    "  --fail-on-violation        exit 3, after writing the whole output, when the\n"
    "                             report shows a timing error, an unmet constraint\n"
    "                             or a failing listed path\n"
    "  --max-section-memory SIZE  the most memory one section of the report may\n"
    "                             hold (K, M or G: 512M, 8G; 0 for no limit); past\n"
    "                             it the run stops with exit 1 (default: 4G)\n"
    "  -o FILE, --output FILE     write FILE instead of standard output; FILE is\n"
    "                             replaced only when the whole report was formatted\n"
    "  --progress, --no-progress  force the progress bar on standard error on or off\n"
    "                             (default: on for a terminal and a report over\n"
    "                             64 MiB, unless the report goes to that terminal)\n"
    "  -h, --help                 show this help and exit\n"
    "  --version                  show the version and exit\n"
    "\n"
    "examples:\n"
    "  qv-report design.xml                   the report on standard output\n"
    "  qv-report -o design.txt design.xml     the report into design.txt\n"
    "  qv-report --format html -o design.html design.xml\n"
    "                                         a page to open in a browser\n"
    "  qv-report --format advice design.xml   what to do about the failing paths\n"
    "  qv-report --format events design.xml | grep AddIndex\n"
    "                                         the index entries, as JSON\n"
    "  qv-report --hide-statistics --hide-location-column design.xml\n"
    "                                         a shorter report\n"
    "  qv-report --no-progress big.xml > big.txt\n"
    "                                         no progress bar, even on a terminal\n"
    "  qv-report --format summary --top 20 design.xml\n"
    "                                         totals and the 20 worst paths, as JSON\n"
    "  qv-report --format paths --fail-on-violation design.xml > paths.jsonl\n"
    "                                         every path as JSON; 3 if timing fails\n"
    "  qv-report compare before.xml after.xml what changed from one run to the next\n"
    "\n"
    "exit status: 0 formatted; 1 the report could not be read or parsed, or the\n"
    "output could not be written; 2 wrong usage; 3 with --fail-on-violation, the\n"
    "whole output was written and the report shows a timing violation\n";

// The usage text: the formats are listed with their help, in a name column as wide as the
// longest name and two spaces, the help's further lines under its first.
std::string Usage() {
  size_t width = 0;
  for (const OutputFormat &format : OutputFormats())
    width = std::max(width, std::strlen(format.name) + 2);
  const std::string indent = "\n" + std::string(kFormatColumn + width, ' ');
  std::string usage = kUsageStart;
  usage += kFormatOption;
  usage += OutputFormats().front().name;
  usage += "):\n";
  for (const OutputFormat &format : OutputFormats()) {
    std::string name = format.name;
    name.resize(width, ' ');
    usage += std::string(kFormatColumn, ' ') + name;
    for (const char *c = format.help; *c; ++c) {
      if (*c == '\n')
        usage += indent;
      else
        usage += *c;
    }
    usage += '\n';
  }
  return usage + kUsageEnd;
}

// A standard stream the caller closed (`>&-`) would leave its descriptor to the next file
// opened, the temporary report file say, and what is meant for that stream (the progress bar,
// messages) would end up in the report. /dev/null holds the place, opened for the direction the
// stream is not used in, so that using the stream still fails as on a closed one (EBADF).
void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF &&
        ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) != fd)
      return;
}

// The names of the formats as a sentence lists them: "a, b, c or d".
std::string FormatNames() {
  const std::vector<OutputFormat> &formats = OutputFormats();
  std::string names;
  for (size_t i = 0; i < formats.size(); ++i) {
    if (i > 0)
      names += i + 1 < formats.size() ? ", " : " or ";
    names += formats[i].name;
  }
  return names;
}

struct Arguments {
  std::string format = OutputFormats().front().name;
  const OutputFormat *outputFormat = nullptr; // the format's row, once the arguments are read
  std::string input;
  std::string output;
  bool hidePhysicalResources = false;
  bool hideLocationColumn = false;
  bool hideStatistics = false;
  int progress = -1; // -1: decide from the terminal and the file size
  size_t top = 10;
  bool failOnViolation = false;
  std::optional<unsigned long long> maxSectionMemory; // the library's default when not given
};

// A size given on the command line: decimal digits with an optional K, M or G (powers of 1024),
// as for --max-section-memory 512M.
bool ReadSize(const std::string &text, unsigned long long &bytes) {
  const size_t end = text.find_first_not_of("0123456789");
  const size_t digits = end == std::string::npos ? text.size() : end;
  if (digits == 0 || digits > 12 || text.size() > digits + 1)
    return false;
  unsigned shift = 0;
  if (text.size() == digits + 1) {
    switch (text[digits]) {
    case 'K':
    case 'k':
      shift = 10;
      break;
    case 'M':
    case 'm':
      shift = 20;
      break;
    case 'G':
    case 'g':
      shift = 30;
      break;
    default:
      return false;
    }
  }
  const unsigned long long value = std::stoull(text.substr(0, digits));
  if (value > (~0ull >> shift))
    return false;
  bytes = value << shift;
  return true;
}

class CliOptions : public Qv_FormatOptions {
public:
  explicit CliOptions(const Arguments &arguments) : m_arguments(arguments) {}
  bool IsHidePhysicalResources() const override { return m_arguments.hidePhysicalResources; }
  bool IsHideStatistics() const override { return m_arguments.hideStatistics; }
  bool IsHideLocationColumn() const override { return m_arguments.hideLocationColumn; }

private:
  const Arguments &m_arguments;
};

// Flushes what was formatted before the library's error message, so the two appear in order on
// a terminal, and erases the progress bar so that the message stands on a line of its own.
class CliMessages : public Qv_MessageHandler {
public:
  explicit CliMessages(OutputFile &out) : m_out(out) {}
  void SetProgressBar(ProgressBar *progress) { m_progress = progress; }
  void HandleMessage(const Qv_Message &message) override {
    m_out.Flush();
    // When the output failed, the sink stopped the formatting, and the library's message only
    // says that the formatting broke off; the write failure itself is reported at the end.
    if (m_out.Failed())
      return;
    if (m_progress)
      m_progress->Clear();
    Complain(message.text.c_str());
  }

private:
  OutputFile &m_out;
  ProgressBar *m_progress = nullptr;
};

// The usage text goes to standard error with the message; exit 2 even if it cannot be written.
int UsageError(const std::string &message) {
  Complain(message);
  std::fputs(Usage().c_str(), stderr);
  return kExitUsage;
}

// 0 to go on, or the exit code.
int ParseArguments(int argc, char **argv, Arguments &arguments, bool &done) {
  done = false;
  CommandLine line(argc, argv);
  bool missing = false;
  std::string value;
  while (line.Next()) {
    const std::string &argument = line.Argument();
    if (line.IsOperand()) {
      if (!arguments.input.empty())
        return UsageError("only one report file can be given");
      arguments.input = argument;
    } else if (line.Is("-h") || line.Is("--help")) {
      done = true;
      return WriteStandardOutput(Usage());
    } else if (line.Is("--version")) {
      done = true;
      return WriteStandardOutput(std::string("qv-report ") + QV_REPORT_VERSION + "\n");
    } else if (line.IsOption("--format", arguments.format, missing)) {
      if (missing)
        return UsageError("--format needs a value");
    } else if (line.IsOption("-o", arguments.output, missing) ||
               line.IsOption("--output", arguments.output, missing)) {
      if (missing || arguments.output.empty())
        return UsageError((line.Is("-o") ? "-o" : "--output") + std::string(" needs a file name"));
    } else if (line.Is("--hide-physical-resources")) {
      arguments.hidePhysicalResources = true;
    } else if (line.Is("--hide-location-column")) {
      arguments.hideLocationColumn = true;
    } else if (line.Is("--hide-statistics")) {
      arguments.hideStatistics = true;
    } else if (line.IsOption("--top", value, missing)) {
      if (missing)
        return UsageError("--top needs a number");
      if (!ReadCount(value, arguments.top))
        return UsageError("--top needs a number of paths, not '" + value + "'");
    } else if (line.IsOption("--max-section-memory", value, missing)) {
      if (missing)
        return UsageError("--max-section-memory needs a size");
      unsigned long long bytes = 0;
      if (!ReadSize(value, bytes))
        return UsageError("--max-section-memory needs a size such as 512M or 8G, not '" + value +
                          "'");
      arguments.maxSectionMemory = bytes;
    } else if (line.Is("--fail-on-violation")) {
      arguments.failOnViolation = true;
    } else if (line.Is("--progress")) {
      arguments.progress = 1;
    } else if (line.Is("--no-progress")) {
      arguments.progress = 0;
    } else {
      return UsageError("unknown option " + argument);
    }
  }
  if (arguments.input.empty())
    return UsageError("no report file given");
  arguments.outputFormat = FindOutputFormat(arguments.format);
  if (!arguments.outputFormat)
    return UsageError("unknown format '" + arguments.format + "' (expected " + FormatNames() + ")");
  return kExitFormatted;
}

// On a terminal, for a report large enough to take a while. Not when the report itself goes to
// that terminal: the bar would be drawn across the report's lines.
bool WantsProgress(const Arguments &arguments) {
  if (arguments.progress >= 0)
    return arguments.progress == 1;
  if (!::isatty(STDERR_FILENO) || (arguments.output.empty() && ::isatty(STDOUT_FILENO)))
    return false;
  struct stat status;
  return ::stat(arguments.input.c_str(), &status) == 0 &&
         static_cast<unsigned long long>(status.st_size) > kProgressThreshold;
}

int Run(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "compare") == 0)
    return RunCompare(argc - 1, argv + 1);
  Arguments arguments;
  bool done = false;
  const int parsed = ParseArguments(argc, argv, arguments, done);
  if (parsed != kExitFormatted || done)
    return parsed;
  OutputFile out;
  if (!OpenOutput(out, arguments.output))
    return kExitFailed;

  OutputSettings settings;
  settings.report = arguments.input;
  settings.top = arguments.top;
  std::unique_ptr<OutputSink> sink = arguments.outputFormat->make(out, settings);
  ViolationGate *gate = nullptr;
  if (arguments.failOnViolation) {
    gate = new ViolationGate(std::move(sink));
    sink.reset(gate);
  }
  CliOptions options(arguments);
  CliMessages messages(out);
  bool formatted;
  {
    std::unique_ptr<ProgressBar> progress(WantsProgress(arguments) ? new ProgressBar : nullptr);
    messages.SetProgressBar(progress.get());
    Qv_FormatXmlReport report(arguments.input.c_str(), sink.get(), options);
    report.SetMessageHandler(&messages);
    report.SetProgressListener(progress.get());
    if (arguments.maxSectionMemory)
      report.SetMaxSectionMemory(*arguments.maxSectionMemory);
    formatted = report.Format();
  }
  sink->Finish(formatted);
  if (!FinishOutput(out, arguments.output, formatted))
    return kExitFailed;
  if (!formatted)
    return kExitFailed;
  return gate && gate->Violated() ? kExitViolation : kExitFormatted;
}

} // namespace

int main(int argc, char **argv) {
  HoldClosedStandardStreams();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc &) {
    // Memory ran out outside the formatting, which reports its own failures. The way here
    // deleted the temporary file, which an exception escaping main would have left.
    Complain("out of memory");
    return kExitFailed;
  } catch (const std::exception &exception) {
    Complain(exception.what());
    return kExitFailed;
  }
}
