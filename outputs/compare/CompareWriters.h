// The outputs of qv-report compare, written once both reports have been read and the comparison
// finished: aligned text for a terminal or a CI log, one JSON document, one HTML page. Each
// streams its rows into the OutputFile, so the output is never held whole in memory.
//
// The JSON document, one key per line:
//
//   {"old":{"file":...,"design":...,"device":...,"package":...,"speed":...,"report_kind":...},
//    "new":{...the same for NEW...},
//    "warnings":["the reports are of different designs (a.ncd, b.ncd)", ...],
//    "tolerance":0,
//    "regression":true,
//    "regressions":["timing errors 3 -> 4", "1 path newly failing", ...],
//    "totals":{"timing_errors":{"old":3,"new":4,"change":1},"timing_score":{...},
//              "constraints_not_met":{...},"failing_paths":{...},"worst_slack":{...},
//              "total_negative_slack":{...}},
//    "constraints":[{"name":...,"status":"newly_failing","requirement":4,
//                    "worst_slack":{"old":0.12,"new":-0.05,"change":-0.17},
//                    "errors":{"old":0,"new":1},"met":{"old":true,"new":false}}, ...],
//    "clock_pairs":[{"source_clock":...,"destination_clock":...,"worst_slack":{...}}, ...],
//    "paths":[{"status":"new_failure","constraint":...,"source":...,"destination":...,
//              "slack":{"old":0.05,"new":-0.02,"change":-0.07}}, ...],
//    "paths_still_failing":2}
//
// Constraint statuses: newly_failing, failing, fixed, met, only_in_old, only_in_new; path
// statuses: new_failure, worse, fixed. A value a report does not show is null (a constraint only
// in one report has nulls on the other side); numbers read back to the same double, non-finite
// ones are the strings "nan", "inf", "-inf"; a change is NEW minus OLD.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Comparison.h"
#include "OutputFile.h"

struct CompareFormat {
  const char *name; // the value of compare --format
  void (*write)(const Comparison &comparison, OutputFile &out);
};

// text (the default, first), json and html.
const std::vector<CompareFormat> &CompareFormats();
// The format called name, or nullptr.
const CompareFormat *FindCompareFormat(const std::string &name);

void WriteCompareText(const Comparison &comparison, OutputFile &out);
void WriteCompareJson(const Comparison &comparison, OutputFile &out);
void WriteCompareHtml(const Comparison &comparison, OutputFile &out);

// How the text and the page show a figure and its change, so that the two agree: "-" for a
// value a report does not show, counts without decimals, times with three as the reports print
// them, a change with its sign ("+0.070", "-2", "0.000").
std::string ShowValue(const std::optional<double> &value, bool integer);
std::string ShowChange(const Pair &values, bool integer);
// "worse", "better", or empty.
const char *TrendWord(Trend trend);
// "NEWLY FAILING", "failing", "fixed", "met", "only in OLD", "only in NEW".
const char *StatusLabel(ConstraintRow::Status status);
// "new failure", "worse", "fixed".
const char *StatusLabel(PathRow::Status status);
// The header's figures in one line: "design lantern.ncd, device eskarb120, speed -2, verbose
// report"; "no header" when the report has none.
std::string DescribeHeader(const Qv_HeaderRecord &header);
