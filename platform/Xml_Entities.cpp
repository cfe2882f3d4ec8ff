/*
 * Replaces character and entity references, in attribute values and in internal entities'
 * replacement texts, appending UTF-8 to an output string. decode() starts at the top level, and
 * expand() starts inside an entity. The two recurse through replace() and replaceReference(), and
 * replaceReference() calls expand() again for each declared entity it meets. m_open is the stack
 * of entities being expanded: it drives the loop and depth checks and says whether produced bytes
 * are charged. The budget is allowance plus factor times the input read, so setLimits() and
 * setInputRead() must be called first.
 */
#include "Xml_Entities.h"

#include <cstdlib>
#include <cstring>

#include <libxml/xmlerror.h>

namespace xml_detail {

namespace {

const char *NameOf(const xmlChar *name) { return reinterpret_cast<const char *>(name); }

// Only the two external general kinds are refused; any other entity type is expanded from its
// content.
bool IsExternal(const xmlEntity *entity) {
  return entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
         entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY;
}

// A character XML allows in a document.
bool IsXmlChar(unsigned long code) {
  // Leaves out control characters other than tab, LF and CR, the surrogates 0xD800-0xDFFF, and
  // 0xFFFE and 0xFFFF.
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Callers pass only codes that IsXmlChar accepts. For example, 233 becomes 0xC0|(233>>6) = 0xC3,
// then 0x80|(233&0x3F) = 0xA9.
void AppendUtf8(unsigned long code, std::string &out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character of the five names XML predefines, or 0.
char Predefined(const std::string &name) {
  if (name == "lt")
    return '<';
  if (name == "gt")
    return '>';
  if (name == "amp")
    return '&';
  if (name == "apos")
    return '\'';
  return name == "quot" ? '"' : 0;
}

} // namespace

// Reported with libxml2's undeclared-entity code, since the entity's text is never read.
EntityError EntityExpander::External(const char *name) {
  return {XML_ERR_UNDECLARED_ENTITY,
          std::string("Entity '") + name + "' is external and is not loaded"};
}

void EntityExpander::expand(xmlDocPtr doc, xmlEntityPtr entity, std::string &out) {
  if (IsExternal(entity))
    throw External(NameOf(entity->name));
  // Pointers are compared first; strcmp catches the same name held at a different address.
  for (const xmlChar *open : m_open) {
    if (open == entity->name || std::strcmp(NameOf(open), NameOf(entity->name)) == 0) {
      throw EntityError{XML_ERR_ENTITY_LOOP,
                        std::string("Entity '") + NameOf(entity->name) + "' refers to itself"};
    }
  }
  // With 40 entities open, a 41st is refused.
  if (m_open.size() >= kMaxDepth) {
    throw EntityError{XML_ERR_ENTITY_LOOP,
                      "Entity references nested more than " + std::to_string(kMaxDepth) + " deep"};
  }
  // Pushed before its text is replaced, so a reference back to it inside that text is caught as a
  // loop.
  m_open.push_back(entity->name);
  // An entity without content expands to nothing.
  const char *content = entity->content ? NameOf(entity->content) : "";
  replace(doc, content, std::strlen(content), true, out);
  m_open.pop_back();
}

void EntityExpander::decode(xmlDocPtr doc, const char *value, size_t size, std::string &out) {
  replace(doc, value, size, false, out);
}

void EntityExpander::replace(xmlDocPtr doc, const char *text, size_t size, bool replacement,
                             std::string &out) {
  size_t i = 0;
  while (i < size) {
    // Plain bytes up to the next reference (or markup) are copied as one run.
    size_t run = i;
    // In an attribute value '<' is ordinary text; only a replacement text stops at it.
    while (run < size && text[run] != '&' && !(replacement && text[run] == '<'))
      ++run;
    if (run > i) {
      // Charged before appending, so an exceeded budget throws before the bytes reach out.
      charge(run - i);
      out.append(text + i, run - i);
      i = run;
      continue;
    }
    // Only a replacement text gets here, so m_open holds the entity whose text this is.
    if (text[i] == '<') {
      throw EntityError{XML_ERR_NOT_WELL_BALANCED, std::string("Entity '") + NameOf(m_open.back()) +
                                                       "' holds markup, which is not expanded"};
    }
    // The search stays within `size`, so the ';' must belong to this text.
    const char *semicolon = static_cast<const char *>(std::memchr(text + i, ';', size - i));
    if (!semicolon) {
      throw EntityError{XML_ERR_ENTITYREF_SEMICOL_MISSING,
                        "A reference in an entity or attribute misses its ';'"};
    }
    // Only the name between '&' and ';' is passed: "&amp;" gives "amp".
    replaceReference(doc, std::string(text + i + 1, semicolon), out);
    i = static_cast<size_t>(semicolon - text) + 1;
  }
}

void EntityExpander::replaceReference(xmlDocPtr doc, const std::string &reference,
                                      std::string &out) {
  if (!reference.empty() && reference[0] == '#') {
    // Only a lowercase 'x' selects hex: "#x41" and "#65" both give 65, 'A'.
    const bool hex = reference.size() > 1 && reference[1] == 'x';
    const std::string digits = reference.substr(hex ? 2 : 1);
    char *end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // Rejects no digits, trailing non-digits, more than 8 digits, and codes XML forbids.
    if (digits.empty() || *end || digits.size() > 8 || !IsXmlChar(code)) {
      throw EntityError{XML_ERR_INVALID_CHAR,
                        "Character reference '&" + reference + ";' is not a valid character"};
    }
    // Charged as 4, the longest UTF-8 encoding, whatever the character's actual length.
    charge(4);
    AppendUtf8(code, out);
    return;
  }
  if (const char predefined = Predefined(reference)) {
    charge(1);
    out += predefined;
    return;
  }
  // Without a document no entity is declared, so any other name is undeclared.
  xmlEntityPtr entity =
      doc ? xmlGetDocEntity(doc, reinterpret_cast<const xmlChar *>(reference.c_str())) : nullptr;
  if (!entity)
    throw EntityError{XML_ERR_UNDECLARED_ENTITY, "Entity '" + reference + "' not defined"};
  expand(doc, entity, out);
}

// m_produced is never lowered, so one budget spans every call on this expander. For example,
// allowance 1000, factor 10 and 500 bytes read allow 6000 bytes in all; reaching exactly 6000
// still passes.
void EntityExpander::charge(size_t bytes) {
  // Only what entities produce counts: an attribute value's own references are the input's.
  if (m_open.empty())
    return;
  m_produced += bytes;
  if (m_produced <= m_allowance + m_factor * m_inputRead)
    return;
  throw EntityError{XML_ERR_ENTITY_LOOP,
                    "Entity references expand to more than " + std::to_string(m_factor) +
                        " times the input read, beyond an allowance of " +
                        std::to_string(m_allowance) + " bytes (an expansion bomb)"};
}

} // namespace xml_detail
