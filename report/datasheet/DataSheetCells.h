// Cell conventions shared by the data-sheet tables: column widths read from the list element,
// names cut to the end that tells them apart, blank and numeric cells.
#pragma once

#include <cstdint>

#include "ReportText.h"
#include "StringBase.h"
#include "Xml_Node.h"

namespace datasheet {

using report::kMaxColumnWidth;
using report::kPrecision;
using report::LastChars;
using report::Repeat;

// Width of a column given by the list attribute `attribute`: `minimum` when it is absent or not
// a number, then kept within `minimum` and `cap`. The scanned value is taken as unsigned, so a
// negative width is a huge one and ends at the cap.
uint32_t ReadColumnWidth(const Xml_Node &list, const char *attribute, uint32_t minimum,
                         uint32_t cap = kMaxColumnWidth);

// The least widths of the columns a list sizes (also their widths when it does not), and the
// most where a table has its own. Each is as wide as its heading or the labels it holds.
constexpr uint32_t kSetupHoldSourceWidth = 12; // "Source    " of the setup/hold table
constexpr uint32_t kClockToOutPadWidth = 12;   // "Destination" of the clock-to-out table
constexpr uint32_t kInternalClockWidth = 18;   // "Internal Clock(s) " of both
constexpr uint32_t kClockNameWidth = 15;       // clock-to-setup and pad-to-pad name columns
// The offset tables stop short enough to stay within a terminal.
constexpr uint32_t kOffsetInSourceWidth = 12, kOffsetInSourceCap = 38;
constexpr uint32_t kOffsetOutPadWidth = 47, kOffsetOutPadCap = 52;

// "%*.3f|" of the value, or `width` blanks and "|" when it is missing.
StringBase ValueCell(bool present, double value, int width);

// Edge of a clock-to-pad time: F for "olFalling", R for "olRising", X for anything else.
char EdgeMarker(const StringBase &edge);

// Edge of a setup or hold time: R for "olRising", F for anything else.
char RisingOrFalling(const StringBase &edge);

} // namespace datasheet
