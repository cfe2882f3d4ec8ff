// What every area of the report writes the same way: times and their precision, the rules that
// frame blocks, the widest column a report may ask for, the mark of an estimated delay, and the
// cut of a name too long for its column (platform/TextFormat.h, where printf's cuts are too). Each
// convention is defined here once; an area that differs from it says why beside its own constant.
#pragma once

#include <cstddef>
#include <cstdint>

#include "StringBase.h"
#include "TextFormat.h"

namespace report {

// Times (ns) and frequencies (MHz) are always printed with three decimals; neither the
// precision nor the units are settings.
inline constexpr int kPrecision = 3;
inline constexpr char kTimeUnit[] = "ns";
inline constexpr char kFrequencyUnit[] = "MHz";

// The rule of 80 dashes, with its line break, that frames report blocks and closes listings.
inline constexpr char kDashRule[] =
    "--------------------------------------------------------------------------------\n";
// The rule of 80 '=' that opens a constraint banner, with its line break.
inline constexpr char kEqualsRule[] =
    "================================================================================\n";

// `count` copies of `c`: the rules and blank fills of the tables, whose widths vary.
StringBase Repeat(char c, size_t count);

// The widest column a report may ask for (a location, a first or phase column of the data
// sheet). The analyser never asks for more than a few dozen characters; the cap keeps a damaged
// width from padding every row, or sizing rules, to gigabytes.
inline constexpr uint32_t kMaxColumnWidth = 494;

// The character in front of a delay that says how it was obtained: blank for a routed (or
// unknown) delay, 'e' for an estimate ("olEst"), '~' for an approximation ("olApprox").
// `accuracy` is the olAcc attribute's value, or null.
char AccuracyMarker(const char *accuracy);

// The cut of a name too long for its column keeps its last bytes, never half a character.
using ::LastChars;

// The plural ending of a counted noun: "1 path", "0 paths", "2 paths".
inline const char *Plural(long long count) { return count == 1 ? "" : "s"; }

} // namespace report
