#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "NodeToolkit.h"
#include "Qv_TransformXml.h"

namespace {

// Exact powers of ten a double holds.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The plain decimals a report is full of ("-0.250", "12.5"): when the digits without the point
// fit a double exactly and at most 22 of them follow the point, one division of two exact values
// gives the correctly rounded result, the same double strtod returns. False for anything else
// (exponents, hex, inf/nan, long digit strings), which strtod then reads.
bool ScanPlainDecimal(const char *p, double &value) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
    ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+')
    ++p;
  uint64_t mantissa = 0;
  int digits = 0, fractionDigits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits)
    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++fractionDigits)
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  }
  constexpr uint64_t kExactLimit = uint64_t(1) << 53;
  if (digits == 0 || digits > 19 || mantissa > kExactLimit || fractionDigits > 22)
    return false;
  switch (*p) {
  case 'e':
  case 'E':
  case 'x':
  case 'X':
  case 'p':
  case 'P':
    return false;
  default:
    break;
  }
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  value = negative ? -magnitude : magnitude;
  return true;
}

} // namespace

bool ScanDouble(const char *text, double &value) {
  if (ScanPlainDecimal(text, value))
    return true;
  // strtod reads what "%lf" reads, without sscanf's per-call stream set-up.
  char *end = nullptr;
  const double scanned = std::strtod(text, &end);
  if (end == text)
    return false;
  // The one difference: sscanf commits to a "0x" prefix and fails when no hex digit follows,
  // where strtod backs up and reads the 0. Keep sscanf's answer.
  if ((*end == 'x' || *end == 'X') && end[-1] == '0') {
    const char *digits = text;
    while (std::isspace(static_cast<unsigned char>(*digits)))
      ++digits;
    if (*digits == '+' || *digits == '-')
      ++digits;
    if (digits == end - 1)
      return false;
  }
  value = scanned;
  return true;
}

bool ScanInt(const char *text, int &value) {
  // What "%d" accepts (blanks, a sign, decimal digits, anything after ignored), but a number
  // beyond the int range saturates instead of wrapping: sscanf leaves that case undefined, and
  // a limit of 99999999999 must not print as some unrelated number.
  char *end = nullptr;
  const long long scanned = std::strtoll(text, &end, 10);
  if (end == text)
    return false;
  if (scanned > INT_MAX)
    value = INT_MAX;
  else if (scanned < INT_MIN)
    value = INT_MIN;
  else
    value = static_cast<int>(scanned);
  return true;
}

bool NodeTextOf(const Xml_Node &node, Xml_Text &text) {
  if (!node.isElement())
    return false;
  const Xml_Node first = node.getFirstChild();
  if (!first.isText())
    return false;
  text = first.text();
  return true;
}

bool GetNodeText(const Xml_Node &node, StringBase &text) {
  Xml_Text value;
  if (!NodeTextOf(node, value))
    return false;
  text.str().assign(value.c_str(), value.size());
  return true;
}

bool GetNodeDouble(const Xml_Node &node, double &value) {
  Xml_Text text;
  return NodeTextOf(node, text) && ScanDouble(text.c_str(), value);
}

bool GetNodeInt(const Xml_Node &node, int &value) {
  Xml_Text text;
  return NodeTextOf(node, text) && ScanInt(text.c_str(), value);
}

bool GetAttribute(const Xml_Node &node, const char *name, StringBase &value) {
  const std::string *found = node.findAttribute(name);
  if (!found || found->empty())
    return false;
  value = StringBase(found->c_str(), found->size());
  return true;
}

bool GetAttributeDouble(const Xml_Node &node, const char *name, double &value) {
  const std::string *found = node.findAttribute(name);
  return found && !found->empty() && ScanDouble(found->c_str(), value);
}

bool GetAttributeInt(const Xml_Node &node, const char *name, int &value) {
  const std::string *found = node.findAttribute(name);
  return found && !found->empty() && ScanInt(found->c_str(), value);
}

bool FindChild(const Xml_Node &parent, const char *name, Xml_Node &child) {
  if (!parent.isElement())
    return false;
  for (Xml_Node node = parent.getFirstChild(); !node.isNull(); node = node.getNextSibling()) {
    if (node.isElement() && SameName(node.name(), name)) {
      child = node;
      return true;
    }
  }
  return false;
}

bool GetChildText(const Xml_Node &parent, const char *name, StringBase &text) {
  Xml_Node child;
  return FindChild(parent, name, child) && GetNodeText(child, text);
}

bool GetChildDouble(const Xml_Node &parent, const char *name, double &value) {
  Xml_Node child;
  return FindChild(parent, name, child) && GetNodeDouble(child, value);
}

bool GetChildInt(const Xml_Node &parent, const char *name, int &value) {
  Xml_Node child;
  return FindChild(parent, name, child) && GetNodeInt(child, value);
}

bool GetChildAttribute(const Xml_Node &parent, const char *childName, const char *attributeName,
                       StringBase &value) {
  Xml_Node child;
  return FindChild(parent, childName, child) && GetAttribute(child, attributeName, value);
}

void Qv_TransformXml::AddText(const StringBase &text) {
  if (m_display)
    m_display->AddText(text);
}

void Qv_TransformXml::AddText(const char *text) {
  if (m_display)
    m_display->AddText(StringBase(text));
}

void Qv_TransformXml::AddFormattedText(const char *format, ...) {
  // One buffer for every formatted line, so its capacity is reused.
  m_formatted.Empty();
  va_list args;
  va_start(args, format);
  AppendFormatV(m_formatted.str(), format, args);
  va_end(args);
  AddText(m_formatted);
}

void Qv_TransformXml::AddIndex(const StringBase &text, bool flag) {
  if (m_display)
    m_display->AddIndex(text, flag);
}

void Qv_TransformXml::AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) {
  if (m_display)
    m_display->AddMessageIndex(text, type);
}

void Qv_TransformXml::BeginSubtopic(const StringBase &title, int level, bool flag) {
  if (m_display)
    m_display->BeginSubtopic(title, level, flag);
}

void Qv_TransformXml::AddLinkOrText(const StringBase &target, const StringBase &text,
                                    const StringBase &object) {
  if (!m_display)
    return;
  if (target.IsEmpty())
    m_display->AddText(text);
  else
    m_display->AddLink(target, text, object);
}

void Qv_TransformXml::AddLinkOrTextPadded(const StringBase &target, const StringBase &text,
                                          const StringBase &object, int width) {
  const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
  // Names are cut at the front: their ends tell them apart.
  const StringBase shown = text.Length() > columns ? LastChars(text, columns) : text;
  AddLinkOrText(target, shown, object);
  AddText(StringBase(' ', columns - shown.Length(), StringBase::npos));
}
