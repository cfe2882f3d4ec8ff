// Xml_String: an owned copy of a name or value taken from the document.
#pragma once

#include <string>

class Xml_String {
public:
  Xml_String() = default;
  Xml_String(const char *text) : m_text(text ? text : "") {}
  Xml_String(const char *text, size_t length) : m_text(text, length) {}
  explicit Xml_String(std::string text) : m_text(std::move(text)) {}

  size_t length() const { return m_text.size(); }
  const char *c_str() const { return m_text.c_str(); }
  const std::string &str() const { return m_text; }

  bool equals(const Xml_String &other) const { return m_text == other.m_text; }
  bool equals(const char *text) const { return text && m_text == text; }
  // A total order on the bytes, used to key ordered maps.
  int strcmp(const Xml_String &other) const { return m_text.compare(other.m_text); }
  bool operator<(const Xml_String &other) const { return strcmp(other) < 0; }

private:
  std::string m_text;
};
