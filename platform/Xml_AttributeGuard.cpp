// The attribute guard's scan: a state machine for the few constructs that decide where tags
// begin and end, behind fast paths for what most of a report is (text, end tags and start tags
// without quoted values), with lines and columns worked out only when a message needs them.
#include "Xml_AttributeGuard.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xml_detail {

namespace {

// The first `byte` at or after i, or size. Most searches end within a few bytes (the
// indentation before a tag, the name of an end tag), where a library call costs more than
// one comparison of 16 bytes. With memchr alone the guard executes 59.6 instead of 53.1 million
// instructions on an 8 MiB report from bench/gen_report.py (bench/count-instructions.sh), and
// qv_bench's ScanForOversizedTags takes 17.0-18.2 instead of 14.4-15.9 ms.
inline size_t findByte(const char *data, size_t i, size_t size, char byte) {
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

// Inside a tag and outside quotes, the bytes that change nothing but the count of attributes:
// names, blanks and '='.
inline bool IsPlainTagByte(char c) {
  return c != '"' && c != '\'' && c != '[' && c != '>' && c != '\0';
}

// Runs over every byte of the input, twice per block, so it compares 16 bytes at a time where
// the processor can: each lane of `counts` adds one per match, and is summed before it could
// overflow. With std::count the guard executes 82 instead of 53 million instructions on an
// 8 MiB report from bench/gen_report.py (bench/count-instructions.sh), and qv_bench's
// ScanForOversizedTags takes 19.6-21.5 instead of 13.9-14.6 ms.
inline size_t CountByte(const char *begin, const char *end, char byte) {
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

} // namespace

size_t AttributeGuard::scan(const char *data, size_t size) {
  m_markupStartOffset = std::string::npos;
  m_markupPositionPending = false;
  size_t i = 0;
  while (i < size) {
    // Most of a report is text, end tags and start tags without quoted values: run through
    // them without the state machine (when this loop was added, the parsing thread went from
    // 441 to 410 million instructions on an 8 MiB report, the guard from 49 to 35).
    if (!m_inDoctype && m_state == Text) {
      i = skipPlainMarkup(data, i, size);
      if (m_equals > kMaxAttributes)
        return brokenLimit(data);
      if (i == size)
        break;
    }
    // Elsewhere, in text, end tags, quoted values and names only the byte that ends them
    // matters: skip to it. Lines and columns are counted only where a message may need them.
    // (Against a byte-by-byte state machine counting lines as it went: 428 -> 387 million
    // instructions for a whole 4.4 MB report, 337 without any guard.)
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
  // A markup still open at the end of the block (a tag, or a document type whose internal
  // subset goes on) is located now, while its bytes are here.
  if (m_markupPositionPending && (m_state != Text || m_inDoctype))
    locateMarkup(data);
  advanceBlockStart(data, size);
  return std::string::npos;
}

std::string AttributeGuard::message() const {
  return std::string(m_inDoctype ? "Document type declaration" : "Element") + " with more than " +
         std::to_string(kMaxAttributes) + " attributes at line " + std::to_string(m_markupLine) +
         ", column " + std::to_string(m_markupColumn);
}

// True when the limit is broken.
bool AttributeGuard::step(char c) {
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

void AttributeGuard::markStart() {
  m_markupStartOffset = m_offsetInBlock;
  m_markupPositionPending = true;
}

// Where the markup breaking the limit begins: in this block, or before it when the whole
// block belongs to it.
size_t AttributeGuard::brokenLimit(const char *data) {
  if (m_markupPositionPending)
    locateMarkup(data);
  return m_markupStartOffset == std::string::npos ? 0 : m_markupStartOffset;
}

// From text (outside the document type declaration): the same steps as the state machine
// for text, end tags and start tags up to a quote. Returns where the state machine takes
// over (a quote, a comment, an instruction, an odd byte) or size.
size_t AttributeGuard::skipPlainMarkup(const char *data, size_t i, size_t size) {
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

// Skips the plain bytes of a start tag from `i` on, counting its '=' signs, and returns where
// the next byte that matters is (or size). Byte by byte: the runs between quotes are short, and
// comparing 16 bytes at a time saved instructions but no time in ScanForOversizedTags.
size_t AttributeGuard::skipPlainTagBytes(const char *data, size_t i, size_t size) {
  for (; i < size && IsPlainTagByte(data[i]); ++i)
    m_equals += data[i] == '=';
  return i;
}

// Line and column of `offset` in the current block: lines counted by line breaks, columns by
// the bytes since the last one, NUL bytes counting for neither.
void AttributeGuard::positionOf(const char *data, size_t offset, size_t &line,
                                size_t &column) const {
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

void AttributeGuard::locateMarkup(const char *data) {
  positionOf(data, m_markupStartOffset, m_markupLine, m_markupColumn);
  m_markupPositionPending = false;
}

void AttributeGuard::advanceBlockStart(const char *data, size_t size) {
  positionOf(data, size, m_blockLine, m_blockColumn);
}

} // namespace xml_detail
