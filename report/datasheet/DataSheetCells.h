// Cell conventions shared by the data-sheet tables: column widths read from the list element,
// names cut to the end that tells them apart, blank and numeric cells.
#pragma once

#include <cstdint>

#include "StringBase.h"
#include "Xml_Node.h"

namespace datasheet {

// Every time in the data sheet is printed with three decimals, whatever the report settings.
constexpr int kPrecision = 3;

// The widest first or phase column a list may ask for. The analyser never asks for more than a
// few dozen characters; the cap keeps a corrupt width from sizing rulings of gigabytes.
constexpr uint32_t kMaxListColumnWidth = 494;

// Width of a column given by the list attribute `attribute`: `fallback` when it is absent or
// not a number, then raised to `minimum` and capped at `cap`. The scanned value is taken as
// unsigned, so a negative width is a huge one and ends at the cap.
uint32_t ReadColumnWidth(const Xml_Node &list, const char *attribute, uint32_t fallback,
                         uint32_t minimum, uint32_t cap);

// The name cut to its last `width` bytes: the ends of pad and clock names tell them apart.
StringBase LastChars(const StringBase &name, uint32_t width);

// `count` copies of `c`.
StringBase Repeat(char c, uint32_t count);

// "%*.3f|" of the value, or `width` blanks and "|" when it is missing.
StringBase ValueCell(bool present, double value, int width);

// Edge of a clock-to-pad time: F for "olFalling", R for "olRising", X for anything else.
char EdgeMarker(const StringBase &edge);

// Edge of a setup or hold time: R for "olRising", F for anything else.
char RisingOrFalling(const StringBase &edge);

} // namespace datasheet
