// The tree builder: the reading side of the parse events. It builds the document's nodes from
// them and tells the parser's client about each node as it starts and completes, on the thread
// that called the parse.
#pragma once

class Xml_NotifyingParser;

namespace xml_detail {

struct DocumentData;
struct NodeData;
class EventBatch;
class EventReader;

class TreeBuilder {
public:
  TreeBuilder(Xml_NotifyingParser &owner, DocumentData &document);

  // Builds every event of the batch, in order; a notification's exception stops it.
  void build(const EventBatch &batch);

private:
  // The steps of build(), defined beside it; inline so that they stay part of its loop.
  inline void startElement(EventReader &events);
  inline void text(EventReader &events);
  inline void endElement();
  // Counts a new node's memory against the limit on what the document may hold; throws
  // Xml_ParseException beyond it.
  inline void hold(const NodeData *node);

  Xml_NotifyingParser &m_owner;
  DocumentData &m_document;
  NodeData *m_current; // the element the next node goes into
};

} // namespace xml_detail
