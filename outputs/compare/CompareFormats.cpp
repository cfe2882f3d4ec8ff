/*
 * Holds the table of compare output formats and the helpers the writers share for showing values,
 * changes, trends, statuses and a report header as text. FindCompareFormat looks a name up
 * linearly in that static table. The Show helpers render a missing value as "-" and a non-finite
 * one as a word.
 */
#include <cmath>
#include <cstdio>

#include "CompareWriters.h"

namespace {

// NaN is tested first; otherwise the sign chooses between "-inf" and "inf".
std::string NonFinite(double value) {
  return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
}

} // namespace

const std::vector<CompareFormat> &CompareFormats() {
  // A function-local static built on first use, so pointers returned by FindCompareFormat remain
  // valid for the rest of the program.
  static const std::vector<CompareFormat> kFormats = {
      {"text", WriteCompareText},
      {"json", WriteCompareJson},
      {"html", WriteCompareHtml},
  };
  return kFormats;
}

const CompareFormat *FindCompareFormat(const std::string &name) {
  for (const CompareFormat &format : CompareFormats())
    if (name == format.name)
      return &format;
  return nullptr;
}

std::string ShowValue(const std::optional<double> &value, bool integer) {
  if (!value)
    return "-";
  if (!std::isfinite(*value))
    return NonFinite(*value);
  char text[32];
  // A count is whole; a score with a fraction keeps its decimals.
  if (integer && *value == std::floor(*value) && std::fabs(*value) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", *value);
  else
    std::snprintf(text, sizeof text, "%.3f", *value);
  return text;
}

std::string ShowChange(const Pair &values, bool integer) {
  const std::optional<double> change = Change(values);
  if (!change)
    return "-";
  // Zero, including negative zero, is shown without a sign.
  if (*change == 0)
    return integer ? "0" : "0.000";
  const std::string shown = ShowValue(change, integer);
  // A positive change gets an explicit plus, e.g. 0.25 shows "+0.250"; a negative one already
  // carries its minus.
  return *change > 0 ? "+" + shown : shown;
}

const char *TrendWord(Trend trend) {
  switch (trend) {
  case Trend::Worse:
    return "worse";
  case Trend::Better:
    return "better";
  case Trend::None:
  case Trend::Same:
    break;
  }
  // None and Same give an empty word, which callers test to leave out the trend tag.
  return "";
}

const char *StatusLabel(ConstraintRow::Status status) {
  switch (status) {
  case ConstraintRow::Status::NewlyFailing:
    return "NEWLY FAILING";
  case ConstraintRow::Status::Failing:
    return "failing";
  case ConstraintRow::Status::Fixed:
    return "fixed";
  case ConstraintRow::Status::Met:
    return "met";
  case ConstraintRow::Status::OnlyInOld:
    return "only in OLD";
  case ConstraintRow::Status::OnlyInNew:
    break;
  }
  return "only in NEW";
}

const char *StatusLabel(PathRow::Status status) {
  switch (status) {
  case PathRow::Status::NewFailure:
    return "new failure";
  case PathRow::Status::Worse:
    return "worse";
  case PathRow::Status::Fixed:
    break;
  }
  return "fixed";
}

std::string DescribeHeader(const Qv_HeaderRecord &header) {
  std::string description;
  // Skips absent fields and joins the present ones with ", ", each preceded by its label.
  const auto add = [&](const char *label, const std::optional<std::string> &value) {
    if (!value)
      return;
    if (!description.empty())
      description += ", ";
    description += label;
    description += *value;
  };
  add("design ", header.design);
  add("device ", header.device);
  add("package ", header.package);
  add("speed ", header.speed);
  // The report kind has no label: a header with only design "top" and kind "timing" reads "design
  // top, timing".
  add("", header.reportKind);
  return description.empty() ? "no header" : description;
}
