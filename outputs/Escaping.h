// Text as the outputs write it: JSON strings and numbers, and HTML text and attribute values.
// Report text is bytes, mostly UTF-8 but not always; every output handles a broken sequence the
// same way, so all of them share these helpers.
#pragma once

#include <cstddef>
#include <string>

#include "StringBase.h"

// Length of the valid UTF-8 sequence starting at data[0], or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char *data, size_t available);

// JSON text of the bytes: valid UTF-8 as it is, other bytes as \u00XX of their value.
void AppendJsonString(std::string &out, const char *data, size_t size);
inline void AppendJsonString(std::string &out, const std::string &text) {
  AppendJsonString(out, text.data(), text.size());
}
inline void AppendJsonString(std::string &out, const StringBase &text) {
  AppendJsonString(out, text.c_str(), text.Length());
}
// A number that reads back to the same double; not-finite values as the strings "nan", "inf",
// "-inf".
void AppendJsonNumber(std::string &out, double value);

// HTML text of the bytes: markup characters as references, a carriage return as a reference (a
// browser would otherwise drop it), bytes that are not UTF-8 and NUL as U+FFFD. With quote,
// also the double quote, for attribute values.
void AppendHtmlEscaped(std::string &out, const char *data, size_t size, bool quote);
inline void AppendHtmlEscaped(std::string &out, const std::string &text, bool quote) {
  AppendHtmlEscaped(out, text.data(), text.size(), quote);
}

// Length in UTF-16 code units of the text a browser reads from AppendHtmlEscaped's output for
// the same bytes.
size_t HtmlTextUtf16Length(const char *data, size_t size);
