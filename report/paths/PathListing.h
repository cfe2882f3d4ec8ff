// What the path listings share beyond the formatter's members: the fixed layout of their lines
// and the reading of a path's kind.
#pragma once

#include "NodeToolkit.h"
#include "Qv_TransformXml.h"
#include "ReportText.h"
#include "Xml_Node.h"

namespace paths {

using report::kDashRule;
using report::kPrecision;
// Listings give every time in nanoseconds.
constexpr const char *kUnit = report::kTimeUnit;

// Every label of a listing fills a field this wide, so values start in one column.
constexpr int kLabelWidth = 24;

// How the analyser classified the data path of a listed path.
struct PathType {
  bool min = false;    // a hold (fastest) path rather than a setup (slowest) one
  bool fromTo = false; // a from-to path, reported as slowest or fastest rather than setup or hold
};

inline PathType ReadPathType(const Xml_Node &path) {
  PathType type;
  StringBase value;
  if (!GetAttribute(path, "olDataPathType", value))
    return type;
  type.min = value == "olDataPathMinDelay" || value == "olDataPathMinFromToDelay";
  type.fromTo = value == "olDataPathFromToDelay" || value == "olDataPathMinFromToDelay";
  return type;
}

// The path group of a constrained or unconstrained path: none unless the report lists both
// maximum and minimum paths.
inline Qv_TransformXml::PathSection PathGroup(bool reportMinPaths, PathType type) {
  if (!reportMinPaths)
    return Qv_TransformXml::kNoPathSection;
  if (type.fromTo)
    return type.min ? Qv_TransformXml::kFastestPaths : Qv_TransformXml::kSlowestPaths;
  return type.min ? Qv_TransformXml::kHoldPaths : Qv_TransformXml::kSetupPaths;
}

// Headline labels of constrained and unconstrained paths, indexed by path group.
constexpr const char *kSlackLabels[] = {"Slack: ", "Slack (setup path): ", "Slack (hold path): ",
                                        "Slack (slowest paths): ", "Slack (fastest paths): "};
constexpr const char *kDelayLabels[] = {"Delay: ", "Delay (setup path): ", "Delay (hold path): ",
                                        "Delay (slowest paths): ", "Delay (fastest paths): "};

// The delay-table element of a constrained or unconstrained path, with what its listing reads
// from it: whether both clocks are named, and the levels of logic.
struct PathDetail {
  Xml_Node detail;
  bool clocked = false; // both olSrcClk and olDestClk are there
  int levels = 0;       // 0 without a detail; -1 when the detail gives no readable count
};

inline PathDetail ReadPathDetail(const Xml_Node &path) {
  PathDetail found;
  if (!FindChild(path, "olDetPath", found.detail))
    return found;
  Xml_Node clock;
  found.clocked =
      FindChild(found.detail, "olSrcClk", clock) && FindChild(found.detail, "olDestClk", clock);
  found.levels = -1;
  GetChildInt(found.detail, "olLogLvls", found.levels);
  return found;
}

// What the opening of a constrained or unconstrained listing read of the path.
struct ListingStart {
  PathType type;
  int group; // a Qv_TransformXml::PathSection
  PathDetail detail;
};

// Offset paths know only plain minimum paths; their from-to values count as maximum paths.
inline bool IsMinOffsetPath(const Xml_Node &path) {
  StringBase value;
  return GetAttribute(path, "olDataPathType", value) && value == "olDataPathMinDelay";
}

// The negated value, without ever printing a negative zero.
inline double Negated(double value) { return value == 0.0 ? 0.0 : -value; }

} // namespace paths
