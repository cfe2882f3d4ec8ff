// The tree builder: turns each event back into nodes, linked under the element still open, and
// frees what the notifications detached as soon as each one returns.
#include "Xml_TreeBuilder.h"

#include <stdexcept>
#include <string>

#include <libxml/xmlerror.h>

#include "Xml_DocumentData.h"
#include "Xml_EventStream.h"
#include "Xml_NotifyingParser.h"

namespace xml_detail {

// m_current starts at the document node, so the first element and any text before it become
// children of the document node.
TreeBuilder::TreeBuilder(Xml_NotifyingParser &owner, DocumentData &document)
    : m_owner(owner), m_document(document), m_current(&document.documentNode) {}

void TreeBuilder::build(const EventBatch &batch) {
  // Each event is a one-byte tag followed by its payload, read in the order it was written. A
  // reader that takes a payload in the wrong order or size loses its place for every later event.
  EventReader events(batch);
  while (!events.atEnd()) {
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
      // bytesRead goes into a local first because C++ leaves the order of function arguments
      // unspecified; two get() calls in one argument list could swap the two counts.
      const uint64_t bytesRead = events.get<uint64_t>();
      m_owner.readProgress(bytesRead, events.get<uint64_t>());
      break;
    }
    default:
      // An unknown tag means the reader has lost its place in the batch, so nothing after it could
      // be decoded.
      throw std::logic_error("corrupt parse event");
    }
  }
}

// A limit of 0 means no limit. The message uses MiB only for whole mebibytes: a limit of 8388608
// reads "8 MiB", and a limit of 1000000 reads "1000000 bytes".
void TreeBuilder::hold(const NodeData *node) {
  m_document.bytesHeld += node->bytesHeld();
  const uint64_t limit = m_owner.limits().maxDocumentBytes;
  if (limit == 0 || m_document.bytesHeld <= limit)
    return;
  const uint64_t mebibyte = 1024 * 1024;
  throw Xml_ParseException(XML_ERR_INTERNAL_ERROR,
                           "A section of the report takes more than " +
                               (limit % mebibyte ? std::to_string(limit) + " bytes"
                                                 : std::to_string(limit / mebibyte) + " MiB") +
                               " of memory, the most one section may take");
}

void TreeBuilder::startElement(EventReader &events) {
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
  // The element is linked and made current after its attributes are read, and before hold() and
  // nodeStarted().
  DocumentData::appendChild(m_current, element);
  m_current = element;
  hold(element);
  m_owner.nodeStarted(Xml_Node(element));
}

void TreeBuilder::text(EventReader &events) {
  size_t length = 0;
  const char *bytes = events.getBytes(length);
  NodeData *text = m_document.newNode(Xml_Node::TEXT_NODE, "#text");
  text->setText(bytes, length);
  DocumentData::appendChild(m_current, text);
  hold(text);
  // A text node is only reported as completed; it gets no start notification. releaseDetached()
  // runs after the client returns, so it frees anything the client detached.
  m_owner.nodeCompleted(Xml_Node(text));
  m_document.releaseDetached();
}

void TreeBuilder::endElement() {
  // m_current moves to the parent before the notification. A client that detaches this element in
  // nodeCompleted() therefore leaves no pointer to it, and releaseDetached() can free it.
  NodeData *element = m_current;
  m_current = element->parent;
  m_owner.nodeCompleted(Xml_Node(element));
  m_document.releaseDetached();
}

} // namespace xml_detail
