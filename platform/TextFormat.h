// printf-compatible formatting into a std::string, fast for the conversions the report writes
// on every line (strings, integers, characters and fixed-point numbers, with widths and
// precisions). vsnprintf sets up a stdio stream on every call, which costs more than the
// formatting itself for the short pieces of a report. Every conversion or flag this does not
// handle itself is passed to snprintf one conversion at a time, so the output is always what
// printf would write.
#pragma once

#include <cstdarg>
#include <string>

#include "StringBase.h"

// Appends the formatted text to out.
void AppendFormatV(std::string &out, const char *format, va_list args);
void AppendFormat(std::string &out, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The formatted text as a new string.
StringBase FormattedText(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Cuts of text to a number of bytes (column widths count bytes) that never split a UTF-8
// character: the character a cut would split goes with the part cut off, and a field is padded
// to its width as usual. ASCII text is cut exactly where asked, and so is broken UTF-8.
//
// The length of the longest prefix of at most `count` bytes of `text` (which holds more than
// `count`) that does not end inside a character. A printf precision ("%.8s") cuts the same way.
size_t Utf8PrefixLength(const char *text, size_t count);
// Where the longest suffix of at most `count` bytes of the `size` bytes of `text` starts.
size_t Utf8SuffixStart(const char *text, size_t size, size_t count);
// The text cut to its last `count` bytes: the ends of pad, pin and clock names tell them apart.
StringBase LastChars(const StringBase &text, size_t count);
