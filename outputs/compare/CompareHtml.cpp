// The page of qv-report compare: the same sections as the text, as tables whose columns sort
// with a click (compare.js), in the style of the report page (compare.css). Like that page it
// opens from a file and requests nothing: style and script are inline and the policy forbids
// every request. A change is coloured red when worse and green when better, and says so in a
// word as well, for readers who cannot tell the colours apart and for printouts.
#include <cmath>

#include "CompareWriters.h"
#include "Escaping.h"
#include "PathFields.h"

// compare.css and compare.js, embedded at build time (see outputs/compare/CMakeLists.txt), after
// the style shared with the report page (outputs/html/base.css).
extern const char kBaseStyle[];
extern const char kCompareStyle[];
extern const char kCompareScript[];

namespace {

// The report page's policy: nothing may be fetched, only the inline style and script run.
const char kPolicy[] = "default-src 'none'; style-src 'unsafe-inline'; script-src "
                       "'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'";

void Escaped(std::string &out, std::string_view text) {
  AppendHtmlEscaped(out, text.data(), text.size(), false);
}

std::string_view BaseName(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

// The value a column sorts by, as JavaScript's Number() reads it; none for a missing value or
// NaN, which sort after every number.
void SortValue(std::string &out, const std::optional<double> &value) {
  if (!value || std::isnan(*value))
    return;
  out += " data-v=\"";
  if (std::isinf(*value))
    out += *value < 0 ? "-Infinity" : "Infinity";
  else
    AppendShortestNumber(out, *value);
  out += '"';
}

void NumberCell(std::string &out, const std::optional<double> &value, bool integer) {
  out += "<td class=\"num\"";
  SortValue(out, value);
  out += '>';
  out += ShowValue(value, integer);
  out += "</td>";
}

void ChangeCell(std::string &out, const Pair &values, bool integer, bool higherIsBetter) {
  const char *word = TrendWord(TrendOf(values, higherIsBetter));
  out += "<td class=\"num chg";
  if (*word) {
    out += ' ';
    out += word;
  }
  out += '"';
  SortValue(out, Change(values));
  out += '>';
  out += ShowChange(values, integer);
  if (*word) {
    out += " <span class=\"tag\">";
    out += word;
    out += "</span>";
  }
  out += "</td>";
}

void NameCell(std::string &out, const NameTable &names, NameTable::Id id) {
  out += "<td class=\"name\">";
  if (id == NameTable::kAbsent)
    out += "<span class=\"none\">-</span>";
  else
    Escaped(out, names.Name(id));
  out += "</td>";
}

// A status with its rank as sort value (the order the rows came in), and a class for its look.
void StatusCell(std::string &out, int rank, const char *kind, const char *label) {
  out += "<td data-v=\"" + std::to_string(rank) + "\"><span class=\"st " + kind + "\">" + label +
         "</span></td>";
}

const char *StatusClass(ConstraintRow::Status status) {
  switch (status) {
  case ConstraintRow::Status::NewlyFailing:
    return "bad";
  case ConstraintRow::Status::Failing:
    return "fail";
  case ConstraintRow::Status::Fixed:
    return "good";
  case ConstraintRow::Status::Met:
    return "ok";
  case ConstraintRow::Status::OnlyInOld:
  case ConstraintRow::Status::OnlyInNew:
    break;
  }
  return "only";
}

void MetCell(std::string &out, const ConstraintRow &row, Side side) {
  const size_t s = static_cast<size_t>(side);
  if (!row.present[s])
    out += "<td><span class=\"none\">-</span></td>";
  else
    out += row.met[s] ? "<td data-v=\"1\">yes</td>" : "<td class=\"no\" data-v=\"0\">no</td>";
}

struct Heading {
  enum Kind { Text, Number, Rank } kind; // a rank sorts by number but reads as text
  const char *title;
};

// A table's head: every column sorts on a click of its heading, numbers as numbers.
void TableStart(std::string &out, const char *label, const std::vector<Heading> &headings) {
  out += "<table class=\"grid sortable\" aria-label=\"";
  out += label;
  out += "\"><thead><tr>";
  for (const Heading &heading : headings) {
    out += heading.kind == Heading::Number ? "<th scope=\"col\" class=\"num\" data-type=\"num\">"
           : heading.kind == Heading::Rank ? "<th scope=\"col\" data-type=\"num\">"
                                           : "<th scope=\"col\">";
    out += "<button type=\"button\">";
    out += heading.title;
    out += "</button></th>";
  }
  out += "</tr></thead><tbody>\n";
}

// Rows a table shows at first. A browser lays out every shown row of a table whenever one
// changes: two reports with thousands of constraints apart would take seconds to open and to
// sort. The rows beyond these wait in a hidden body (which is not laid out) until the reader
// asks for them; sorting orders all of them.
constexpr size_t kShownRows = 200;

// After each row: the rows so far go to the file, and the hidden body starts where the shown
// rows end.
void RowWritten(std::string &out, OutputFile &file, size_t written) {
  if (written == kShownRows)
    out += "</tbody><tbody hidden>\n";
  if (out.size() >= OutputFile::kBufferSize) {
    file.Write(out);
    out.clear();
  }
}

void TableEnd(std::string &out, size_t rows) {
  out += "</tbody></table>";
  if (rows > kShownRows)
    out += "<p class=\"more\">The first " + std::to_string(kShownRows) + " of " +
           std::to_string(rows) + " rows are shown. <button type=\"button\">Show all " +
           std::to_string(rows) + "</button></p>";
  out += "</section>\n";
}

void Reports(std::string &out, const Comparison &comparison) {
  const Qv_HeaderRecord &o = comparison.Header(Side::Old), &n = comparison.Header(Side::New);
  out += "<section id=\"reports\"><h2>Reports</h2><table class=\"info\"><thead><tr><th></th>"
         "<th scope=\"col\">OLD</th><th scope=\"col\">NEW</th></tr></thead><tbody>\n";
  const auto row = [&](const char *label, const std::optional<std::string> &a,
                       const std::optional<std::string> &b, bool compared) {
    const bool differ = compared && a && b && *a != *b;
    out += "<tr><th scope=\"row\">";
    out += label;
    out += "</th>";
    for (const std::optional<std::string> *value : {&a, &b}) {
      out += differ ? "<td class=\"differ\">" : "<td>";
      if (*value)
        Escaped(out, **value);
      else
        out += "<span class=\"none\">-</span>";
      out += "</td>";
    }
    out += "</tr>\n";
  };
  row("file", comparison.File(Side::Old), comparison.File(Side::New), false);
  row("design", o.design, n.design, true);
  row("device", o.device, n.device, true);
  row("package", o.package, n.package, false);
  row("speed", o.speed, n.speed, false);
  row("report kind", o.reportKind, n.reportKind, false);
  out += "</tbody></table>\n";
  for (const std::string &warning : comparison.Warnings()) {
    out += "<p class=\"warning\" role=\"alert\"><b>Warning:</b> ";
    Escaped(out, warning);
    out += "</p>\n";
  }
  out += "</section>\n";
}

void Result(std::string &out, const Comparison &comparison) {
  const std::vector<std::string> &regressions = comparison.Regressions();
  out += regressions.empty() ? "<section id=\"result\" class=\"result good\"><h2>Result</h2>"
                               "<p><b>No regression</b>"
                             : "<section id=\"result\" class=\"result bad\"><h2>Result</h2>"
                               "<p><b>NEW is worse than OLD</b>";
  out += " (tolerance " + ShowValue(comparison.Tolerance(), false) + " ns)";
  out += regressions.empty() ? "</p>" : ":</p><ul>";
  for (const std::string &regression : regressions) {
    out += "<li>";
    Escaped(out, regression);
    out += "</li>";
  }
  out += regressions.empty() ? "" : "</ul>";
  out += "<p class=\"legend\">Changes are NEW minus OLD: <span class=\"chg worse\"><span "
         "class=\"tag\">worse</span></span> <span class=\"chg better\"><span "
         "class=\"tag\">better</span></span>. Click a column heading to sort by it, again to "
         "reverse.</p></section>\n";
}

void Totals(std::string &out, const Comparison &comparison) {
  out += "<section id=\"totals\"><h2>Totals</h2>";
  TableStart(out, "Totals",
             {{Heading::Text, "figure"},
              {Heading::Number, "OLD"},
              {Heading::Number, "NEW"},
              {Heading::Number, "change"}});
  for (const TotalRow &row : comparison.Totals()) {
    out += "<tr><td>";
    out += row.label;
    out += "</td>";
    NumberCell(out, row.values.oldValue, row.integer);
    NumberCell(out, row.values.newValue, row.integer);
    ChangeCell(out, row.values, row.integer, row.higherIsBetter);
    out += "</tr>\n";
  }
  out += "</tbody></table></section>\n";
}

void Constraints(std::string &out, OutputFile &file, const Comparison &comparison) {
  const std::vector<ConstraintRow> &rows = comparison.Constraints();
  out += "<section id=\"constraints\"><h2>Constraints <span class=\"count\">" +
         std::to_string(rows.size()) + "</span></h2>";
  TableStart(out, "Constraints",
             {{Heading::Rank, "status"},
              {Heading::Text, "constraint"},
              {Heading::Number, "requirement"},
              {Heading::Number, "slack OLD"},
              {Heading::Number, "slack NEW"},
              {Heading::Number, "change"},
              {Heading::Number, "errors OLD"},
              {Heading::Number, "errors NEW"},
              {Heading::Rank, "met OLD"},
              {Heading::Rank, "met NEW"}});
  for (size_t i = 0; i < rows.size(); ++i) {
    const ConstraintRow &row = rows[i];
    out += "<tr>";
    StatusCell(out, static_cast<int>(row.status), StatusClass(row.status), StatusLabel(row.status));
    NameCell(out, comparison.Names(), row.name);
    NumberCell(out, row.requirement, false);
    NumberCell(out, row.worstSlack.oldValue, false);
    NumberCell(out, row.worstSlack.newValue, false);
    ChangeCell(out, row.worstSlack, false, true);
    NumberCell(out, row.errors.oldValue, true);
    NumberCell(out, row.errors.newValue, true);
    MetCell(out, row, Side::Old);
    MetCell(out, row, Side::New);
    out += "</tr>\n";
    RowWritten(out, file, i + 1);
  }
  TableEnd(out, rows.size());
}

void ClockPairs(std::string &out, OutputFile &file, const Comparison &comparison) {
  const std::vector<ClockPairRow> &rows = comparison.ClockPairs();
  out += "<section id=\"clock-pairs\"><h2>Clock pairs <span class=\"count\">" +
         std::to_string(rows.size()) + "</span></h2>";
  TableStart(out, "Clock pairs",
             {{Heading::Text, "source clock"},
              {Heading::Text, "destination clock"},
              {Heading::Number, "slack OLD"},
              {Heading::Number, "slack NEW"},
              {Heading::Number, "change"}});
  for (size_t i = 0; i < rows.size(); ++i) {
    const ClockPairRow &row = rows[i];
    out += "<tr>";
    NameCell(out, comparison.Names(), row.source);
    NameCell(out, comparison.Names(), row.destination);
    NumberCell(out, row.worstSlack.oldValue, false);
    NumberCell(out, row.worstSlack.newValue, false);
    ChangeCell(out, row.worstSlack, false, true);
    out += "</tr>\n";
    RowWritten(out, file, i + 1);
  }
  TableEnd(out, rows.size());
}

void Paths(std::string &out, OutputFile &file, const Comparison &comparison) {
  const std::vector<PathRow> &rows = comparison.Paths();
  out += "<section id=\"paths\"><h2>Failing paths <span class=\"count\">" +
         std::to_string(rows.size()) + "</span></h2><p class=\"muted\">Paths failing in NEW or " +
         "in OLD, matched by constraint, source and destination; " +
         std::to_string(comparison.PathsStillFailing()) +
         " more fail in both and did not get worse.</p>";
  TableStart(out, "Failing paths",
             {{Heading::Rank, "status"},
              {Heading::Text, "source"},
              {Heading::Text, "destination"},
              {Heading::Text, "constraint"},
              {Heading::Number, "slack OLD"},
              {Heading::Number, "slack NEW"},
              {Heading::Number, "change"}});
  for (size_t i = 0; i < rows.size(); ++i) {
    const PathRow &row = rows[i];
    out += "<tr>";
    StatusCell(out, static_cast<int>(row.status),
               row.status == PathRow::Status::Fixed ? "good" : "bad", StatusLabel(row.status));
    NameCell(out, comparison.Names(), row.source);
    NameCell(out, comparison.Names(), row.destination);
    NameCell(out, comparison.Names(), row.constraint);
    NumberCell(out, row.slack.oldValue, false);
    NumberCell(out, row.slack.newValue, false);
    ChangeCell(out, row.slack, false, true);
    out += "</tr>\n";
    RowWritten(out, file, i + 1);
  }
  TableEnd(out, rows.size());
}

} // namespace

void WriteCompareHtml(const Comparison &comparison, OutputFile &file) {
  const bool worse = !comparison.Regressions().empty();
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kPolicy;
  out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"qv-report\">\n<title>";
  std::string files;
  Escaped(files, BaseName(comparison.File(Side::Old)));
  files += " &rarr; ";
  Escaped(files, BaseName(comparison.File(Side::New)));
  out += files;
  out += " &middot; timing comparison</title>\n<style>";
  out += kBaseStyle;
  out += kCompareStyle;
  out += "</style>\n</head>\n<body>\n<header class=\"top\"><span class=\"brand\">Timing "
         "comparison</span><span class=\"file\">";
  out += files;
  out += worse ? "</span><span class=\"verdict bad\">NEW is worse than OLD</span>"
               : "</span><span class=\"verdict good\">No regression</span>";
  out += "</header>\n<main>\n";
  Reports(out, comparison);
  Result(out, comparison);
  Totals(out, comparison);
  Constraints(out, file, comparison);
  ClockPairs(out, file, comparison);
  Paths(out, file, comparison);
  out += "</main>\n<script>";
  out += kCompareScript;
  out += "</script>\n</body>\n</html>\n";
  file.Write(out);
}
