// Xml_NotifyingParser: builds the document from libxml2's SAX2 push parser, reading the file in
// blocks, and tells a subclass about every node as soon as it is complete, so the subclass can
// format and drop parts of the document while the rest is still being read. On large inputs
// libxml2 runs on a second thread, a bounded distance ahead, while the calling thread builds the
// document and receives every notification.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "Xml_Exception.h"
#include "Xml_Node.h"

namespace xml_detail {
struct DocumentData;
class EventWriter;
class ParseSession;
class TreeBuilder;
} // namespace xml_detail

class Xml_NotifyingParser {
public:
  // Size of the blocks read from the file and handed to the parser.
  static constexpr size_t kChunkSize = 64 * 1024;
  // Longest run of character data accepted in one text node; the parser's own limit for a
  // single value, so a file of one endless text cannot exhaust memory.
  static constexpr size_t kMaxTextLength = 10000000;
  // Deepest nesting of elements accepted: libxml2's own default limit, which its push parser
  // does not enforce. It keeps every walk over the document shallow.
  static constexpr size_t kMaxDepth = 256;
  // Inputs from this size on (and those of unknown size) are parsed on a second thread by
  // default, while the caller's thread builds the document and runs the notifications.
  static constexpr uint64_t kSecondThreadInputSize = 1024 * 1024;

  // Where libxml2 runs. The notifications always run on the thread calling parse().
  enum class Threading { Automatic, SameThread, SeparateThread };
  void setThreading(Threading threading) { m_threading = threading; }

  // Entity references may produce, in all, this many bytes plus kEntityFactor times the bytes
  // of input read so far: room for some declared boilerplate, then no more than a few times
  // what the document itself holds. Reports declare no entities; a file that refers many times
  // to one large entity would otherwise expand to gigabytes.
  static constexpr uint64_t kEntityAllowance = 1024 * 1024;
  static constexpr uint64_t kEntityFactor = 5;
  // The most memory the document may hold at once: the section being read and its ancestors.
  // A real report's section takes three to four times its XML, so this admits sections of
  // a gigabyte; a section of millions of empty elements takes twenty times its XML, and is
  // refused here rather than by the machine.
  static constexpr uint64_t kMaxDocumentBytes = uint64_t(4) << 30;
  struct Limits {
    uint64_t entityAllowance = kEntityAllowance;
    uint64_t entityFactor = kEntityFactor;
    uint64_t maxDocumentBytes = kMaxDocumentBytes; // 0: no limit
  };
  void setLimits(const Limits &limits) { m_limits = limits; }
  const Limits &limits() const { return m_limits; }

  Xml_NotifyingParser();
  virtual ~Xml_NotifyingParser();
  Xml_NotifyingParser(const Xml_NotifyingParser &) = delete;
  Xml_NotifyingParser &operator=(const Xml_NotifyingParser &) = delete;

  // Parses the named file into a new document. Throws Xml_Exception when the file cannot be
  // opened or read, and Xml_ParseException when its content is not well-formed or breaks a
  // limit; every node before the fault has been notified by then. Any exception thrown by a
  // notification stops the parse (and the parsing thread) and is rethrown from here.
  void parse(const char *fileName);
  // The same for a document held in memory, handed to the parser in blocks of chunkSize
  // bytes (at least 1).
  void parseMemory(const char *data, size_t size, size_t chunkSize = kChunkSize);

  // The document of the last parse: what the notifications left of it.
  Xml_Document getDocument() const;

protected:
  // An element has started: its attributes are there, its children are not yet.
  virtual void nodeStarted(Xml_Node /*element*/) {}
  // A node is complete: an element after its end tag, a text node at the end of its run of
  // character data. Children are reported before their parents. The notification may remove
  // this node from its parent; it must not remove any other node.
  virtual void nodeCompleted(Xml_Node /*node*/) {}
  // After each block read from a file; fileSize is 0 when unknown.
  virtual void readProgress(uint64_t /*bytesRead*/, uint64_t /*fileSize*/) {}

private:
  friend class xml_detail::TreeBuilder;
  // Reads the input and feeds it to the session, on whichever thread parses.
  using Input = std::function<void(xml_detail::ParseSession &)>;
  void run(const Input &input, uint64_t inputSize);
  void runOnThisThread(const Input &input, xml_detail::TreeBuilder &builder);
  // Parses the whole input into events; what stopped it, or null.
  std::exception_ptr parseInto(xml_detail::EventWriter &events, const Input &input);

  std::unique_ptr<xml_detail::DocumentData> m_document;
  Threading m_threading = Threading::Automatic;
  Limits m_limits;
};
