// Scanning of numbers out of report text, with the C library's sscanf rules: leading white
// space is skipped, anything after the number is ignored.
#pragma once

#include <cstdarg>
#include <cstdio>

struct UT_STR {
  // Returns the number of fields converted (EOF for an empty text counts as none).
  static int SScanf(const char *text, const char *format, ...)
#if defined(__GNUC__)
      __attribute__((format(scanf, 2, 3)))
#endif
  {
    va_list args;
    va_start(args, format);
    int converted = std::vsscanf(text, format, args);
    va_end(args);
    return converted < 0 ? 0 : converted;
  }
};
