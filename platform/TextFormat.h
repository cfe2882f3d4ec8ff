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
