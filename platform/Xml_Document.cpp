#include <libxml/parser.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Xml_DocumentData.h"
#include "Xml_Node.h"

namespace xml_detail {

namespace {
// Node blocks are the size (and alignment) of a huge page, so where the system offers huge pages
// a block costs one page fault instead of 512.
constexpr size_t kBlockBytes = 2 * 1024 * 1024;
// The first node's place in a block holds the block's owner instead: a node finds its document
// from its own address, without a field for it.
constexpr size_t kNodesPerBlock = kBlockBytes / sizeof(NodeData) - 1;

struct BlockHeader {
  DocumentData *owner;
};
static_assert(sizeof(BlockHeader) <= sizeof(NodeData), "a block header takes one node's place");
// A large section holds millions of nodes: their size is most of the memory it takes.
static_assert(sizeof(void *) != 8 || sizeof(NodeData) <= 64, "nodes have grown");
// Larger text buffers and attribute lists are released rather than kept with a pooled node.
constexpr size_t kMaxPooledTextCapacity = 256;
constexpr uint32_t kMaxPooledAttributes = 16;

// Free nodes are kept by what their payload holds.
int FreeListOf(NodeData::Payload payload) {
  return payload == NodeData::kAttributes ? 2 : payload == NodeData::kNoPayload ? 0 : 1;
}
} // namespace

void NodeData::setPayload(Payload kind) {
  if (payload == kind || (kind == kShortText && isTextPayload()))
    return;
  if (payload == kLongText)
    std::free(longText.bytes);
  else if (payload == kAttributes)
    clearAttributes(0);
  payload = kind;
  length = 0;
  if (kind == kShortText)
    shortText[0] = '\0';
  else if (kind == kAttributes)
    attributeList = {nullptr, 0};
}

void NodeData::setLongText(const char *bytes, size_t size) {
  const size_t needed = size + 1;
  if (payload != kLongText || longText.capacity < needed) {
    // Rounded up, so that a pooled buffer fits more of the texts that follow.
    const size_t capacity = (needed + 15) & ~size_t{15};
    char *buffer = static_cast<char *>(std::malloc(capacity));
    if (!buffer)
      throw std::bad_alloc();
    if (payload == kLongText)
      std::free(longText.bytes);
    longText.bytes = buffer;
    longText.capacity = static_cast<uint32_t>(capacity);
    payload = kLongText;
  }
  std::memcpy(longText.bytes, bytes, size);
  longText.bytes[size] = '\0';
  length = static_cast<uint32_t>(size);
}

void NodeData::clearText(size_t keepCapacity) {
  length = 0;
  if (payload == kLongText && longText.capacity > keepCapacity) {
    std::free(longText.bytes);
    payload = kShortText;
  }
  if (payload == kLongText)
    longText.bytes[0] = '\0';
  else
    shortText[0] = '\0';
}

void NodeData::reserveAttributes(uint32_t count) {
  if (count <= attributeList.capacity)
    return;
  Attribute *items = static_cast<Attribute *>(::operator new(sizeof(Attribute) * count));
  for (uint32_t i = 0; i < length; ++i) {
    new (&items[i]) Attribute(std::move(attributeList.items[i]));
    attributeList.items[i].~Attribute();
  }
  ::operator delete(attributeList.items);
  attributeList = {items, count};
}

void NodeData::clearAttributes(uint32_t keepCapacity) {
  for (uint32_t i = 0; i < length; ++i)
    attributeList.items[i].~Attribute();
  length = 0;
  if (attributeList.capacity > keepCapacity) {
    ::operator delete(attributeList.items);
    attributeList = {nullptr, 0};
  }
}

size_t NodeData::bytesHeld() const {
  size_t bytes = sizeof(NodeData);
  if (payload == kLongText)
    bytes += longText.capacity;
  if (payload != kAttributes)
    return bytes;
  bytes += attributeList.capacity * sizeof(Attribute);
  for (uint32_t i = 0; i < length; ++i) {
    // A short value is held inside the string itself.
    const std::string &value = attributeList.items[i].value;
    if (value.capacity() > std::string().capacity())
      bytes += value.capacity() + 1;
  }
  return bytes;
}

DocumentData::DocumentData() {
  documentNode.owner = this;
  documentNode.type = Xml_Node::DOCUMENT_NODE;
  documentNode.name = "#document";
}

DocumentData::~DocumentData() {
  releaseDetached();
  while (NodeData *child = documentNode.firstChild) {
    detach(child);
    releaseDetached();
  }
  if (names)
    xmlDictFree(static_cast<xmlDictPtr>(names));
}

NodeArena::~NodeArena() {
  for (Block &block : m_blocks) {
    for (size_t i = 0; i < block.used; ++i)
      block.nodes[i].~NodeData();
    std::free(block.nodes - 1);
  }
  for (void *block : m_prepared)
    std::free(block);
}

namespace {
// Blocks are prepared only for a document that already holds this many: most reports never
// need that many, and keep their small peak.
constexpr size_t kPrepareFromBlocks = 8;
constexpr size_t kPreparedBlocks = 2;

void *NewBlock() {
  void *memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
  if (!memory)
    throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(memory, kBlockBytes, MADV_HUGEPAGE); // a hint; without it, ordinary pages
#endif
  return memory;
}
} // namespace

void *NodeArena::takeBlock() {
  if (m_blocks.size() >= kPrepareFromBlocks) {
    m_growing.store(true, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(m_preparedLock);
    if (!m_prepared.empty()) {
      void *block = m_prepared.back();
      m_prepared.pop_back();
      return block;
    }
  }
  return NewBlock();
}

bool NodeArena::prepareBlock() {
  if (!m_growing.load(std::memory_order_relaxed))
    return false;
  {
    std::lock_guard<std::mutex> lock(m_preparedLock);
    if (m_prepared.size() >= kPreparedBlocks) {
      m_growing.store(false, std::memory_order_relaxed);
      return false;
    }
  }
  char *block;
  try {
    block = static_cast<char *>(NewBlock());
  } catch (const std::bad_alloc &) {
    return false; // the building thread will meet the shortage itself
  }
  // One write per page puts the pages in place (a huge page at the first).
  for (size_t offset = 0; offset < kBlockBytes; offset += 4096)
    block[offset] = 0;
  std::lock_guard<std::mutex> lock(m_preparedLock);
  m_prepared.push_back(block);
  return true;
}

NodeData *NodeArena::allocate(NodeData::Payload kind) {
  ++m_live;
  // The same kind first, then any kind (newNode converts its payload).
  for (int other = 0; other < 3; ++other) {
    NodeData *&list = m_free[(FreeListOf(kind) + other) % 3];
    if (NodeData *node = list) {
      list = node->next;
      node->next = nullptr;
      return node;
    }
  }
  if (m_blocks.empty() || m_blocks.back().used == kNodesPerBlock) {
    void *memory;
    try {
      memory = takeBlock();
    } catch (...) {
      --m_live;
      throw;
    }
    static_cast<BlockHeader *>(memory)->owner = m_owner;
    m_blocks.push_back(Block{static_cast<NodeData *>(memory) + 1, 0});
  }
  Block &block = m_blocks.back();
  return new (&block.nodes[block.used++]) NodeData();
}

void NodeArena::release(NodeData *node) {
  --m_live;
  NodeData *&list = m_free[FreeListOf(node->payload)];
  node->next = list;
  list = node;
}

void NodeArena::releaseAll() {
  if (m_live != 0)
    return;
  for (Block &block : m_blocks) {
    for (size_t i = 0; i < block.used; ++i)
      block.nodes[i].~NodeData();
    std::free(block.nodes - 1);
  }
  m_blocks.clear();
  std::lock_guard<std::mutex> lock(m_preparedLock);
  for (void *block : m_prepared)
    std::free(block);
  m_prepared.clear();
  for (NodeData *&list : m_free)
    list = nullptr;
}

NodeData *DocumentData::newNode(int type, const char *name) {
  const NodeData::Payload kind = type == Xml_Node::TEXT_NODE      ? NodeData::kShortText
                                 : type == Xml_Node::ELEMENT_NODE ? NodeData::kAttributes
                                                                  : NodeData::kNoPayload;
  NodeData *node = nodes.allocate(kind);
  node->type = static_cast<uint8_t>(type);
  node->name = name;
  node->setPayload(kind);
  return node;
}

DocumentData *DocumentData::of(const NodeData *node) {
  if (node->type == Xml_Node::DOCUMENT_NODE)
    return node->owner;
  const uintptr_t block = reinterpret_cast<uintptr_t>(node) & ~(uintptr_t{kBlockBytes} - 1);
  return reinterpret_cast<const BlockHeader *>(block)->owner;
}

void DocumentData::appendChild(NodeData *parent, NodeData *node) {
  node->parent = parent;
  node->next = nullptr;
  NodeData *first = parent->firstChild;
  if (first) {
    NodeData *last = first->prev;
    last->next = node;
    node->prev = last;
    first->prev = node;
  } else {
    parent->firstChild = node;
    node->prev = node;
  }
}

void DocumentData::detach(NodeData *node) {
  NodeData *parent = node->parent;
  if (parent) {
    NodeData *first = parent->firstChild;
    if (node == first)
      parent->firstChild = node->next;
    else
      node->prev->next = node->next;
    // The following sibling takes over `prev`; without one, the first child's `prev` (the last
    // child) moves back.
    if (node->next)
      node->next->prev = node->prev;
    else if (node != first)
      first->prev = node->prev;
  }
  node->parent = node->prev = node->next = nullptr;
  detached.push_back(node);
}

void DocumentData::releaseDetached() {
  if (detached.empty())
    return;
  while (!detached.empty()) {
    NodeData *node = detached.back();
    detached.pop_back();
    freeSubtree(node);
  }
  // At the end of a report read as it streams nothing is left: the memory of its largest
  // section goes back.
  if (nodes.liveNodes() == 0)
    nodes.releaseAll();
}

void DocumentData::freeSubtree(NodeData *root) {
  // Post-order walk over the links themselves: descend to a leaf, free it, continue with its
  // next sibling or climb to its parent, which is a leaf by then.
  NodeData *node = root;
  while (node) {
    while (node->firstChild)
      node = node->firstChild;
    NodeData *following = nullptr;
    if (node != root) {
      NodeData *parent = node->parent;
      // Only the links this walk follows are kept right.
      parent->firstChild = node->next;
      following = node->next ? node->next : parent;
    }
    node->parent = node->firstChild = node->prev = node->next = nullptr;
    bytesHeld -= node->bytesHeld();
    if (node->isTextPayload())
      node->clearText(kMaxPooledTextCapacity);
    else if (node->payload == NodeData::kAttributes)
      node->clearAttributes(kMaxPooledAttributes);
    node->mark = 0;
    node->name = nullptr;
    node->type = 0;
    nodes.release(node);
    node = following;
  }
}

} // namespace xml_detail

using xml_detail::NodeData;

Xml_Text Xml_Node::text() const {
  if (!m_data || m_data->type != TEXT_NODE || !m_data->isTextPayload())
    return Xml_Text();
  return Xml_Text(m_data->textBytes(), m_data->length);
}

Xml_NodeList Xml_Node::getChildNodes() const {
  Xml_NodeList list;
  if (!m_data)
    return list;
  for (NodeData *child = m_data->firstChild; child; child = child->next)
    list.append(Xml_Node(child));
  return list;
}

Xml_Node Xml_Node::removeChild(Xml_Node child) {
  if (!m_data || child.isNull() || child.m_data->parent != m_data)
    return Xml_Node();
  xml_detail::DocumentData::of(m_data)->detach(child.m_data);
  return child;
}

const std::string *Xml_Node::findAttribute(const char *name) const {
  if (!m_data || m_data->payload != NodeData::kAttributes)
    return nullptr;
  for (const xml_detail::Attribute *attribute = m_data->attributesBegin();
       attribute != m_data->attributesEnd(); ++attribute) {
    if (SameName(attribute->name, name))
      return &attribute->value;
  }
  return nullptr;
}

Xml_String Xml_Node::getAttribute(const char *name) const {
  const std::string *value = findAttribute(name);
  return value ? Xml_String(*value) : Xml_String();
}

Xml_NodeList Xml_Node::getElementsByTagName(const char *name) const {
  Xml_NodeList list;
  if (!m_data)
    return list;
  const bool any = SameName(name, "*");
  // Element names are interned: the name is looked up once, then compared by address.
  const char *interned = nullptr;
  if (!any) {
    const auto &names = xml_detail::DocumentData::of(m_data)->elementNames;
    const auto known = names.find(std::string_view(name));
    if (known == names.end())
      return list;
    interned = known->second;
  }
  // Pre-order walk without recursion.
  NodeData *node = m_data->firstChild;
  while (node) {
    if (node->type == ELEMENT_NODE && (any || node->name == interned))
      list.append(Xml_Node(node));
    if (node->firstChild) {
      node = node->firstChild;
      continue;
    }
    while (node && node != m_data && !node->next)
      node = node->parent;
    node = (node && node != m_data) ? node->next : nullptr;
  }
  return list;
}

Xml_Node Xml_Document::getDocumentElement() const {
  for (Xml_Node child = m_node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
    if (child.isElement())
      return child;
  }
  return Xml_Node();
}
