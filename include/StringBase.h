// StringBase: the counted 8-bit string that carries all report text across the library's
// interface. Header-only on purpose: callers construct and read it without linking any of the
// library's internals, and nothing of it needs exporting.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

// A range of character indexes, both ends inclusive.
struct Port_Range {
  size_t first = 0;
  size_t last = 0;

  Port_Range() = default;
  Port_Range(size_t firstIndex, size_t lastIndex) : first(firstIndex), last(lastIndex) {}
  void SetStartAndLength(size_t start, size_t length) {
    first = start;
    last = start + length - 1;
  }
};

class StringBase {
public:
  // Returned by the searches when nothing is found.
  static constexpr size_t npos = static_cast<size_t>(-1);

  // Comparison modes of GetIndexOfString and Compare.
  enum CompareType { kExact = 0, kIgnoreCase = 1 };

  StringBase() = default;
  StringBase(const char *text) : m_text(text ? text : "") {}
  StringBase(const char *text, size_t length) : m_text(text ? text : "", text ? length : 0) {}
  explicit StringBase(std::string text) : m_text(std::move(text)) {}
  // count copies of c; the limit is part of the historical signature and always all ones.
  StringBase(char c, size_t count, size_t /*limit*/) : m_text(count, c) {}

  StringBase &operator=(const char *text) {
    m_text = text ? text : "";
    return *this;
  }
  StringBase &operator=(char c) {
    m_text.assign(1, c);
    return *this;
  }
  StringBase &operator+=(const StringBase &other) {
    m_text += other.m_text;
    return *this;
  }
  StringBase &operator+=(const char *text) {
    if (text)
      m_text += text;
    return *this;
  }
  StringBase &operator+=(char c) {
    m_text += c;
    return *this;
  }

  // Makes the string empty.
  void Empty() { m_text.clear(); }
  bool IsEmpty() const { return m_text.empty(); }
  size_t Length() const { return m_text.size(); }
  const char *c_str() const { return m_text.c_str(); }
  const std::string &str() const { return m_text; }
  std::string &str() { return m_text; }
  char operator[](size_t index) const { return m_text[index]; }

  // Replaces the contents with printf-style formatting of the arguments.
  StringBase &Format(const char *format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
  {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    return *this;
  }

  StringBase &FormatV(const char *format, va_list args) {
    char small[256];
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) {
      m_text.clear();
      return *this;
    }
    if (static_cast<size_t>(needed) < sizeof small) {
      m_text.assign(small, static_cast<size_t>(needed));
      return *this;
    }
    m_text.resize(static_cast<size_t>(needed));
    std::vsnprintf(&m_text[0], m_text.size() + 1, format, args);
    return *this;
  }

  // Substring of the inclusive range, clipped to the string.
  StringBase Extract(const Port_Range &range) const {
    if (range.first >= m_text.size() || range.last < range.first)
      return StringBase();
    return StringBase(m_text.substr(range.first, range.last - range.first + 1));
  }
  // Keeps only the range.
  void Reduce(const Port_Range &range) { *this = Extract(range); }
  // Deletes the range.
  void Remove(const Port_Range &range) {
    if (range.first >= m_text.size() || range.last < range.first)
      return;
    m_text.erase(range.first, range.last - range.first + 1);
  }
  // Keeps the first n characters.
  void Truncate(size_t n) {
    if (n < m_text.size())
      m_text.resize(n);
  }

  size_t GetIndexOfString(const char *text, int compareType = kExact) const {
    if (!text)
      return npos;
    if (compareType == kExact)
      return m_text.find(text);
    std::string needle(text);
    if (needle.size() > m_text.size())
      return npos;
    for (size_t i = 0; i + needle.size() <= m_text.size(); ++i) {
      if (EqualIgnoringCase(m_text.data() + i, needle.data(), needle.size()))
        return i;
    }
    return npos;
  }
  size_t GetIndexOfFirstChar(char c, size_t start = 0) const { return m_text.find(c, start); }
  size_t GetIndexOfLastChar(char c, size_t start = npos) const { return m_text.rfind(c, start); }

  // Negative, zero or positive like strcmp.
  int Compare(const char *text, int compareType = kExact) const {
    const std::string other(text ? text : "");
    if (compareType == kExact)
      return m_text.compare(other);
    size_t n = m_text.size() < other.size() ? m_text.size() : other.size();
    for (size_t i = 0; i < n; ++i) {
      int a = Lower(m_text[i]), b = Lower(other[i]);
      if (a != b)
        return a < b ? -1 : 1;
    }
    return m_text.size() == other.size() ? 0 : (m_text.size() < other.size() ? -1 : 1);
  }

  friend bool operator==(const StringBase &a, const StringBase &b) { return a.m_text == b.m_text; }
  friend bool operator!=(const StringBase &a, const StringBase &b) { return a.m_text != b.m_text; }
  friend bool operator==(const StringBase &a, const char *b) { return a.m_text == (b ? b : ""); }
  friend bool operator!=(const StringBase &a, const char *b) { return !(a == b); }

private:
  static int Lower(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
  }
  static bool EqualIgnoringCase(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (Lower(a[i]) != Lower(b[i]))
        return false;
    }
    return true;
  }

  std::string m_text;
};

inline StringBase operator+(const StringBase &a, const StringBase &b) {
  StringBase result(a);
  result += b;
  return result;
}
inline StringBase operator+(const char *a, const StringBase &b) {
  StringBase result(a);
  result += b;
  return result;
}
inline StringBase operator+(const StringBase &a, const char *b) {
  StringBase result(a);
  result += b;
  return result;
}
