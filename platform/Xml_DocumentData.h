// Ownership of a document's nodes: allocation from a small free list, detaching, and freeing
// whole subtrees without recursion (a hostile document may nest deeply).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Xml_Node.h"

namespace xml_detail {

// Where a document's nodes live: large blocks instead of one heap allocation per node. A single
// section of a report can hold millions of nodes, and node-sized allocations made the allocator
// and the page faults of fresh memory cost several times the parse (a section of 30,000 paths
// took 2.62 s, 2.12 s from blocks). Freed nodes are kept for the next section; the blocks are
// given back once the document holds no node at all.
class NodeArena {
public:
  explicit NodeArena(DocumentData *owner) : m_owner(owner) {}
  ~NodeArena();
  NodeArena(const NodeArena &) = delete;
  NodeArena &operator=(const NodeArena &) = delete;

  // A node with its default values, or one released earlier as such, preferably one whose
  // payload was of the same kind: a text keeps its buffer and an element its attribute list, so
  // a section like the last one is built without touching the heap (with the table of element
  // names, 340 -> 328 million instructions on the building thread for an 8 MiB report).
  NodeData *allocate(NodeData::Payload kind);
  // Takes back a node the caller has reset to its default values (its payload emptied, not
  // destroyed).
  void release(NodeData *node);
  size_t liveNodes() const { return m_live; }
  // Destroys every node and frees the blocks; only when no node is live.
  void releaseAll();

  // For another thread (the parser's, when it would wait for the building thread): while the
  // nodes of a large section keep taking new blocks, readies one more block with its pages in
  // place, up to a few. Fresh memory costs a page fault and the zeroing of each page, which
  // otherwise falls on the building thread. False when there was nothing to do.
  bool prepareBlock();

private:
  // A block from those prepared, or a new one.
  void *takeBlock();

  struct Block {
    NodeData *nodes;
    size_t used;
  };
  DocumentData *m_owner;
  std::vector<Block> m_blocks;
  NodeData *m_free[3] = {}; // by payload kind, linked through `next`
  size_t m_live = 0;
  std::atomic<bool> m_growing{false}; // a large section is taking new blocks
  std::mutex m_preparedLock;
  std::vector<void *> m_prepared; // guarded by m_preparedLock
};

struct DocumentData {
  DocumentData();
  ~DocumentData();
  DocumentData(const DocumentData &) = delete;
  DocumentData &operator=(const DocumentData &) = delete;

  NodeData *newNode(int type, const char *name);
  // The document a node belongs to, attached or not.
  static DocumentData *of(const NodeData *node);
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
  // What the nodes built so far and not yet freed take (NodeData::bytesHeld): the section being
  // read and its ancestors.
  uint64_t bytesHeld = 0;
  NodeArena nodes{this};
  // Keeps the interned names alive for as long as the document (an xmlDict). The parser may
  // still be adding to it on another thread, so it is never searched here.
  void *names = nullptr;
  // The interned address of every element name the document has had, so a search compares
  // addresses, and a name never seen needs no search at all. Filled as elements are built.
  std::unordered_map<std::string_view, const char *> elementNames;
  void noteElementName(const char *name) {
    // Most elements repeat a recently seen name: a small table of the last addresses seen
    // keeps the map out of the way. Without it the building thread executes 312 instead of 289
    // million instructions on an 8 MiB report from bench/gen_report.py
    // (bench/count-instructions.sh).
    const uint64_t address = reinterpret_cast<uintptr_t>(name);
    const char *&slot = recentNames[(address * 0x9E3779B97F4A7C15ull) >> 56];
    if (slot != name) {
      slot = name;
      elementNames.try_emplace(std::string_view(name), name);
    }
  }
  const char *recentNames[256] = {};
};

} // namespace xml_detail
