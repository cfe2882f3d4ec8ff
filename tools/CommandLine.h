// What qv-report and qv-report compare share: their exit codes, how they speak on standard
// error and write --help, and the walk over their arguments.
#pragma once

#include <cstddef>
#include <string>

constexpr int kExitFormatted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// --fail-on-violation: the whole output was written, and the report shows a timing violation;
// compare --fail-on-regression: the whole comparison was written, and NEW is worse than OLD.
constexpr int kExitViolation = 3;

// A line for the terminal that shows the program's messages. Control characters in a file name
// (or in the library's message that holds one) would move the cursor, recolour or retitle the
// terminal, or forge a line of their own. Each run of them is written as a shell reads it back,
// $'\033' with C escapes, the way ls quotes such names; all else, non-ASCII letters included,
// is left as it is.
std::string Printable(const std::string &text);

// One message of the program on standard error ("qv-report: ..."). A failure to write it
// changes nothing: there is nowhere left to report it, and the exit status already tells.
void Complain(const std::string &message);

// Writes the text of --help or --version: 0, or 1 with a message when standard output cannot
// take it (a full disk, a closed descriptor, a reader gone), as for a report.
int WriteStandardOutput(const std::string &text);

class OutputFile;

// Opens where a command writes: standard output when `path` is empty, else FILE, replaced only
// at the end. False, after a message, when it cannot be created.
bool OpenOutput(OutputFile &out, const std::string &path);
// Finishes it: `keep` replaces FILE with what was written, otherwise FILE is left as it was.
// False, after a message, when the writing failed.
bool FinishOutput(OutputFile &out, const std::string &path, bool keep);

// The arguments one at a time: operands, flags, and options whose value is the next argument
// or, for a long option, follows '=' ("--format html", "--format=html").
class CommandLine {
public:
  // argv[0] is skipped: the program, or the subcommand.
  CommandLine(int argc, char **argv) : m_argc(argc), m_argv(argv) {}

  // Moves to the next argument; false after the last. "--" is taken here: every argument after
  // it is an operand.
  bool Next();
  const std::string &Argument() const { return m_argument; }
  // A file name: after "--", "-" (standard input), or anything not starting with '-'.
  bool IsOperand() const {
    return m_operandsOnly || m_argument == "-" || m_argument.empty() || m_argument[0] != '-';
  }
  bool Is(const char *flag) const { return m_argument == flag; }
  // Whether the argument is the option `name`, alone or (a long option) with "=value"; the value
  // then goes to `value`, or `missing` is set when there is none (the option came last).
  bool IsOption(const char *name, std::string &value, bool &missing);

private:
  int m_argc;
  char **m_argv;
  int m_index = 0;
  std::string m_argument;
  bool m_operandsOnly = false;
};

// A count given on the command line: decimal digits only, below a billion.
bool ReadCount(const std::string &text, size_t &count);
