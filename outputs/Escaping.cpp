#include "Escaping.h"

#include <cmath>
#include <cstdio>

namespace {

const char kReplacementCharacter[] = "\xEF\xBF\xBD";

void AppendByteEscape(std::string &out, unsigned char byte) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// The letter after the backslash of the short JSON escape of c, or 0 when it has none.
char ShortJsonEscape(unsigned char c) {
  switch (c) {
  case '"':
  case '\\':
    return static_cast<char>(c);
  case '\n':
    return 'n';
  case '\r':
    return 'r';
  case '\t':
    return 't';
  default:
    return 0;
  }
}

// The reference HTML text needs for an ASCII character, or nullptr when it stands as it is.
const char *HtmlReference(unsigned char c, bool quote) {
  switch (c) {
  case '&':
    return "&amp;";
  case '<':
    return "&lt;";
  case '>':
    return "&gt;";
  case '"':
    return quote ? "&quot;" : nullptr;
  case '\r':
    return "&#13;";
  case '\0':
    return kReplacementCharacter;
  default:
    return nullptr;
  }
}

} // namespace

size_t Utf8SequenceLength(const unsigned char *data, size_t available) {
  const unsigned char lead = data[0];
  size_t length;
  unsigned int minimum;
  unsigned int codePoint;
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (available < length)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((data[i] & 0xC0) != 0x80)
      return 0;
    codePoint = (codePoint << 6) | (data[i] & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

void AppendJsonString(std::string &out, const char *data, size_t size) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
  out += '"';
  for (size_t i = 0; i < size;) {
    // Report text is almost all printable ASCII: copy such runs whole.
    size_t run = i;
    while (run < size && bytes[run] >= 0x20 && bytes[run] < 0x80 && bytes[run] != '"' &&
           bytes[run] != '\\')
      ++run;
    if (run > i) {
      out.append(data + i, run - i);
      i = run;
      if (i == size)
        break;
    }
    // What stops a run: a quote, a backslash, a control character or a byte above ASCII.
    const unsigned char c = bytes[i];
    if (const char escape = ShortJsonEscape(c)) {
      out += '\\';
      out += escape;
      ++i;
      continue;
    }
    const size_t length = c < 0x20 ? 0 : Utf8SequenceLength(bytes + i, size - i);
    if (length == 0) {
      AppendByteEscape(out, c);
      ++i;
      continue;
    }
    out.append(data + i, length);
    i += length;
  }
  out += '"';
}

void AppendJsonNumber(std::string &out, double value) {
  if (std::isnan(value)) {
    out += "\"nan\"";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "\"-inf\"" : "\"inf\"";
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  out += text;
}

void AppendHtmlEscaped(std::string &out, const char *data, size_t size, bool quote) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
  for (size_t i = 0; i < size;) {
    const unsigned char c = bytes[i];
    if (c < 0x80) {
      if (const char *reference = HtmlReference(c, quote))
        out += reference;
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(bytes + i, size - i);
    if (length == 0) {
      out += kReplacementCharacter;
      ++i;
      continue;
    }
    out.append(data + i, length);
    i += length;
  }
}

size_t HtmlTextUtf16Length(const char *data, size_t size) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
  size_t units = 0;
  for (size_t i = 0; i < size; ++units) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    // A broken byte is one U+FFFD; a four-byte sequence lies outside the basic plane and takes
    // a surrogate pair.
    const size_t length = Utf8SequenceLength(bytes + i, size - i);
    if (length == 0) {
      ++i;
      continue;
    }
    if (length == 4)
      ++units;
    i += length;
  }
  return units;
}
