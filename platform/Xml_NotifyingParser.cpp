#include "Xml_NotifyingParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <libxml/SAX2.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "Xml_DocumentData.h"
#include "Xml_EventStream.h"

namespace xml_detail {

namespace {

void initialiseLibxml2Once() {
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
}

bool isXmlSpace(char c) {
  constexpr uint64_t kBlanks = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte <= ' ' && ((kBlanks >> byte) & 1);
}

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

// Closes a file descriptor on every way out.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0)
      ::close(fd);
  }
};

// libxml2 checks each attribute of a start tag against all those before it, so a tag of
// hundreds of thousands of attributes (well within its 10 MB lookup limit) takes hours. This
// scan counts the attribute assignments of every start tag (and of the document type
// declaration, whose entities may hold tags) before libxml2 is handed them. It follows only what
// decides where tags begin and end: comments, CDATA sections, processing instructions, quoted
// values and the internal subset. NUL bytes are skipped, so UTF-16 reads as its ASCII letters.
class AttributeGuard {
public:
  static constexpr size_t kMaxAttributes = 1000;

  // The offset in `data` of the '<' opening the markup that breaks the limit, or npos.
  size_t scan(const char *data, size_t size) {
    m_markupStartOffset = std::string::npos;
    m_markupPositionPending = false;
    size_t i = 0;
    while (i < size) {
      // Most of a report is text, end tags and start tags without quoted values: run through
      // them without the state machine.
      if (!m_inDoctype && m_state == Text) {
        i = skipPlainMarkup(data, i, size);
        if (m_equals > kMaxAttributes)
          return brokenLimit(data);
        if (i == size)
          break;
      }
      // Elsewhere, in text, end tags, quoted values and names only the byte that ends them
      // matters: skip to it. Lines and columns are counted only where a message may need them.
      if (!m_inDoctype && (m_state == Text || m_state == EndTag || (m_state == Tag && m_quote))) {
        const char target = m_state == Text ? '<' : m_state == EndTag ? '>' : m_quote;
        const void *found = std::memchr(data + i, target, size - i);
        if (!found)
          break;
        i = static_cast<size_t>(static_cast<const char *>(found) - data);
      } else if (!m_inDoctype && m_state == Tag) {
        i = skipPlainTagBytes(data, i, size);
        if (m_equals > kMaxAttributes)
          return brokenLimit(data);
        if (i == size)
          break;
      }
      const char c = data[i];
      if (c != '\0') {
        m_offsetInBlock = i;
        if (step(c))
          return brokenLimit(data);
      }
      ++i;
    }
    // A markup still open at the end of the block is located now, while its bytes are here.
    if (m_markupPositionPending && m_state != Text)
      locateMarkup(data);
    advanceBlockStart(data, size);
    return std::string::npos;
  }

  std::string message() const {
    return std::string(m_inDoctype ? "Document type declaration" : "Element") + " with more than " +
           std::to_string(kMaxAttributes) + " attributes at line " + std::to_string(m_markupLine) +
           ", column " + std::to_string(m_markupColumn);
  }

private:
  enum State { Text, Open, Bang, Tag, EndTag, Comment, CData, Instruction };

  // True when the limit is broken.
  bool step(char c) {
    switch (m_state) {
    case Text:
      if (c == '<') {
        m_state = Open;
        if (!m_inDoctype)
          markStart();
      } else if (m_inDoctype && c == ']') {
        m_subsetClosed = true;
      } else if (m_inDoctype && c == '>' && m_subsetClosed) {
        m_inDoctype = false;
        m_subsetClosed = false;
        m_equals = 0;
      }
      return false;
    case Open:
      m_quote = 0;
      if (c == '!') {
        m_state = Bang;
      } else if (c == '?') {
        m_state = Instruction;
        m_previous = 0;
      } else if (c == '/' && !m_inDoctype) {
        m_state = EndTag; // no attributes: only its end matters
      } else {
        m_state = Tag;
        if (!m_inDoctype)
          m_equals = 0;
      }
      return false;
    case Bang:
      if (c == '-') {
        m_state = Comment;
        m_run = 0;
      } else if (c == '[') {
        m_state = CData;
        m_run = 0;
      } else {
        // A declaration: the document type, or one inside its internal subset.
        if (!m_inDoctype) {
          m_inDoctype = true;
          m_opensSubset = true;
          m_equals = 0;
        }
        m_state = Tag;
      }
      return false;
    case Tag:
      if (m_quote) {
        if (c == m_quote)
          m_quote = 0;
        else if (m_inDoctype && (c == '&' || c == '='))
          return count(); // an entity value may hold tags; "&#61;" is an '=' once declared
      } else if (c == '"' || c == '\'') {
        m_quote = c;
      } else if (c == '=') {
        return count();
      } else if (c == '[' && m_opensSubset) {
        m_opensSubset = false; // the internal subset begins: declarations follow
        m_state = Text;
      } else if (c == '>') {
        if (m_opensSubset) {
          m_inDoctype = false; // a document type without an internal subset
          m_opensSubset = false;
        }
        m_state = Text;
      }
      return false;
    case EndTag:
      if (c == '>')
        m_state = Text;
      return false;
    case Comment:
    case CData:
      // Both end with two of their closing character and '>': "-->", "]]>".
      if (c == (m_state == Comment ? '-' : ']')) {
        ++m_run;
      } else {
        if (c == '>' && m_run >= 2)
          m_state = Text;
        m_run = 0;
      }
      return false;
    case Instruction:
      if (c == '>' && m_previous == '?')
        m_state = Text;
      m_previous = c;
      return false;
    }
    return false;
  }

  void markStart() {
    m_markupStartOffset = m_offsetInBlock;
    m_markupPositionPending = true;
  }

  // Where the markup breaking the limit begins: in this block, or before it when the whole
  // block belongs to it.
  size_t brokenLimit(const char *data) {
    if (m_markupPositionPending)
      locateMarkup(data);
    return m_markupStartOffset == std::string::npos ? 0 : m_markupStartOffset;
  }

  // The first `byte` at or after i, or size. Most searches end within a few bytes (the
  // indentation before a tag, the name of an end tag), where a library call costs more than
  // one comparison of 16 bytes.
  static size_t findByte(const char *data, size_t i, size_t size, char byte) {
#ifdef __SSE2__
    if (size - i >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
      const unsigned found =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
      if (found)
        return i + static_cast<size_t>(__builtin_ctz(found));
      i += 16;
    }
#endif
    const void *found = std::memchr(data + i, byte, size - i);
    return found ? static_cast<size_t>(static_cast<const char *>(found) - data) : size;
  }

  // From text (outside the document type declaration): the same steps as the state machine
  // for text, end tags and start tags up to a quote. Returns where the state machine takes
  // over (a quote, a comment, an instruction, an odd byte) or size.
  size_t skipPlainMarkup(const char *data, size_t i, size_t size) {
    for (;;) {
      const size_t open = findByte(data, i, size, '<');
      if (open == size)
        return size;
      m_offsetInBlock = open;
      markStart();
      i = open + 1;
      m_state = Open;
      if (i == size)
        return size;
      const char next = data[i];
      if (next == '/') {
        const size_t close = findByte(data, i + 1, size, '>');
        if (close == size) {
          m_state = EndTag;
          return size;
        }
        m_state = Text;
        i = close + 1;
        continue;
      }
      // The first byte after '<' opens the name; anything else is the state machine's.
      if (next == '=' || next == '!' || next == '?' || !IsPlainTagByte(next))
        return i;
      m_state = Tag;
      m_quote = 0;
      m_equals = 0;
      i = skipPlainTagBytes(data, i + 1, size);
      if (m_equals > kMaxAttributes || i == size || data[i] != '>')
        return i;
      m_state = Text;
      ++i;
    }
  }

  // Inside a tag and outside quotes, the bytes that change nothing but the count of attributes:
  // names, blanks and '='.
  struct PlainTagBytes {
    bool plain[256];
    constexpr PlainTagBytes() : plain() {
      for (int c = 0; c < 256; ++c)
        plain[c] = c != '"' && c != '\'' && c != '[' && c != '>' && c != '\0';
    }
  };
  static bool IsPlainTagByte(char c) {
    static constexpr PlainTagBytes kTable;
    return kTable.plain[static_cast<unsigned char>(c)];
  }

  // Skips the plain bytes of a start tag from `i` on, counting its '=' signs, and returns where
  // the next byte that matters is (or size). Start tags are most of a report's markup, so this
  // looks at 16 bytes at a time where the processor can.
  size_t skipPlainTagBytes(const char *data, size_t i, size_t size) {
#ifdef __SSE2__
    const __m128i doubleQuote = _mm_set1_epi8('"'), singleQuote = _mm_set1_epi8('\'');
    const __m128i bracket = _mm_set1_epi8('['), close = _mm_set1_epi8('>');
    const __m128i equals = _mm_set1_epi8('='), nul = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
      const __m128i quotes =
          _mm_or_si128(_mm_cmpeq_epi8(bytes, doubleQuote), _mm_cmpeq_epi8(bytes, singleQuote));
      const __m128i others =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, bracket), _mm_cmpeq_epi8(bytes, close)),
                       _mm_cmpeq_epi8(bytes, nul));
      const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quotes, others)));
      unsigned signs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, equals)));
      if (stops) {
        const unsigned first = static_cast<unsigned>(__builtin_ctz(stops));
        m_equals += CountBits(signs & ((1u << first) - 1));
        return i + first;
      }
      m_equals += CountBits(signs);
    }
#endif
    for (; i < size && IsPlainTagByte(data[i]); ++i)
      m_equals += data[i] == '=';
    return i;
  }

  // Line and column of `offset` in the current block: lines counted by line breaks, columns by
  // the bytes since the last one, NUL bytes counting for neither.
  void positionOf(const char *data, size_t offset, size_t &line, size_t &column) const {
    const char *end = data + offset;
    const size_t breaks = CountByte(data, end, '\n');
    line = m_blockLine + breaks;
    const char *lineStart = data;
    column = m_blockColumn;
    if (breaks > 0) {
      lineStart = static_cast<const char *>(::memrchr(data, '\n', offset)) + 1;
      column = 1;
    }
    column += static_cast<size_t>(end - lineStart) - CountByte(lineStart, end, '\0');
  }

  // Runs over every byte of the input, twice per block, so it compares 16 bytes at a time where
  // the processor can: each lane of `counts` adds one per match, and is summed before it could
  // overflow.
  static size_t CountByte(const char *begin, const char *end, char byte) {
    size_t count = 0;
    const char *p = begin;
#ifdef __SSE2__
    const __m128i target = _mm_set1_epi8(byte), zero = _mm_setzero_si128();
    while (end - p >= 16) {
      __m128i counts = zero;
      for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, target));
      }
      const __m128i sums = _mm_sad_epu8(counts, zero);
      count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
               static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; p < end; ++p)
      count += static_cast<size_t>(*p == byte);
    return count;
  }

  static size_t CountBits(unsigned mask) {
    size_t count = 0;
    for (; mask; mask &= mask - 1)
      ++count;
    return count;
  }

  void locateMarkup(const char *data) {
    positionOf(data, m_markupStartOffset, m_markupLine, m_markupColumn);
    m_markupPositionPending = false;
  }

  void advanceBlockStart(const char *data, size_t size) {
    positionOf(data, size, m_blockLine, m_blockColumn);
  }

  bool count() { return ++m_equals > kMaxAttributes; }

  State m_state = Text;
  char m_quote = 0;
  char m_previous = 0;
  size_t m_run = 0;
  size_t m_equals = 0;
  bool m_inDoctype = false;
  bool m_opensSubset = false;
  bool m_subsetClosed = false;
  size_t m_blockLine = 1, m_blockColumn = 1; // position of the current block's first byte
  size_t m_markupLine = 1, m_markupColumn = 1;
  bool m_markupPositionPending = false;
  size_t m_markupStartOffset = std::string::npos; // in the current block
  size_t m_offsetInBlock = 0;
};

} // namespace

// One run of the push parser over one input: owns the libxml2 context and turns its SAX2
// callbacks into events, carrying any exception across libxml2's C frames. It never touches the
// document's nodes, so it can run on a thread of its own.
class ParseSession {
public:
  ParseSession(EventWriter &events, DocumentData &document) : m_events(events) {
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
    // With no user data libxml2 passes the context to every callback and keeps internal
    // entity declarations itself, so entity references are replaced by their text while
    // external entities and DTDs are never loaded.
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

  ~ParseSession() {
    xmlSetGenericErrorFunc(m_savedGenericContext, m_savedGenericError);
    xmlSetStructuredErrorFunc(m_savedStructuredContext, m_savedStructuredError);
    if (m_context->myDoc)
      xmlFreeDoc(m_context->myDoc);
    xmlFreeParserCtxt(m_context);
  }

  ParseSession(const ParseSession &) = delete;
  ParseSession &operator=(const ParseSession &) = delete;

  void feed(const char *data, size_t size, bool last) {
    const size_t tooMany = m_attributeGuard.scan(data, size);
    if (tooMany != std::string::npos) {
      // What comes before the offending markup is formatted as usual.
      if (tooMany > 0)
        parseChunk(data, tooMany, false);
      throw Xml_ParseException(XML_ERR_INTERNAL_ERROR, m_attributeGuard.message());
    }
    parseChunk(data, size, last);
  }

  // Hands what has been parsed to the building side now rather than when a batch is full: the
  // next read may wait long for a writer.
  void handOverParsed() { m_events.handOverComplete(); }

  void progress(uint64_t bytesRead, uint64_t fileSize) {
    if (!m_textOpen) {
      m_events.progress(bytesRead, fileSize);
      return;
    }
    // A text still being read is one event: the progress follows it.
    m_progressPending = true;
    m_bytesRead = bytesRead;
    m_fileSize = fileSize;
  }

private:
  void parseChunk(const char *data, size_t size, bool last) {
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

  static ParseSession &from(void *context) {
    return *static_cast<ParseSession *>(static_cast<xmlParserCtxtPtr>(context)->_private);
  }

  // Runs a callback body; an exception stops the parser and waits in m_failure until
  // xmlParseChunk has returned.
  template <typename Body> void guarded(Body body) {
    if (m_failure)
      return;
    try {
      body();
    } catch (...) {
      m_failure = std::current_exception();
      xmlStopParser(m_context);
    }
  }

  static void onStartElement(void *context, const xmlChar *localName, const xmlChar *prefix,
                             const xmlChar * /*uri*/, int /*namespaceCount*/,
                             const xmlChar ** /*namespaces*/, int attributeCount,
                             int /*defaultedCount*/, const xmlChar **attributes) {
    ParseSession &session = from(context);
    session.guarded([&] { session.startElement(localName, prefix, attributeCount, attributes); });
  }

  static void onEndElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
    ParseSession &session = from(context);
    session.guarded([&] { session.endElement(); });
  }

  static void onCharacters(void *context, const xmlChar *text, int length) {
    ParseSession &session = from(context);
    session.guarded([&] { session.characters(reinterpret_cast<const char *>(text), length); });
  }

  static void onError(void *context, xmlErrorPtr error) {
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

  static void ignoreGenericError(void *, const char *, ...) {}

  static void onContextlessError(void *session, xmlErrorPtr error) {
    ParseSession &self = *static_cast<ParseSession *>(session);
    if (error && error->domain == XML_FROM_I18N && self.m_encodingMessage.empty())
      self.m_encodingMessage = trimmedMessage(error->message);
  }

  std::string position() const {
    return " at line " + std::to_string(xmlSAX2GetLineNumber(m_context)) + ", column " +
           std::to_string(xmlSAX2GetColumnNumber(m_context));
  }

  const char *intern(const xmlChar *prefix, const xmlChar *localName) {
    const xmlChar *name = prefix ? xmlDictQLookup(m_context->dict, prefix, localName) : localName;
    if (!name)
      throw std::bad_alloc();
    return reinterpret_cast<const char *>(name);
  }

  void startElement(const xmlChar *localName, const xmlChar *prefix, int attributeCount,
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
  void writeAttribute(const char *name, const xmlChar *begin, const xmlChar *end) {
    const size_t length = static_cast<size_t>(end - begin);
    const char *bytes = reinterpret_cast<const char *>(begin);
    xmlChar *decoded = nullptr;
    if (std::memchr(begin, '&', length)) {
      decoded = xmlStringLenDecodeEntities(m_context, begin, static_cast<int>(length),
                                           XML_SUBSTITUTE_REF, 0, 0, 0);
    }
    if (!decoded) {
      m_events.attribute(name, bytes, length);
      return;
    }
    struct Freer {
      xmlChar *text;
      ~Freer() { xmlFree(text); }
    } freer{decoded};
    m_events.attribute(name, reinterpret_cast<const char *>(decoded),
                       std::strlen(reinterpret_cast<const char *>(decoded)));
  }

  void endElement() {
    flushText();
    m_open.pop_back();
    m_events.endElement();
  }

  void characters(const char *text, int length) {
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

  // Whether the bytes hold more than white space. Most runs between elements are a line break
  // and the indentation, taken 8 spaces at a time.
  static bool hasContent(const char *text, size_t count) {
    constexpr uint64_t kEightSpaces = 0x2020202020202020ull;
    size_t i = 0;
    while (i < count) {
      uint64_t eight;
      if (count - i >= 8 && (std::memcpy(&eight, text + i, 8), eight == kEightSpaces)) {
        i += 8;
        continue;
      }
      if (!isXmlSpace(text[i]))
        return true;
      ++i;
    }
    return false;
  }

  // Ends the current run of character data: a run holding only white space is no node.
  void flushText() {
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
  [[noreturn]] void throwEndOfInput() {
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

  [[noreturn]] void throwParseError() {
    if (!m_haveError) {
      xmlErrorPtr last = xmlCtxtGetLastError(m_context);
      if (last)
        onError(m_context, last);
    }
    if (!m_haveError)
      throw Xml_ParseException(XML_ERR_INTERNAL_ERROR, "the document is not well-formed");
    throw Xml_ParseException(m_errorCode, m_errorMessage + " at line " +
                                              std::to_string(m_errorLine) + ", column " +
                                              std::to_string(m_errorColumn));
  }

  struct OpenElement {
    const char *name;
    int line; // of its start tag
  };

  EventWriter &m_events;
  AttributeGuard m_attributeGuard;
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

// The other side of the events: builds the document's nodes and tells the parser's client
// about each as it starts and completes.
class TreeBuilder {
public:
  TreeBuilder(Xml_NotifyingParser &owner, DocumentData &document)
      : m_owner(owner), m_document(document), m_current(&document.documentNode) {}

  void build(const EventBatch &batch) {
    EventReader events(batch);
    while (!events.atEnd()) {
      events.prefetch();
      switch (events.get<char>()) {
      case kStartEvent:
        startElement(events);
        break;
      case kTextEvent:
        text(events);
        break;
      case kEndEvent:
        endElement();
        break;
      case kProgressEvent: {
        const uint64_t bytesRead = events.get<uint64_t>();
        m_owner.readProgress(bytesRead, events.get<uint64_t>());
        break;
      }
      default:
        throw std::logic_error("corrupt parse event");
      }
    }
  }

private:
  void startElement(EventReader &events) {
    const char *name = events.get<const char *>();
    m_document.noteElementName(name);
    NodeData *element = m_document.newNode(Xml_Node::ELEMENT_NODE, name);
    const uint32_t attributeCount = events.get<uint32_t>();
    element->reserveAttributes(attributeCount);
    for (uint32_t i = 0; i < attributeCount; ++i) {
      const char *attributeName = events.get<const char *>();
      size_t length = 0;
      const char *value = events.getBytes(length);
      element->addAttribute(attributeName, value, length);
    }
    DocumentData::appendChild(m_current, element);
    m_current = element;
    m_owner.nodeStarted(Xml_Node(element));
  }

  void text(EventReader &events) {
    size_t length = 0;
    const char *bytes = events.getBytes(length);
    NodeData *text = m_document.newNode(Xml_Node::TEXT_NODE, "#text");
    text->setText(bytes, length);
    DocumentData::appendChild(m_current, text);
    m_owner.nodeCompleted(Xml_Node(text));
    m_document.releaseDetached();
  }

  void endElement() {
    NodeData *element = m_current;
    m_current = element->parent;
    m_owner.nodeCompleted(Xml_Node(element));
    m_document.releaseDetached();
  }

  Xml_NotifyingParser &m_owner;
  DocumentData &m_document;
  NodeData *m_current;
};

namespace {

// Builds each batch as soon as it is handed over, on the parsing thread itself.
class SameThreadChannel : public EventChannel {
public:
  explicit SameThreadChannel(TreeBuilder &builder) : m_builder(builder) {}
  EventBatch *exchange(EventBatch *filled) override {
    // Emptied whether or not building succeeds: after a failure nothing of it is built again.
    struct Emptier {
      EventBatch *batch;
      ~Emptier() { batch->shrink(); }
    } emptier{filled};
    m_builder.build(*filled);
    return filled;
  }

private:
  TreeBuilder &m_builder;
};

bool worthASecondThread(uint64_t inputSize, Xml_NotifyingParser::Threading threading) {
  switch (threading) {
  case Xml_NotifyingParser::Threading::SameThread:
    return false;
  case Xml_NotifyingParser::Threading::SeparateThread:
    return true;
  case Xml_NotifyingParser::Threading::Automatic:
    break;
  }
  // A small input is parsed before a thread would have started; size 0 is an input of unknown
  // size (a pipe).
  return std::thread::hardware_concurrency() != 1 &&
         (inputSize == 0 || inputSize >= Xml_NotifyingParser::kSecondThreadInputSize);
}

} // namespace

} // namespace xml_detail

using xml_detail::EventBatch;
using xml_detail::EventWriter;
using xml_detail::ParseSession;

Xml_NotifyingParser::Xml_NotifyingParser() = default;
Xml_NotifyingParser::~Xml_NotifyingParser() = default;

Xml_Document Xml_NotifyingParser::getDocument() const {
  return m_document ? Xml_Document(&m_document->documentNode) : Xml_Document();
}

void Xml_NotifyingParser::run(const Input &input, uint64_t inputSize) {
  m_document.reset(new xml_detail::DocumentData);
  xml_detail::TreeBuilder builder(*this, *m_document);
  if (xml_detail::worthASecondThread(inputSize, m_threading)) {
    // The parser reads ahead on its own thread while this one builds and formats; every
    // notification stays on the caller's thread.
    xml_detail::ThreadedEventChannel channel;
    // The parser's time spent waiting for this thread goes into memory for the nodes.
    channel.setIdleWork([this] { return m_document->nodes.prepareBlock(); });
    // A few batches could hold all of a smaller input, and the threads would take turns.
    const size_t batchBytes =
        inputSize == 0
            ? xml_detail::kEventBatchBytes
            : static_cast<size_t>(std::clamp<uint64_t>(
                  inputSize / 16, xml_detail::kSameThreadBatchBytes, xml_detail::kEventBatchBytes));
    std::thread parser;
    try {
      parser = std::thread([&] {
        EventWriter events(channel, channel.firstBatch(), batchBytes);
        const std::exception_ptr error = parseInto(events, input);
        try {
          events.flush(); // what came before an error is formatted as usual
        } catch (...) {
          // Cancelled: the building side has stopped and reports its own failure.
        }
        channel.finish(error);
      });
    } catch (const std::system_error &) {
      // No thread to be had: parse on this one.
      runOnThisThread(input, builder);
      return;
    }
    try {
      while (EventBatch *batch = channel.next()) {
        builder.build(*batch);
        channel.recycle(batch);
      }
    } catch (...) {
      channel.cancel();
      parser.join();
      throw;
    }
    parser.join();
    if (channel.error())
      std::rethrow_exception(channel.error());
    return;
  }
  runOnThisThread(input, builder);
}

std::exception_ptr Xml_NotifyingParser::parseInto(EventWriter &events, const Input &input) {
  try {
    ParseSession session(events, *m_document);
    input(session);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

void Xml_NotifyingParser::runOnThisThread(const Input &input, xml_detail::TreeBuilder &builder) {
  xml_detail::SameThreadChannel channel(builder);
  EventBatch batch;
  EventWriter events(channel, &batch, xml_detail::kSameThreadBatchBytes);
  const std::exception_ptr error = parseInto(events, input);
  // What came before an error is built first; a failure while building it is what is reported.
  events.flush();
  if (error)
    std::rethrow_exception(error);
}

void Xml_NotifyingParser::parse(const char *fileName) {
  const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw Xml_Exception(error, std::strerror(error));
  }
  xml_detail::FileCloser closer{fd};
  struct stat status;
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const uint64_t fileSize = regular ? uint64_t(status.st_size) : 0;

  run(
      [&](ParseSession &session) {
        std::unique_ptr<char[]> buffer(new char[kChunkSize]);
        uint64_t bytesRead = 0;
        for (;;) {
          // From a pipe, what has arrived is formatted while the writer is still at work.
          if (!regular)
            session.handOverParsed();
          const ssize_t count = ::read(fd, buffer.get(), kChunkSize);
          if (count < 0) {
            if (errno == EINTR)
              continue;
            const int error = errno;
            throw Xml_Exception(error, std::strerror(error));
          }
          if (count == 0)
            break;
          session.feed(buffer.get(), size_t(count), false);
          bytesRead += uint64_t(count);
          session.progress(bytesRead, fileSize);
        }
        session.feed(nullptr, 0, true);
      },
      fileSize);
}

void Xml_NotifyingParser::parseMemory(const char *data, size_t size, size_t chunkSize) {
  if (chunkSize == 0)
    chunkSize = 1;
  run(
      [&](ParseSession &session) {
        for (size_t offset = 0; offset < size; offset += chunkSize) {
          const size_t count = size - offset < chunkSize ? size - offset : chunkSize;
          session.feed(data + offset, count, false);
        }
        session.feed(nullptr, 0, true);
      },
      size == 0 ? 1 : size);
}
