// Small pieces of text shared by the constraint banners, tables and summaries.
#pragma once

namespace constraint_text {

// Times (ns) and frequencies (MHz) are always printed with three decimals.
inline constexpr int kPrecision = 3;

// The rule of 80 '=' that opens a constraint banner, with its line break.
inline constexpr char kEqualsRule[] =
    "================================================================================\n";

// The plural ending of a counted noun: "1 path", "0 paths", "2 paths".
inline const char *Plural(long long count) { return count == 1 ? "" : "s"; }

} // namespace constraint_text
