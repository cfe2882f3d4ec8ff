// Ownership of a document's nodes: allocation from a small free list, detaching, and freeing
// whole subtrees without recursion (a hostile document may nest deeply).
#pragma once

#include <vector>

#include "Xml_Node.h"

namespace xml_detail {

struct DocumentData {
  DocumentData();
  ~DocumentData();
  DocumentData(const DocumentData &) = delete;
  DocumentData &operator=(const DocumentData &) = delete;

  NodeData *newNode(int type, const char *name);
  // Links node as the last child of parent.
  static void appendChild(NodeData *parent, NodeData *node);
  // Unlinks node from its parent and keeps it until releaseDetached().
  void detach(NodeData *node);
  // Frees every subtree detached so far.
  void releaseDetached();
  // Frees node and all its descendants; node must already be unlinked.
  void freeSubtree(NodeData *node);

  NodeData documentNode;
  std::vector<NodeData *> detached;
  std::vector<NodeData *> freeNodes;
  // Keeps the interned names alive for as long as the document (an xmlDict).
  void *names = nullptr;
};

} // namespace xml_detail
