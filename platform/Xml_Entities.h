// The replacement of entity references, done here rather than by libxml2. libxml2 2.9 checks each
// entity on its own (depth, and size against a 10 MB value), so a file that refers a thousand
// times to one entity of a megabyte made it produce a gigabyte of text; and its check in a
// parser without entity substitution calls a small chain of nested entities a loop. Here every
// byte that expansion produces counts against one budget that grows with the input read, loops
// and depth are checked exactly, and external entities are never loaded.
//
// What an internal entity may hold is text with character and entity references. Markup in a
// replacement text (an element inside an entity) is refused: reports declare no entities at all,
// and expanding markup would mean parsing it as part of the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <libxml/entities.h>
#include <libxml/tree.h>

namespace xml_detail {

// Why a reference could not be replaced: libxml2's error code, and the message without a
// position (the parser knows where it is).
struct EntityError {
  int code;
  std::string message;
};

class EntityExpander {
public:
  // Entities nested deeper than this are refused (libxml2's own depth limit).
  static constexpr size_t kMaxDepth = 40;

  // Expansion may produce, in all, `allowance` bytes plus `factor` times the input read so far.
  void setLimits(uint64_t allowance, uint64_t factor) {
    m_allowance = allowance;
    m_factor = factor;
  }
  // Bytes of the input read so far.
  void setInputRead(uint64_t bytes) { m_inputRead = bytes; }

  // Appends the replacement text of the declared entity, its own references replaced in turn.
  // Throws EntityError.
  void expand(xmlDocPtr doc, xmlEntityPtr entity, std::string &out);
  // Appends an attribute value as libxml2 hands it over (character references done, '&' as
  // "&#38;", entity references as "&name;") with its references replaced. Throws EntityError.
  void decode(xmlDocPtr doc, const char *value, size_t size, std::string &out);

  // The error for a reference to an entity that is declared external.
  static EntityError External(const char *name);

private:
  // `text` is a replacement text (markup refused) or the top-level attribute value.
  void replace(xmlDocPtr doc, const char *text, size_t size, bool replacement, std::string &out);
  // One reference: `reference` is what lies between '&' and ';'.
  void replaceReference(xmlDocPtr doc, const std::string &reference, std::string &out);
  // Counts bytes that expansion produces against the budget.
  void charge(size_t bytes);

  uint64_t m_allowance = 0;
  uint64_t m_factor = 0;
  uint64_t m_inputRead = 0;
  uint64_t m_produced = 0;
  std::vector<const xmlChar *> m_open; // the entities being expanded, outermost first
};

} // namespace xml_detail
