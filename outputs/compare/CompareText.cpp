// The text of qv-report compare: headed sections of aligned columns, names last on each line
// since they are long and of any length.
//
//   OLD  old.xml
//        design lantern.ncd, device eskarb120, speed -2, verbose report
//   NEW  new.xml
//        design lantern.ncd, device eskarb120, speed -2, verbose report
//
//   Result: NEW is worse than OLD (tolerance 0.000 ns)
//     - timing errors 3 -> 4
//     - 1 path newly failing
//
//   Totals
//                                OLD   NEW  change
//     timing errors                3     4      +1  worse
//     ...
//
//   Constraints: 5 (1 newly failing, ...)
//     status         requirement  slack OLD  slack NEW  change         errors OLD  ...  constraint
//     NEWLY FAILING        4.000      0.120     -0.050  -0.170  worse           0  ...  TS_core
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CompareWriters.h"
#include "Escaping.h"

namespace {

// Bytes of a name that would move a terminal's cursor or break a line of the log are written
// as C escapes: control characters, C1 controls and bytes that are not UTF-8.
std::string Safe(std::string_view text) {
  std::string safe;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = bytes[i];
    // For ASCII, the bool gives a length of 1 for a printable character and 0 for a control
    // character or DEL. A length of 0 marks a byte to escape.
    size_t length =
        c < 0x80 ? (c >= 0x20 && c != 0x7f) : Utf8SequenceLength(bytes + i, text.size() - i);
    // A lead byte 0xc2 followed by a byte below 0xa0 encodes a C1 control. Only the lead byte is
    // escaped here, and the loop then moves on by one byte.
    if (length == 2 && c == 0xc2 && bytes[i + 1] < 0xa0)
      length = 0; // U+0080 to U+009F
    if (length > 0) {
      safe.append(text.data() + i, length);
      i += length;
      continue;
    }
    // Eight bytes hold the longest escape, "\xff", plus its terminator.
    char escape[8];
    if (c == '\n' || c == '\t' || c == '\r')
      std::snprintf(escape, sizeof escape, "\\%c", c == '\n' ? 'n' : c == '\t' ? 't' : 'r');
    else
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
    safe += escape;
    ++i;
  }
  return safe;
}

std::string Name(const Comparison &comparison, NameTable::Id id) {
  // An absent name shows as "-", the same mark used for a missing value.
  return id == NameTable::kAbsent ? "-" : Safe(comparison.Names().Name(id));
}

// A side that lacks the constraint shows "-" rather than yes or no.
const char *YesNo(const ConstraintRow &row, Side side) {
  const size_t s = static_cast<size_t>(side);
  return !row.present[s] ? "-" : row.met[s] ? "yes" : "no";
}

struct Column {
  const char *title;
  bool right; // numbers are aligned on the right
};

// A heading row, then one row per index, each cell padded to the widest of its column; the last
// column, a name, is not padded. The cells are made twice, once to measure them, rather than
// kept for the whole table.
template <typename Cells>
void WriteTable(OutputFile &out, const std::vector<Column> &columns, size_t rows, Cells cells) {
  // An empty table prints only "(none)", with no heading row.
  if (rows == 0) {
    out.Write("  (none)\n");
    return;
  }
  // Widths start at the title lengths, so the heading always fits.
  std::vector<size_t> widths(columns.size());
  for (size_t c = 0; c < columns.size(); ++c)
    widths[c] = std::strlen(columns[c].title);
  // One row vector is reused for every call. The cells callback must fill every column and give
  // the same strings on both passes, or the padding no longer matches.
  std::vector<std::string> row(columns.size());
  for (size_t r = 0; r < rows; ++r) {
    cells(r, row);
    for (size_t c = 0; c < columns.size(); ++c)
      widths[c] = std::max(widths[c], row[c].size());
  }
  std::string line;
  const auto write = [&]() {
    line.clear();
    for (size_t c = 0; c < columns.size(); ++c) {
      // The last column gets no padding. For example, a right-aligned cell "0.120" in a column 9
      // wide gets 4 leading spaces.
      const size_t pad = c + 1 < columns.size() ? widths[c] - row[c].size() : 0;
      line += "  ";
      if (columns[c].right)
        line.append(pad, ' ');
      line += row[c];
      if (!columns[c].right)
        line.append(pad, ' ');
    }
    // Drops the trailing spaces left when the last cells are empty, such as a blank trend word. An
    // all-blank line becomes empty, because npos + 1 wraps to 0.
    line.erase(line.find_last_not_of(' ') + 1);
    line += '\n';
    out.Write(line);
  };
  // The heading goes through the same writer, so it aligns with the rows.
  for (size_t c = 0; c < columns.size(); ++c)
    row[c] = columns[c].title;
  write();
  for (size_t r = 0; r < rows; ++r) {
    // This is the second call to cells for this row; it rebuilds the strings that were measured
    // above.
    cells(r, row);
    write();
  }
}

// File names, header descriptions and warnings come from the reports, so each is passed through
// Safe.
void WriteHeaders(const Comparison &comparison, OutputFile &out) {
  for (Side side : {Side::Old, Side::New}) {
    out.Write(side == Side::Old ? "OLD  " : "NEW  ");
    out.Write(Safe(comparison.File(side)) + "\n     " +
              Safe(DescribeHeader(comparison.Header(side))) + "\n");
  }
  for (const std::string &warning : comparison.Warnings())
    out.Write("warning: " + Safe(warning) + "\n");
}

void WriteResult(const Comparison &comparison, OutputFile &out) {
  const std::vector<std::string> &regressions = comparison.Regressions();
  std::string text =
      regressions.empty() ? "\nResult: no regression" : "\nResult: NEW is worse than OLD";
  text += " (tolerance " + ShowValue(comparison.Tolerance(), false) + " ns)\n";
  // Regression lines are built only from counts and figures, so they are written without escaping.
  for (const std::string &regression : regressions)
    text += "  - " + regression + "\n";
  out.Write(text);
}

void WriteTotals(const Comparison &comparison, OutputFile &out) {
  out.Write("\nTotals\n");
  const std::vector<TotalRow> &totals = comparison.Totals();
  // There are five columns: label, OLD, NEW, change and trend word. The first and last titles are
  // empty.
  WriteTable(out, {{"", false}, {"OLD", true}, {"NEW", true}, {"change", true}, {"", false}},
             totals.size(), [&](size_t i, std::vector<std::string> &cells) {
               const TotalRow &row = totals[i];
               // row.integer chooses count formatting, and row.higherIsBetter sets the direction
               // of the trend.
               cells = {row.label, ShowValue(row.values.oldValue, row.integer),
                        ShowValue(row.values.newValue, row.integer),
                        ShowChange(row.values, row.integer),
                        TrendWord(TrendOf(row.values, row.higherIsBetter))};
             });
}

void WriteConstraints(const Comparison &comparison, OutputFile &out) {
  const std::vector<ConstraintRow> &rows = comparison.Constraints();
  // Counts are indexed by the status's numeric value, so kinds[k] must name the status whose value
  // is k.
  size_t counts[6] = {};
  for (const ConstraintRow &row : rows)
    ++counts[static_cast<size_t>(row.status)];
  std::string heading = "\nConstraints: " + std::to_string(rows.size());
  const char *const kinds[6] = {"newly failing", "failing",     "fixed",
                                "met",           "only in OLD", "only in NEW"};
  std::string parts;
  // Only nonzero kinds are listed. For example, 5 constraints with 1 newly failing and 4 met gives
  // "Constraints: 5 (1 newly failing, 4 met)".
  for (size_t kind = 0; kind < 6; ++kind)
    if (counts[kind])
      parts += (parts.empty() ? "" : ", ") + std::to_string(counts[kind]) + " " + kinds[kind];
  out.Write(heading + (parts.empty() ? "" : " (" + parts + ")") + "\n");
  WriteTable(out,
             {{"status", false},
              {"requirement", true},
              {"slack OLD", true},
              {"slack NEW", true},
              {"change", true},
              {"", false},
              {"errors OLD", true},
              {"errors NEW", true},
              {"met OLD", false},
              {"met NEW", false},
              {"constraint", false}},
             rows.size(), [&](size_t i, std::vector<std::string> &cells) {
               const ConstraintRow &row = rows[i];
               cells = {StatusLabel(row.status),
                        ShowValue(row.requirement, false),
                        ShowValue(row.worstSlack.oldValue, false),
                        ShowValue(row.worstSlack.newValue, false),
                        ShowChange(row.worstSlack, false),
                        TrendWord(TrendOf(row.worstSlack, true)),
                        ShowValue(row.errors.oldValue, true),
                        ShowValue(row.errors.newValue, true),
                        YesNo(row, Side::Old),
                        YesNo(row, Side::New),
                        Name(comparison, row.name)};
             });
}

void WriteClockPairs(const Comparison &comparison, OutputFile &out) {
  const std::vector<ClockPairRow> &rows = comparison.ClockPairs();
  out.Write("\nClock pairs: " + std::to_string(rows.size()) + "\n");
  WriteTable(out,
             {{"slack OLD", true},
              {"slack NEW", true},
              {"change", true},
              {"", false},
              {"source clock", false},
              {"destination clock", false}},
             rows.size(), [&](size_t i, std::vector<std::string> &cells) {
               const ClockPairRow &row = rows[i];
               cells = {ShowValue(row.worstSlack.oldValue, false),
                        ShowValue(row.worstSlack.newValue, false),
                        ShowChange(row.worstSlack, false),
                        TrendWord(TrendOf(row.worstSlack, true)),
                        Name(comparison, row.source),
                        Name(comparison, row.destination)};
             });
}

void WritePaths(const Comparison &comparison, OutputFile &out) {
  const std::vector<PathRow> &rows = comparison.Paths();
  // Indexed by the status value the same way as the constraint counts: 0 is printed as new, 1 as
  // worse and 2 as fixed.
  size_t counts[3] = {};
  for (const PathRow &row : rows)
    ++counts[static_cast<size_t>(row.status)];
  out.Write("\nFailing paths: " + std::to_string(counts[0]) + " new, " + std::to_string(counts[1]) +
            " worse, " + std::to_string(counts[2]) + " fixed; " +
            std::to_string(comparison.PathsStillFailing()) + " still failing, not worse\n");
  WriteTable(out,
             {{"status", false},
              {"slack OLD", true},
              {"slack NEW", true},
              {"change", true},
              {"", false},
              {"source", false},
              {"destination", false},
              {"constraint", false}},
             rows.size(), [&](size_t i, std::vector<std::string> &cells) {
               const PathRow &row = rows[i];
               cells = {StatusLabel(row.status),
                        ShowValue(row.slack.oldValue, false),
                        ShowValue(row.slack.newValue, false),
                        ShowChange(row.slack, false),
                        TrendWord(TrendOf(row.slack, true)),
                        Name(comparison, row.source),
                        Name(comparison, row.destination),
                        Name(comparison, row.constraint)};
             });
}

} // namespace

void WriteCompareText(const Comparison &comparison, OutputFile &out) {
  // The sections run in this order, and each writes to out as it goes.
  WriteHeaders(comparison, out);
  WriteResult(comparison, out);
  WriteTotals(comparison, out);
  WriteConstraints(comparison, out);
  WriteClockPairs(comparison, out);
  WritePaths(comparison, out);
}
