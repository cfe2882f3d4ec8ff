/*
 * Command-line helpers for the report tool. Printable makes text safe to show on a terminal: each
 * run of control bytes or invalid UTF-8 goes inside shell-style $'...' quoting. Complain prints a
 * message through it to standard error. The output helpers open and finish an OutputFile, and turn
 * a failure into a complaint and a false or failing exit code. CommandLine::Next walks the
 * arguments and IsOption matches one against an option name. ReadCount accepts only short decimal
 * counts.
 */
#include "CommandLine.h"

#include <cstdio>
#include <cstring>

#include "OutputFile.h"

namespace {

// The length of the character at `at` when it can go to a terminal as it is; 0 for a byte to
// escape: a control character (C0, DEL, or C1 encoded as UTF-8), or a byte that is not part of
// valid UTF-8 (a terminal set to Latin-1 reads 0x80 to 0x9f as C1 controls).
size_t PrintableLength(const std::string &text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x20 || lead == 0x7f)
    return 0;
  if (lead < 0x80)
    return 1;
  size_t length;
  unsigned long code;
  // Leads 0xc0, 0xc1 and anything above 0xf4 fall through to the escape. They can only begin an
  // overlong form or a code point above U+10FFFF.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is escaped byte by byte.
  if (text.size() - at < length)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xc0) != 0x80)
      return 0;
    code = code << 6 | (next & 0x3f);
  }
  // Two-byte overlong forms are already ruled out by the lead being at least 0xc2, so only the 3-
  // and 4-byte limits are checked here.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  // For a 2-byte form the code is at least 0x80, so this catches U+0080 to U+009F. For example C2
  // 85 decodes to 0x85 and is escaped.
  const bool c1 = code <= 0x9f;
  return overlong || surrogate || c1 || code > 0x10ffff ? 0 : length;
}

} // namespace

std::string Printable(const std::string &text) {
  std::string printable;
  bool quoting = false;
  for (size_t at = 0; at < text.size();) {
    // Each rejected byte is escaped on its own. The next acceptable character closes the quote
    // before it is copied: "a\tb" becomes "a$'\t'b".
    if (const size_t length = PrintableLength(text, at)) {
      if (quoting)
        printable += '\'';
      quoting = false;
      printable.append(text, at, length);
      at += length;
      continue;
    }
    if (!quoting)
      printable += "$'";
    quoting = true;
    // Bytes 7 to 13 get named escapes. Any other byte gets three octal digits, so 0x1b becomes
    // \033 and 0xff becomes \377.
    const unsigned char byte = static_cast<unsigned char>(text[at++]);
    static const char kNamed[] = "abtnvfr"; // \a (7) to \r (13)
    char escape[8];
    if (byte >= 7 && byte <= 13)
      std::snprintf(escape, sizeof escape, "\\%c", kNamed[byte - 7]);
    else
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
    printable += escape;
  }
  if (quoting)
    printable += '\'';
  return printable;
}

void Complain(const std::string &message) {
  std::fprintf(stderr, "qv-report: %s\n", Printable(message).c_str());
}

// The whole text is written before Finish is called with keep set to true. Any write error shows
// up only in Finish's error text.
int WriteStandardOutput(const std::string &text) {
  OutputFile out;
  out.OpenStandardOutput();
  out.Write(text);
  std::string error;
  if (out.Finish(true, error))
    return kExitFormatted;
  Complain("cannot write standard output: " + error);
  return kExitFailed;
}

bool OpenOutput(OutputFile &out, const std::string &path) {
  std::string error;
  // An empty path means standard output, which cannot fail here. Any other path is opened
  // replacing the file, and a failure is reported.
  if (path.empty())
    out.OpenStandardOutput();
  else if (!out.OpenReplacing(path, error)) {
    Complain("cannot write " + path + ": " + error);
    return false;
  }
  return true;
}

bool FinishOutput(OutputFile &out, const std::string &path, bool keep) {
  std::string error;
  // keep is passed straight to Finish. The complaint names the path, or "standard output" when the
  // path is empty.
  if (out.Finish(keep, error))
    return true;
  Complain("cannot write " + (path.empty() ? std::string("standard output") : path) + ": " + error);
  return false;
}

bool CommandLine::Next() {
  // The index moves before each read. The first "--" is skipped and switches to operands only,
  // after which a later "--" is returned as an operand.
  while (++m_index < m_argc) {
    m_argument = m_argv[m_index];
    if (m_operandsOnly || m_argument != "--")
      return true;
    m_operandsOnly = true;
  }
  return false;
}

bool CommandLine::IsOption(const char *name, std::string &value, bool &missing) {
  missing = false;
  if (IsOperand())
    return false;
  const size_t length = std::strlen(name);
  // An exact match takes the next argument as its value. When none follows, missing is set but
  // true is still returned, so the caller knows the option was named.
  if (m_argument == name) {
    if (m_index + 1 >= m_argc) {
      missing = true;
      return true;
    }
    value = m_argv[++m_index];
    return true;
  }
  // Only long names, two dashes and more, also accept "--name=value". For example "--width=12"
  // gives "12". A short option never takes an attached value this way.
  const bool isLong = length > 2 && name[1] == '-';
  if (!isLong || m_argument.compare(0, length, name) != 0 || m_argument[length] != '=')
    return false;
  value = m_argument.substr(length + 1);
  return true;
}

bool ReadCount(const std::string &text, size_t &count) {
  // Digits only and at most nine of them, so stoul stays within 999,999,999 and cannot overflow.
  // Leading zeros are accepted ("007" is 7), and count is left untouched when the text is
  // rejected.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
    return false;
  count = std::stoul(text);
  return true;
}
