// The attribute guard: a scan of the raw input, block by block, that refuses a start tag of more
// than kMaxAttributes attributes before libxml2 is handed it. libxml2 checks each attribute of a
// start tag against all those before it, so a tag of hundreds of thousands of attributes (well
// within its 10 MB lookup limit) takes hours.
#pragma once

#include <cstddef>
#include <string>

namespace xml_detail {

// Counts the attribute assignments of every start tag (and of the document type declaration,
// whose entities may hold tags). It follows only what decides where tags begin and end:
// comments, CDATA sections, processing instructions, quoted values and the internal subset. NUL
// bytes are skipped, so UTF-16 reads as its ASCII letters. One guard follows one input, its
// blocks scanned in order.
class AttributeGuard {
public:
  static constexpr size_t kMaxAttributes = 1000;

  // Scans the next block of the input. Returns the offset in `data` of the '<' opening the
  // markup that breaks the limit (0 when that markup began in an earlier block), or npos.
  size_t scan(const char *data, size_t size);

  // After scan() found a markup breaking the limit: what it is, with the line and column of
  // its '<'.
  std::string message() const;

private:
  enum State { Text, Open, Bang, Tag, EndTag, Comment, CData, Instruction };

  // The steps of scan(), defined beside it; inline so that they stay part of its loop.
  inline bool step(char c);
  inline void markStart();
  inline size_t brokenLimit(const char *data);
  inline size_t skipPlainMarkup(const char *data, size_t i, size_t size);
  inline size_t skipPlainTagBytes(const char *data, size_t i, size_t size);
  inline void positionOf(const char *data, size_t offset, size_t &line, size_t &column) const;
  inline void locateMarkup(const char *data);
  inline void advanceBlockStart(const char *data, size_t size);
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

} // namespace xml_detail
