#include "TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the UTF-8 sequence a lead byte begins; 0 for a byte that begins none.
size_t SequenceLength(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 0xF0 && byte < 0xF8 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
}

// Where the character that a cut before text[cut] would split begins, or `cut` when the cut
// splits none (it falls between characters, or inside broken UTF-8). text[cut] must exist.
size_t SplitCharacterStart(const char *text, size_t cut) {
  if (!IsContinuationByte(text[cut]))
    return cut;
  size_t lead = cut;
  while (lead > 0 && cut - lead < 3 && IsContinuationByte(text[lead - 1]))
    --lead;
  if (lead == 0)
    return cut;
  --lead;
  const size_t length = SequenceLength(text[lead]);
  // The sequence must reach past the cut, and no further than its continuation bytes do.
  size_t end = cut;
  while (end < lead + length && IsContinuationByte(text[end]))
    ++end;
  return length > cut - lead && end == lead + length ? lead : cut;
}

// Fixed-point output beyond this precision is left to snprintf, so the local buffer below
// always holds the widest double (309 integer digits) with its fraction.
constexpr int kMaxFastPrecision = 60;

struct Directive {
  bool left = false;      // '-'
  bool zero = false;      // '0'
  bool plus = false;      // '+'
  bool space = false;     // ' '
  bool alternate = false; // '#'
  int width = 0;
  int precision = -1; // -1: none given
  char length = 0;    // 0, 'h', 'H' (hh), 'l', 'q' (ll), 'j', 'z', 't', 'L'
  char conversion = 0;
};

// Gathers the output in a local block and appends it to the string in few large pieces:
// std::string's append costs more than the copy for the short pieces a format is made of.
class Writer {
public:
  explicit Writer(std::string &out) : m_out(out) {}
  ~Writer() { Flush(); }
  Writer(const Writer &) = delete;
  Writer &operator=(const Writer &) = delete;

  void Put(char c) {
    if (m_used == sizeof m_block)
      Flush();
    m_block[m_used++] = c;
  }
  void Append(const char *data, size_t size) {
    if (size > sizeof m_block - m_used) {
      Flush();
      if (size > sizeof m_block / 2) {
        m_out.append(data, size);
        return;
      }
    }
    std::memcpy(m_block + m_used, data, size);
    m_used += size;
  }
  void Fill(int count, char c) {
    static const std::string kBlanks(64, ' '), kZeros(64, '0');
    const char *run = c == '0' ? kZeros.data() : kBlanks.data();
    for (; count > 64; count -= 64)
      Append(run, 64);
    if (count > 0)
      Append(run, static_cast<size_t>(count));
  }
  // Everything gathered so far, in the string.
  std::string &Flush() {
    m_out.append(m_block, m_used);
    m_used = 0;
    return m_out;
  }

private:
  std::string &m_out;
  char m_block[512];
  size_t m_used = 0;
};

// body (sign already included in `sign`) right- or left-justified in the field.
void AppendField(Writer &out, const Directive &directive, const char *sign, size_t signLength,
                 const char *body, size_t bodyLength, bool zeroPadAllowed) {
  const int fill =
      directive.width - static_cast<int>(std::min<size_t>(signLength + bodyLength, 1u << 30));
  if (directive.left) {
    out.Append(sign, signLength);
    out.Append(body, bodyLength);
    out.Fill(fill, ' ');
  } else if (directive.zero && zeroPadAllowed) {
    out.Append(sign, signLength);
    out.Fill(fill, '0');
    out.Append(body, bodyLength);
  } else {
    out.Fill(fill, ' ');
    out.Append(sign, signLength);
    out.Append(body, bodyLength);
  }
}

// One conversion through snprintf, rebuilt from the parsed directive with the star arguments
// already read.
template <typename T>
void AppendThroughPrintf(Writer &writer, const Directive &directive, T value) {
  char format[48];
  char *p = format;
  *p++ = '%';
  if (directive.left)
    *p++ = '-';
  if (directive.zero)
    *p++ = '0';
  if (directive.plus)
    *p++ = '+';
  if (directive.space)
    *p++ = ' ';
  if (directive.alternate)
    *p++ = '#';
  if (directive.width > 0)
    p += std::snprintf(p, 12, "%d", directive.width);
  if (directive.precision >= 0)
    p += std::snprintf(p, 13, ".%d", directive.precision);
  switch (directive.length) {
  case 'H':
    *p++ = 'h';
    *p++ = 'h';
    break;
  case 'q':
    *p++ = 'l';
    *p++ = 'l';
    break;
  case 0:
    break;
  default:
    *p++ = directive.length;
  }
  *p++ = directive.conversion;
  *p = '\0';
  std::string &out = writer.Flush();
  char small[128];
  const int needed = std::snprintf(small, sizeof small, format, value);
  if (needed <= 0)
    return;
  if (static_cast<size_t>(needed) < sizeof small) {
    out.append(small, static_cast<size_t>(needed));
    return;
  }
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(needed) + 1);
  std::snprintf(&out[start], static_cast<size_t>(needed) + 1, format, value);
  out.resize(start + static_cast<size_t>(needed));
}

void AppendSigned(Writer &out, const Directive &directive, long long value) {
  if (directive.precision >= 0) {
    AppendThroughPrintf(out, directive, value);
    return;
  }
  char digits[24];
  const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  const char *end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const char *sign = value < 0 ? "-" : directive.plus ? "+" : directive.space ? " " : "";
  AppendField(out, directive, sign, std::strlen(sign), digits, static_cast<size_t>(end - digits),
              true);
}

void AppendUnsigned(Writer &out, const Directive &directive, unsigned long long value) {
  if (directive.precision >= 0 || directive.alternate || directive.conversion != 'u') {
    AppendThroughPrintf(out, directive, value);
    return;
  }
  char digits[24];
  const char *end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  AppendField(out, directive, "", 0, digits, static_cast<size_t>(end - digits), true);
}

// Digits of |value| rounded to `precision` decimals as printf rounds them (the exact binary
// value, ties to even), for the common case of a value below 2^53 and at most 22 decimals:
// value = m * 2^e exactly, so value * 10^precision = m * 10^precision * 2^e is an integer
// shifted right, and the bits shifted out decide the rounding. False when the value is outside
// that range. With std::to_chars alone the building thread executes 310 instead of 288 million
// instructions on an 8 MiB report from bench/gen_report.py (bench/count-instructions.sh).
bool FixedDigits(double value, int precision, char *digits, size_t &length) {
  static constexpr uint64_t kPowersOfTen[] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull};
  if (precision > 18)
    return false;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  const uint64_t mantissa = biasedExponent ? fraction | (uint64_t(1) << 52) : fraction;
  const int exponent = (biasedExponent ? biasedExponent : 1) - 1075;
  if (exponent > 0)
    return false;
  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[precision]; // < 2^113
  const int shift = -exponent;
  Wide whole = 0;
  if (shift == 0) {
    whole = scaled;
  } else if (shift < 120) {
    whole = scaled >> shift;
    const Wide rest = scaled & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (whole & 1)))
      ++whole;
  } // else: below half of the last decimal, so it rounds to zero
  if (whole > ~uint64_t(0))
    return false;
  // The scaled integer with at least one digit before the point, then the point put in.
  char padded[48];
  std::memset(padded, '0', 24);
  char *number = padded + 24;
  const size_t count = static_cast<size_t>(
      std::to_chars(number, padded + sizeof padded, static_cast<uint64_t>(whole)).ptr - number);
  const size_t decimals = static_cast<size_t>(precision);
  const size_t total = count > decimals ? count : decimals + 1;
  const char *first = number + count - total;
  const size_t integerDigits = total - decimals;
  char *out = digits;
  std::memcpy(out, first, integerDigits);
  out += integerDigits;
  if (decimals > 0) {
    *out++ = '.';
    std::memcpy(out, first + integerDigits, decimals);
    out += decimals;
  }
  length = static_cast<size_t>(out - digits);
  return true;
}

void AppendFixed(Writer &out, const Directive &directive, double value) {
  const int precision = directive.precision < 0 ? 6 : directive.precision;
  if (!std::isfinite(value) || directive.alternate || precision > kMaxFastPrecision ||
      directive.length == 'L') {
    AppendThroughPrintf(out, directive, value);
    return;
  }
  char digits[320 + kMaxFastPrecision];
  const double magnitude = std::signbit(value) ? -value : value;
  size_t length = 0;
  if (!FixedDigits(magnitude, precision, digits, length)) {
    // to_chars in fixed notation with a precision is specified as printf's %.*f.
    length = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude,
                                               std::chars_format::fixed, precision)
                                     .ptr -
                                 digits);
  }
  const char *sign = std::signbit(value) ? "-" : directive.plus ? "+" : directive.space ? " " : "";
  AppendField(out, directive, sign, std::strlen(sign), digits, length, true);
}

void AppendString(Writer &out, const Directive &directive, const char *text) {
  if (!text || directive.length == 'l') {
    AppendThroughPrintf(out, directive, text);
    return;
  }
  size_t length = std::strlen(text);
  if (directive.precision >= 0 && length > static_cast<size_t>(directive.precision))
    length = Utf8PrefixLength(text, static_cast<size_t>(directive.precision));
  AppendField(out, directive, "", 0, text, length, false);
}

} // namespace

size_t Utf8PrefixLength(const char *text, size_t count) {
  const size_t lead = SplitCharacterStart(text, count);
  return lead == count ? count : lead;
}

size_t Utf8SuffixStart(const char *text, size_t size, size_t count) {
  if (count >= size)
    return 0;
  const size_t cut = size - count;
  const size_t lead = SplitCharacterStart(text, cut);
  return lead == cut ? cut : lead + SequenceLength(text[lead]);
}

StringBase LastChars(const StringBase &text, size_t count) {
  if (text.Length() <= count)
    return text;
  const size_t start = Utf8SuffixStart(text.c_str(), text.Length(), count);
  return StringBase(text.c_str() + start, text.Length() - start);
}

namespace {

// Reads the directive after '%'; returns the position after it, or null when the conversion is not
// one printf knows (the rest of the format is then copied as it stands).
const char *ParseDirective(const char *p, Directive &directive, va_list &args) {
  for (;; ++p) {
    if (*p == '-')
      directive.left = true;
    else if (*p == '0')
      directive.zero = true;
    else if (*p == '+')
      directive.plus = true;
    else if (*p == ' ')
      directive.space = true;
    else if (*p == '#')
      directive.alternate = true;
    else
      break;
  }
  if (*p == '*') {
    const int width = va_arg(args, int);
    // A negative width is a '-' flag and its magnitude.
    if (width < 0) {
      directive.left = true;
      directive.width = width == -2147483647 - 1 ? 2147483647 : -width;
    } else {
      directive.width = width;
    }
    ++p;
  } else {
    long width = 0;
    while (*p >= '0' && *p <= '9')
      width = width < 100000000 ? width * 10 + (*p++ - '0') : (++p, width);
    directive.width = static_cast<int>(width);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      const int precision = va_arg(args, int);
      directive.precision = precision < 0 ? -1 : precision;
      ++p;
    } else {
      long precision = 0;
      while (*p >= '0' && *p <= '9')
        precision = precision < 100000000 ? precision * 10 + (*p++ - '0') : (++p, precision);
      directive.precision = static_cast<int>(precision);
    }
  }
  if (*p == 'h') {
    directive.length = p[1] == 'h' ? 'H' : 'h';
    p += p[1] == 'h' ? 2 : 1;
  } else if (*p == 'l') {
    directive.length = p[1] == 'l' ? 'q' : 'l';
    p += p[1] == 'l' ? 2 : 1;
  } else if (*p == 'j' || *p == 'z' || *p == 't' || *p == 'L') {
    directive.length = *p++;
  }
  switch (*p) {
  case 'd':
  case 'i':
  case 'o':
  case 'u':
  case 'x':
  case 'X':
  case 'c':
  case 's':
  case 'f':
  case 'F':
  case 'e':
  case 'E':
  case 'g':
  case 'G':
  case 'a':
  case 'A':
  case 'p':
  case '%':
    break;
  default:
    return nullptr;
  }
  directive.conversion = *p;
  return p + 1;
}

} // namespace

void AppendFormatV(std::string &text, const char *format, va_list arguments) {
  // A copy the helpers can take by reference (va_list is an array type on some targets).
  va_list args;
  va_copy(args, arguments);
  Writer out(text);
  const char *p = format;
  while (*p) {
    if (*p != '%') {
      const char *run = p;
      while (*p && *p != '%')
        ++p;
      out.Append(run, static_cast<size_t>(p - run));
      continue;
    }
    Directive directive;
    const char *next = ParseDirective(p + 1, directive, args);
    if (!next) {
      // Not a conversion: printf's behaviour is undefined, so keep the text visible.
      out.Append(p, std::strlen(p));
      break;
    }
    p = next;
    switch (directive.conversion) {
    case '%':
      out.Put('%');
      break;
    case 'd':
    case 'i':
      if (directive.length == 'q' || directive.length == 'j')
        AppendSigned(out, directive, va_arg(args, long long));
      else if (directive.length == 'l' || directive.length == 'z' || directive.length == 't')
        AppendSigned(out, directive, va_arg(args, long));
      else if (directive.length == 'h' || directive.length == 'H')
        AppendThroughPrintf(out, directive, va_arg(args, int));
      else
        AppendSigned(out, directive, va_arg(args, int));
      break;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      if (directive.length == 'q' || directive.length == 'j')
        AppendUnsigned(out, directive, va_arg(args, unsigned long long));
      else if (directive.length == 'l' || directive.length == 'z' || directive.length == 't')
        AppendUnsigned(out, directive, va_arg(args, unsigned long));
      else if (directive.length == 'h' || directive.length == 'H')
        AppendThroughPrintf(out, directive, va_arg(args, unsigned));
      else
        AppendUnsigned(out, directive, va_arg(args, unsigned));
      break;
    case 'c': {
      if (directive.length == 'l') {
        AppendThroughPrintf(out, directive, va_arg(args, wint_t));
        break;
      }
      const char c = static_cast<char>(va_arg(args, int));
      AppendField(out, directive, "", 0, &c, 1, false);
      break;
    }
    case 's':
      if (directive.length == 'l')
        AppendThroughPrintf(out, directive, va_arg(args, const wchar_t *));
      else
        AppendString(out, directive, va_arg(args, const char *));
      break;
    case 'f':
    case 'F':
      if (directive.conversion == 'F' || directive.length == 'L') {
        if (directive.length == 'L')
          AppendThroughPrintf(out, directive, va_arg(args, long double));
        else
          AppendThroughPrintf(out, directive, va_arg(args, double));
      } else {
        AppendFixed(out, directive, va_arg(args, double));
      }
      break;
    case 'p':
      AppendThroughPrintf(out, directive, va_arg(args, void *));
      break;
    default: // e E g G a A
      if (directive.length == 'L')
        AppendThroughPrintf(out, directive, va_arg(args, long double));
      else
        AppendThroughPrintf(out, directive, va_arg(args, double));
    }
  }
  va_end(args);
}

void AppendFormat(std::string &out, const char *format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(out, format, args);
  va_end(args);
}

StringBase FormattedText(const char *format, ...) {
  StringBase text;
  va_list args;
  va_start(args, format);
  AppendFormatV(text.str(), format, args);
  va_end(args);
  return text;
}
