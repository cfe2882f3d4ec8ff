// The libxml2 session: one run of libxml2's push parser over one input, its SAX2 callbacks turned
// into parse events, and its errors into Xml_ParseException messages. It never touches the
// document's nodes, so it can run on a thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "Xml_AttributeGuard.h"
#include "Xml_Entities.h"
#include "Xml_NotifyingParser.h"

namespace xml_detail {

struct DocumentData;
class EventWriter;

// Owns the libxml2 context and carries any exception across libxml2's C frames: a callback
// that fails stops the parser, and the exception is rethrown once xmlParseChunk has returned.
class ParseSession {
public:
  // Events go to `events`; the document keeps the table of interned names they point into.
  // Entity expansion is bounded by the limits' allowance and factor.
  ParseSession(EventWriter &events, DocumentData &document,
               const Xml_NotifyingParser::Limits &limits);
  ~ParseSession();
  ParseSession(const ParseSession &) = delete;
  ParseSession &operator=(const ParseSession &) = delete;

  // Parses the next block of the input (`last` after the final one). Throws Xml_ParseException
  // when the input is malformed or breaks a limit, once what came before the fault is parsed.
  void feed(const char *data, size_t size, bool last);
  // Hands what has been parsed to the building side now rather than when a batch is full: the
  // next read may wait long for a writer.
  void handOverParsed();
  // Reading progress, passed on between events.
  void progress(uint64_t bytesRead, uint64_t fileSize);

private:
  struct OpenElement {
    const char *name;
    int line; // of its start tag
  };

  void parseChunk(const char *data, size_t size, bool last);
  // The callbacks' work, defined beside them; inline so that each callback is one call.
  template <typename Body> inline void guarded(Body body);

  static inline ParseSession &from(void *context);
  static void onStartElement(void *context, const xmlChar *localName, const xmlChar *prefix,
                             const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                             int attributeCount, int defaultedCount, const xmlChar **attributes);
  static void onEndElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *);
  static void onCharacters(void *context, const xmlChar *text, int length);
  static xmlEntityPtr onGetEntity(void *context, const xmlChar *name);
  static void onEntityDecl(void *context, const xmlChar *name, int type, const xmlChar *publicId,
                           const xmlChar *systemId, xmlChar *content);
  static void onError(void *context, xmlErrorPtr error);
  static void ignoreGenericError(void *, const char *, ...);
  static void onContextlessError(void *session, xmlErrorPtr error);

  std::string position() const;
  inline const char *intern(const xmlChar *prefix, const xmlChar *localName);
  inline void startElement(const xmlChar *localName, const xmlChar *prefix, int attributeCount,
                           const xmlChar **attributes);
  inline void writeAttribute(const char *name, const xmlChar *begin, const xmlChar *end);
  inline void endElement();
  inline void characters(const char *text, int length);
  // What libxml2 is to make of a reference to a declared entity: in content, its whole
  // replacement text, handed to it as if the entity were predefined; elsewhere (an attribute
  // value) the entity as declared, marked checked, so that the reference stays for
  // writeAttribute to replace.
  xmlEntityPtr entity(const xmlChar *name);
  // An EntityError as the parse error it is, at the parser's position.
  [[noreturn]] void throwEntityError(const EntityError &error) const;
  // Refuses an encoding libxml2 cannot read, from the first four bytes of the input.
  void checkEncoding(const char *head);
  static inline bool hasContent(const char *text, size_t count);
  inline void flushText();
  [[noreturn]] void throwEndOfInput();
  [[noreturn]] void throwParseError();

  EventWriter &m_events;
  AttributeGuard m_attributeGuard;
  EntityExpander m_entities;
  // What entity() hands libxml2: a copy of the declared entity. Right after a declaration,
  // libxml2 asks for the entity once more and gives it the declaration's raw text ("orig"),
  // which then belongs to the copy: freed before the next copy and with the session.
  xmlEntity m_entity{};
  std::string m_replacement; // its text, in content
  std::string m_decoded;     // an attribute value with its references replaced
  uint64_t m_inputFed = 0;
  std::set<std::string> m_externalEntities; // declared, never loaded
  std::string m_head;                       // the input's first bytes, until there are four
  xmlParserCtxtPtr m_context = nullptr;
  std::vector<OpenElement> m_open; // innermost last
  bool m_sawRoot = false;
  // The run of character data being written, if any.
  bool m_textOpen = false;
  size_t m_textLength = 0;
  bool m_textHasContent = false;
  bool m_progressPending = false;
  uint64_t m_bytesRead = 0, m_fileSize = 0;
  std::exception_ptr m_failure;
  bool m_haveError = false;
  int m_errorCode = 0;
  std::string m_errorMessage;
  int m_errorLine = 0;
  int m_errorColumn = 0;
  std::string m_encodingMessage;
  xmlGenericErrorFunc m_savedGenericError = nullptr;
  void *m_savedGenericContext = nullptr;
  xmlStructuredErrorFunc m_savedStructuredError = nullptr;
  void *m_savedStructuredContext = nullptr;
};

} // namespace xml_detail
