// qv-report compare OLD.xml NEW.xml: reads both reports into one comparison (outputs/compare/)
// and writes it as text, JSON or an HTML page; 3 with --fail-on-regression when NEW is worse.
#include "CompareCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "CompareWriters.h"
#include "OutputFile.h"
#include "ReportReader.h"

namespace {

// Written whole to standard output for -h or --help, and to standard error after the message of
// every usage error, so it must stay in step with the options ParseCompareArguments accepts.
const char kCompareUsage[] =
    "usage: qv-report compare [OPTIONS] OLD.xml NEW.xml\n"
    "\n"
    "Compares two timing reports, OLD and NEW (say, before and after a change of\n"
    "constraints, placement seed or logic), and writes what got better and what\n"
    "got worse: each report's header, the totals side by side, one row per\n"
    "constraint (matched by name) and per clock pair, and the paths that fail,\n"
    "matched by constraint, source and destination: new failures, those that got\n"
    "worse, and the fixed ones. Each report is read once; memory follows the\n"
    "constraints and listed paths, not the size of the files.\n"
    "\n"
    "options:\n"
    "  --format FORMAT            what to write (default: text):\n"
    "                               text  aligned columns, for a terminal or a log\n"
    "                               json  one JSON document\n"
    "                               html  one self-contained page, tables sortable\n"
    "  --fail-on-regression       exit 3, after writing the whole comparison, when\n"
    "                             NEW is worse than OLD: more timing errors, a\n"
    "                             constraint or a path failing that did not fail\n"
    "                             in OLD, or a worst slack (of the report, of a\n"
    "                             constraint or of a clock pair) lower than OLD's\n"
    "                             by more than the tolerance\n"
    "  --tolerance NS             how many nanoseconds a worst slack may lose\n"
    "                             before it counts as worse (default: 0)\n"
    "  -o FILE, --output FILE     write FILE instead of standard output; FILE is\n"
    "                             replaced only when the whole comparison was\n"
    "                             written\n"
    "  -h, --help                 show this help and exit\n"
    "\n"
    "examples:\n"
    "  qv-report compare before.xml after.xml\n"
    "                                         the changes, as text\n"
    "  qv-report compare --format html -o changes.html before.xml after.xml\n"
    "                                         a page to open in a browser\n"
    "  qv-report compare --fail-on-regression --tolerance 0.05 main.xml pr.xml\n"
    "                                         exit 3 when timing got worse\n"
    "\n"
    "exit status: 0 compared; 1 a report could not be read or parsed (the message\n"
    "names which), or the output could not be written; 2 wrong usage; 3 with\n"
    "--fail-on-regression, the whole comparison was written and NEW is worse\n";

struct CompareArguments {
  // Options are stored as they come, so a later --format or -o replaces an earlier one. The format
  // name is checked with FindCompareFormat only once every argument is read; it defaults to the
  // first entry of CompareFormats().
  std::string format = CompareFormats().front().name;
  const CompareFormat *compareFormat = nullptr; // the format's row, once the arguments are read
  std::vector<std::string> reports;             // OLD, NEW
  // Empty means standard output. ParseCompareArguments refuses an empty -o or --output value, so
  // empty here only means the option was not given.
  std::string output;
  bool failOnRegression = false;
  // Stays 0 unless --tolerance is given; ReadTolerance keeps it finite and not negative before
  // comparison.Finish sees it.
  double tolerance = 0.0;
};

// Prints the message and then the whole usage on standard error, and yields 2. Every caller
// returns this value at once, so parsing stops at the first error.
int CompareUsageError(const std::string &message) {
  Complain(message);
  std::fputs(kCompareUsage, stderr);
  return kExitUsage;
}

// Nanoseconds given on the command line: a plain decimal number (an exponent allowed), finite
// and not negative.
bool ReadTolerance(const std::string &text, double &tolerance) {
  // The character check turns away what strtod alone would take: leading spaces, "inf", "nan", and
  // hexadecimal such as "0x1p3", where the 'x' and 'p' fail the check.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos)
    return false;
  char *end = nullptr;
  // strtod reports a value out of range only through errno, so errno is cleared first: "1e999"
  // sets ERANGE and is refused, while "5e-2" reads as 0.05.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // *end catches text that passed the filter but where strtod stops early, such as "1-2" (end
  // points at '-') or "1.2.3".
  if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0)
    return false;
  tolerance = value;
  return true;
}

// 0 to go on, or the exit code. argv[0] is "compare".
int ParseCompareArguments(int argc, char **argv, CompareArguments &arguments, bool &done) {
  // Only --help sets done. This lets the caller tell the help's exit code (0, or 1 when the help
  // could not be written) from the 0 that means go on.
  done = false;
  CommandLine line(argc, argv);
  bool missing = false;
  std::string tolerance;
  while (line.Next()) {
    const std::string &argument = line.Argument();
    if (line.IsOperand()) {
      // A third operand is refused at once, whatever follows it.
      if (arguments.reports.size() == 2)
        return CompareUsageError("compare takes two reports, OLD and NEW, not more");
      arguments.reports.push_back(argument);
    } else if (line.Is("-h") || line.Is("--help")) {
      done = true;
      // Help wins over anything later on the line, but an error earlier on the line has already
      // returned 2.
      return WriteStandardOutput(kCompareUsage);
    } else if (line.IsOption("--format", arguments.format, missing)) {
      if (missing)
        return CompareUsageError("--format needs a value");
    } else if (line.IsOption("-o", arguments.output, missing) ||
               line.IsOption("--output", arguments.output, missing)) {
      // An empty value is refused because OpenOutput reads an empty path as standard output, so
      // "--output=" would otherwise mean standard output.
      if (missing || arguments.output.empty())
        return CompareUsageError((line.Is("-o") ? "-o" : "--output") +
                                 std::string(" needs a file name"));
    } else if (line.Is("--fail-on-regression")) {
      arguments.failOnRegression = true;
    } else if (line.IsOption("--tolerance", tolerance, missing)) {
      if (missing)
        return CompareUsageError("--tolerance needs a number of nanoseconds");
      if (!ReadTolerance(tolerance, arguments.tolerance))
        return CompareUsageError("--tolerance needs a number of nanoseconds, 0 or more, not '" +
                                 tolerance + "'");
    } else {
      return CompareUsageError("unknown option " + argument);
    }
  }
  // Checked after the loop because the two operands may come before, between or after the options.
  if (arguments.reports.size() != 2)
    return CompareUsageError("compare needs two reports, OLD and NEW");
  // Looked up once, after the loop, so the last --format given is the one that counts; past this
  // point compareFormat is not null.
  arguments.compareFormat = FindCompareFormat(arguments.format);
  if (!arguments.compareFormat)
    return CompareUsageError("unknown format '" + arguments.format +
                             "' for compare (expected text, json or html)");
  return kExitFormatted;
}

} // namespace

int RunCompare(int argc, char **argv) {
  CompareArguments arguments;
  bool done = false;
  const int parsed = ParseCompareArguments(argc, argv, arguments, done);
  // A nonzero code is a usage error or a help that could not be written. Done with 0 is a help
  // written in full. Only 0 without done goes on.
  if (parsed != kExitFormatted || done)
    return parsed;
  // The output is opened before either report is read, so a FILE that cannot be created fails
  // before any reading.
  OutputFile out;
  if (!OpenOutput(out, arguments.output))
    return kExitFailed;

  // OLD first: what is kept of NEW depends on what OLD listed.
  Comparison comparison;
  // Index 0 pairs the first operand with Side::Old and index 1 pairs the second with Side::New,
  // matching the order the operands were given.
  const Side sides[] = {Side::Old, Side::New};
  std::string error;
  for (size_t i = 0; i < 2; ++i) {
    if (ReadReport(arguments.reports[i], sides[i], comparison, error))
      continue;
    // The message names the failing report by its place, OLD or NEW, and by its path, followed by
    // the reader's own error text.
    Complain("cannot read the " + std::string(i == 0 ? "OLD" : "NEW") + " report " +
             arguments.reports[i] + ": " + error);
    out.Finish(false, error); // nothing was written: a FILE is left as it was
    return kExitFailed;
  }
  // Runs only once both sides are read, with the tolerance that decides how far a worst slack may
  // drop before it counts as worse.
  comparison.Finish(arguments.tolerance);
  // compareFormat is set here because ParseCompareArguments returned 0; the writer gets the open
  // output, whether a file or standard output.
  arguments.compareFormat->write(comparison, out);
  // keep is true: only now, with the whole comparison written, may FILE be replaced. A failed
  // write returns 1 even when regressions were found.
  if (!FinishOutput(out, arguments.output, true))
    return kExitFailed;
  // Exit 3 needs both the flag and at least one regression; without --fail-on-regression a worse
  // NEW still exits 0.
  return arguments.failOnRegression && !comparison.Regressions().empty() ? kExitViolation
                                                                         : kExitFormatted;
}
