// The libxml2 session: sets up libxml2's push parser as the library wants it (no network, no
// entity expansion beyond its limits, errors kept instead of printed), runs the attribute guard
// ahead of it, and writes what its callbacks report into the event stream.
#include "Xml_ParseSession.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <libxml/SAX2.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>

#include "Xml_DocumentData.h"
#include "Xml_EventStream.h"
#include "Xml_NotifyingParser.h"

namespace xml_detail {

namespace {

void initialiseLibxml2Once() {
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trimmedMessage(const char *message) {
  std::string text(message ? message : "unknown error");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

// libxml2's words for its two resource limits say little to someone holding a hostile or
// corrupt file; say which limit the input broke.
std::string explainedMessage(int code, const std::string &message) {
  if (code == XML_ERR_INTERNAL_ERROR && message.find("Huge input lookup") != std::string::npos) {
    return "Markup longer than " + std::to_string(XML_MAX_LOOKUP_LIMIT) +
           " bytes (a tag with its attribute values, a comment, a CDATA section or a "
           "declaration)";
  }
  if (code == XML_ERR_ENTITY_LOOP)
    return "Entity references expand beyond the parser's limit (a loop or an expansion bomb)";
  return message;
}

} // namespace

ParseSession::ParseSession(EventWriter &events, DocumentData &document,
                           const Xml_NotifyingParser::Limits &limits)
    : m_events(events) {
  m_entities.setLimits(limits.entityAllowance, limits.entityFactor);
  initialiseLibxml2Once();
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = &ParseSession::onStartElement;
  handler.endElementNs = &ParseSession::onEndElement;
  handler.characters = &ParseSession::onCharacters;
  handler.cdataBlock = &ParseSession::onCharacters;
  // Same callback as characters: libxml2 then never classes white space as ignorable, and
  // deciding what is blank stays with this class.
  handler.ignorableWhitespace = &ParseSession::onCharacters;
  handler.serror = &ParseSession::onError;
  // With no user data libxml2 passes the context to every callback and keeps the entity
  // declarations itself (in a document of its own, for SAX parsers); entity references are
  // replaced here (entity()), and external entities and DTDs are never loaded.
  handler.getEntity = &ParseSession::onGetEntity;
  handler.entityDecl = &ParseSession::onEntityDecl;
  m_context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
  if (!m_context)
    throw Xml_Exception(ENOMEM, "cannot create the XML parser");
  m_context->_private = this;
  // Errors without a parser context (the input's encoding conversion) go to this thread's
  // global handlers, which print on standard error; take them over while this parse runs.
  m_savedGenericError = xmlGenericError;
  m_savedGenericContext = xmlGenericErrorContext;
  m_savedStructuredError = xmlStructuredError;
  m_savedStructuredContext = xmlStructuredErrorContext;
  xmlSetGenericErrorFunc(nullptr, &ParseSession::ignoreGenericError);
  xmlSetStructuredErrorFunc(this, &ParseSession::onContextlessError);
  // No XML_PARSE_NOENT and no XML_PARSE_HUGE: libxml2's limits on entity expansion, name
  // length and nesting depth stay in force.
  xmlCtxtUseOptions(m_context, XML_PARSE_NONET);
  // The events carry interned names; the document keeps the table that holds them.
  document.names = m_context->dict;
  xmlDictReference(m_context->dict);
}

ParseSession::~ParseSession() {
  xmlFree(m_entity.orig);
  xmlSetGenericErrorFunc(m_savedGenericContext, m_savedGenericError);
  xmlSetStructuredErrorFunc(m_savedStructuredContext, m_savedStructuredError);
  if (m_context->myDoc)
    xmlFreeDoc(m_context->myDoc);
  xmlFreeParserCtxt(m_context);
}

void ParseSession::feed(const char *data, size_t size, bool last) {
  if (m_head.size() < 4) {
    m_head.append(data, std::min(size, 4 - m_head.size()));
    if (m_head.size() == 4)
      checkEncoding(m_head.data());
  }
  m_inputFed += size;
  m_entities.setInputRead(m_inputFed);
  const size_t tooMany = m_attributeGuard.scan(data, size);
  if (tooMany != std::string::npos) {
    // What comes before the offending markup is formatted as usual.
    if (tooMany > 0)
      parseChunk(data, tooMany, false);
    throw Xml_ParseException(XML_ERR_INTERNAL_ERROR, m_attributeGuard.message());
  }
  parseChunk(data, size, last);
}

void ParseSession::handOverParsed() { m_events.handOverComplete(); }

void ParseSession::progress(uint64_t bytesRead, uint64_t fileSize) {
  if (!m_textOpen) {
    m_events.progress(bytesRead, fileSize);
    return;
  }
  // A text still being read is one event: the progress follows it.
  m_progressPending = true;
  m_bytesRead = bytesRead;
  m_fileSize = fileSize;
}

void ParseSession::parseChunk(const char *data, size_t size, bool last) {
  const int result = xmlParseChunk(m_context, data, static_cast<int>(size), last ? 1 : 0);
  if (m_failure)
    std::rethrow_exception(m_failure);
  // A byte sequence invalid in the declared encoding halts the parser without marking the
  // document malformed: what followed would be silently lost, or called a premature end.
  if (result == XML_ERR_INVALID_ENCODING || !m_encodingMessage.empty()) {
    throw Xml_ParseException(
        XML_ERR_INVALID_ENCODING,
        "Input is not valid in its declared encoding: " +
            (m_encodingMessage.empty() ? std::string("conversion failed") : m_encodingMessage) +
            position());
  }
  if (!m_context->wellFormed) {
    if (last && m_haveError && m_errorCode == XML_ERR_DOCUMENT_END)
      throwEndOfInput();
    throwParseError();
  }
}

ParseSession &ParseSession::from(void *context) {
  return *static_cast<ParseSession *>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// Runs a callback body; an exception stops the parser and waits in m_failure until
// xmlParseChunk has returned.
template <typename Body> void ParseSession::guarded(Body body) {
  if (m_failure)
    return;
  try {
    body();
  } catch (...) {
    m_failure = std::current_exception();
    xmlStopParser(m_context);
  }
}

void ParseSession::onStartElement(void *context, const xmlChar *localName, const xmlChar *prefix,
                                  const xmlChar * /*uri*/, int /*namespaceCount*/,
                                  const xmlChar ** /*namespaces*/, int attributeCount,
                                  int /*defaultedCount*/, const xmlChar **attributes) {
  ParseSession &session = from(context);
  session.guarded([&] { session.startElement(localName, prefix, attributeCount, attributes); });
}

void ParseSession::onEndElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
  ParseSession &session = from(context);
  session.guarded([&] { session.endElement(); });
}

void ParseSession::onCharacters(void *context, const xmlChar *text, int length) {
  ParseSession &session = from(context);
  session.guarded([&] { session.characters(reinterpret_cast<const char *>(text), length); });
}

xmlEntityPtr ParseSession::onGetEntity(void *context, const xmlChar *name) {
  ParseSession &session = from(context);
  xmlEntityPtr found = nullptr;
  session.guarded([&] { found = session.entity(name); });
  return found;
}

void ParseSession::onEntityDecl(void *context, const xmlChar *name, int type, const xmlChar *,
                                const xmlChar *, xmlChar *) {
  // libxml2 keeps internal entities itself; an external one only needs to be known as such, to
  // say so when it is referred to.
  if (type != XML_EXTERNAL_GENERAL_PARSED_ENTITY && type != XML_EXTERNAL_GENERAL_UNPARSED_ENTITY)
    return;
  ParseSession &session = from(context);
  session.guarded([&] { session.m_externalEntities.insert(reinterpret_cast<const char *>(name)); });
}

xmlEntityPtr ParseSession::entity(const xmlChar *name) {
  if (m_externalEntities.count(reinterpret_cast<const char *>(name)))
    throwEntityError(EntityExpander::External(reinterpret_cast<const char *>(name)));
  xmlDocPtr doc = m_context->myDoc;
  xmlEntityPtr declared = doc ? xmlGetDocEntity(doc, name) : nullptr;
  if (!declared)
    return nullptr; // libxml2 reports it undefined
  try {
    xmlFree(m_entity.orig);
    m_entity = *declared;
    m_entity.orig = nullptr; // the declared entity's, if it has one
    m_entity.children = m_entity.last = nullptr;
    if (m_context->instate != XML_PARSER_CONTENT) {
      if (declared->etype != XML_INTERNAL_GENERAL_ENTITY)
        throw EntityExpander::External(reinterpret_cast<const char *>(name));
      m_entity.checked = 2; // even: expanded without '<' (writeAttribute sees to both)
      return &m_entity;
    }
    m_replacement.clear();
    m_entities.expand(doc, declared, m_replacement);
  } catch (const EntityError &error) {
    throwEntityError(error);
  }
  m_entity.etype = XML_INTERNAL_PREDEFINED_ENTITY;
  m_entity.content = reinterpret_cast<xmlChar *>(&m_replacement[0]);
  m_entity.length = static_cast<int>(m_replacement.size());
  return &m_entity;
}

void ParseSession::throwEntityError(const EntityError &error) const {
  throw Xml_ParseException(error.code, error.message + position());
}

void ParseSession::checkEncoding(const char *data) {
  // UTF-32 in either byte order, with or without its byte order mark: "<?" or "<o" as four
  // bytes each. libxml2 reads the first as an empty document and says so.
  static const char kUtf32[][4] = {{0, 0, 0, '<'}, {'<', 0, 0, 0}};
  static const char kMarks[][4] = {{0, 0, '\xFE', '\xFF'}, {'\xFF', '\xFE', 0, 0}};
  for (const char *start : {kUtf32[0], kUtf32[1], kMarks[0], kMarks[1]}) {
    if (std::memcmp(data, start, 4) == 0) {
      throw Xml_ParseException(XML_ERR_UNSUPPORTED_ENCODING,
                               "Unsupported encoding: the report is UTF-32, which is not read "
                               "(convert it to UTF-8)");
    }
  }
}

void ParseSession::onError(void *context, xmlErrorPtr error) {
  // Keep the first fatal error: later ones are usually its consequences.
  ParseSession &session = from(context);
  if (!error || error->level != XML_ERR_FATAL || session.m_haveError)
    return;
  session.m_haveError = true;
  session.m_errorCode = error->code;
  session.m_errorMessage = explainedMessage(error->code, trimmedMessage(error->message));
  session.m_errorLine = error->line;
  session.m_errorColumn = error->int2;
}

void ParseSession::ignoreGenericError(void *, const char *, ...) {}

void ParseSession::onContextlessError(void *session, xmlErrorPtr error) {
  ParseSession &self = *static_cast<ParseSession *>(session);
  if (error && error->domain == XML_FROM_I18N && self.m_encodingMessage.empty())
    self.m_encodingMessage = trimmedMessage(error->message);
}

std::string ParseSession::position() const {
  return " at line " + std::to_string(xmlSAX2GetLineNumber(m_context)) + ", column " +
         std::to_string(xmlSAX2GetColumnNumber(m_context));
}

const char *ParseSession::intern(const xmlChar *prefix, const xmlChar *localName) {
  const xmlChar *name = prefix ? xmlDictQLookup(m_context->dict, prefix, localName) : localName;
  if (!name)
    throw std::bad_alloc();
  return reinterpret_cast<const char *>(name);
}

void ParseSession::startElement(const xmlChar *localName, const xmlChar *prefix, int attributeCount,
                                const xmlChar **attributes) {
  flushText();
  if (m_open.size() >= Xml_NotifyingParser::kMaxDepth) {
    throw Xml_ParseException(XML_ERR_INTERNAL_ERROR,
                             "Excessive depth in document: more than " +
                                 std::to_string(Xml_NotifyingParser::kMaxDepth) +
                                 " nested elements" + position());
  }
  const char *name = intern(prefix, localName);
  m_open.push_back(OpenElement{name, m_context->input ? m_context->input->line : 0});
  m_sawRoot = true;
  m_events.startElement(name, static_cast<uint32_t>(attributeCount));
  for (int i = 0; i < attributeCount; ++i) {
    const xmlChar **attribute = attributes + 5 * i; // localname, prefix, URI, value, end
    writeAttribute(intern(attribute[1], attribute[0]), attribute[3], attribute[4]);
  }
  m_events.endOfStart();
}

// Without entity substitution libxml2 hands attribute values over with '&' kept as "&#38;"
// and references to internal entities unexpanded; decode those here.
void ParseSession::writeAttribute(const char *name, const xmlChar *begin, const xmlChar *end) {
  const size_t length = static_cast<size_t>(end - begin);
  const char *bytes = reinterpret_cast<const char *>(begin);
  if (!std::memchr(begin, '&', length)) {
    m_events.attribute(name, bytes, length);
    return;
  }
  m_decoded.clear();
  try {
    m_entities.decode(m_context->myDoc, bytes, length, m_decoded);
  } catch (const EntityError &error) {
    throwEntityError(error);
  }
  m_events.attribute(name, m_decoded.data(), m_decoded.size());
}

void ParseSession::endElement() {
  flushText();
  m_open.pop_back();
  m_events.endElement();
}

void ParseSession::characters(const char *text, int length) {
  const size_t count = static_cast<size_t>(length);
  if (!m_textOpen) {
    m_events.beginText();
    m_textOpen = true;
    m_textLength = 0;
  }
  if (m_textLength + count > Xml_NotifyingParser::kMaxTextLength) {
    throw Xml_ParseException(XML_ERR_INTERNAL_ERROR,
                             "Text content longer than " +
                                 std::to_string(Xml_NotifyingParser::kMaxTextLength) + " bytes" +
                                 position());
  }
  if (!m_textHasContent)
    m_textHasContent = hasContent(text, count);
  m_events.appendText(text, count);
  m_textLength += count;
}

// Whether the bytes hold more than white space.
bool ParseSession::hasContent(const char *text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!isXmlSpace(text[i]))
      return true;
  }
  return false;
}

// Ends the current run of character data: a run holding only white space is no node.
void ParseSession::flushText() {
  if (!m_textOpen)
    return;
  m_textOpen = false;
  m_events.endText(m_textHasContent);
  m_textHasContent = false;
  if (m_progressPending) {
    m_progressPending = false;
    m_events.progress(m_bytesRead, m_fileSize);
  }
}

// At the end of the input the push parser reports every unfinished document as "extra
// content"; say what is really wrong, as the parser does when it reads a whole file.
void ParseSession::throwEndOfInput() {
  const std::string position =
      " at line " + std::to_string(m_errorLine) + ", column " + std::to_string(m_errorColumn);
  if (!m_sawRoot)
    throw Xml_ParseException(XML_ERR_DOCUMENT_EMPTY, "Document is empty" + position);
  if (!m_open.empty()) {
    throw Xml_ParseException(XML_ERR_TAG_NOT_FINISHED,
                             std::string("Premature end of data in tag ") + m_open.back().name +
                                 " line " + std::to_string(m_open.back().line) + position);
  }
  throwParseError();
}

void ParseSession::throwParseError() {
  if (!m_haveError) {
    xmlErrorPtr last = xmlCtxtGetLastError(m_context);
    if (last)
      onError(m_context, last);
  }
  if (!m_haveError)
    throw Xml_ParseException(XML_ERR_INTERNAL_ERROR, "the document is not well-formed");
  throw Xml_ParseException(m_errorCode, m_errorMessage + " at line " + std::to_string(m_errorLine) +
                                            ", column " + std::to_string(m_errorColumn));
}

} // namespace xml_detail
