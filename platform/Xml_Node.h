// The document model: a tree of element and text nodes built by Xml_NotifyingParser, read through
// cheap copyable handles. A handle is null when default-constructed; every read on a null handle,
// or on a node of the wrong kind, answers with an empty value instead of failing.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "Xml_String.h"

class Xml_Node;
class Xml_NodeList;

// A text node's text, read in place: valid as long as the node. A NUL follows its bytes.
class Xml_Text {
public:
  Xml_Text() = default;
  Xml_Text(const char *bytes, size_t size) : m_bytes(bytes), m_size(size) {}

  const char *c_str() const { return m_bytes; }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  std::string_view view() const { return std::string_view(m_bytes, m_size); }
  bool operator==(const char *text) const { return view() == text; }

private:
  const char *m_bytes = "";
  size_t m_size = 0;
};

// Whether two names are the same bytes.
inline bool SameName(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

namespace xml_detail {

struct DocumentData;

struct Attribute {
  const char *name; // interned, lives as long as the document
  std::string value;
};

// A node of the document, one cache line. A single section can hold millions of nodes, so
// they are kept small: a text node holds a short text in place, the first child's `prev` names
// the last child, and a node finds its document from the block it is allocated in. A section of
// 100,000 paths peaks at 632 MiB (748 MiB with 80-byte nodes, 870 MiB with 96-byte ones).
struct NodeData {
  // What the payload holds: a text node's text (in place, or on the heap when it does not fit)
  // or an element's attributes.
  enum Payload : uint8_t { kNoPayload, kShortText, kLongText, kAttributes };
  // The longest text held in place (its NUL follows it).
  static constexpr size_t kShortTextMax = 15;

  NodeData() {}
  ~NodeData() { setPayload(kNoPayload); }
  NodeData(const NodeData &) = delete;
  NodeData &operator=(const NodeData &) = delete;

  // Makes the payload the given kind (kShortText for any text), empty unless it already was of
  // that kind; a text keeps its heap buffer.
  void setPayload(Payload kind);
  bool isTextPayload() const { return payload == kShortText || payload == kLongText; }

  // Text payload: the bytes, always followed by a NUL.
  const char *textBytes() const { return payload == kLongText ? longText.bytes : shortText; }
  void setText(const char *bytes, size_t size) {
    if (payload == kShortText && size <= kShortTextMax) {
      std::memcpy(shortText, bytes, size);
      shortText[size] = '\0';
      length = static_cast<uint32_t>(size);
      return;
    }
    setLongText(bytes, size);
  }
  // Empties the text; a heap buffer larger than keepCapacity goes back to the heap.
  void clearText(size_t keepCapacity);

  // Attribute payload.
  const Attribute *attributesBegin() const { return attributeList.items; }
  const Attribute *attributesEnd() const { return attributeList.items + length; }
  // Room for count attributes in all, kept from earlier use where possible.
  void reserveAttributes(uint32_t count);
  // Only after reserveAttributes has made room for it.
  void addAttribute(const char *attributeName, const char *value, size_t size) {
    new (&attributeList.items[length]) Attribute{attributeName, std::string(value, size)};
    ++length;
  }
  // Removes the attributes; a list longer than keepCapacity goes back to the heap.
  void clearAttributes(uint32_t keepCapacity);

  // The memory the node takes: itself and what its payload holds on the heap.
  size_t bytesHeld() const;

  NodeData *parent = nullptr;
  NodeData *firstChild = nullptr;
  // The previous sibling, except for a first child, whose `prev` is its parent's last child.
  NodeData *prev = nullptr;
  NodeData *next = nullptr;
  const char *name = nullptr; // interned element name, "#text" or "#document"
  union {
    char shortText[kShortTextMax + 1] = {}; // payload kShortText
    struct {
      char *bytes;
      uint32_t capacity; // including the NUL
    } longText;          // payload kLongText
    struct {
      Attribute *items;
      uint32_t capacity;
    } attributeList;     // payload kAttributes
    DocumentData *owner; // payload kNoPayload: the document node's document
  };
  uint32_t length = 0; // of the text, or the number of attributes
  uint8_t type = 0;
  Payload payload = kNoPayload;
  // Free for the parser's client to tag the node (for example with what its name means), so
  // the answer is looked up once per element.
  uint16_t mark = 0;

private:
  void setLongText(const char *bytes, size_t size);
};

} // namespace xml_detail

class Xml_Node {
public:
  enum NodeType { ELEMENT_NODE = 1, TEXT_NODE = 3, DOCUMENT_NODE = 9 };

  Xml_Node() = default;
  explicit Xml_Node(xml_detail::NodeData *data) : m_data(data) {}

  bool isNull() const { return m_data == nullptr; }
  bool operator==(const Xml_Node &other) const { return m_data == other.m_data; }
  bool operator!=(const Xml_Node &other) const { return m_data != other.m_data; }

  // 1 for an element, 3 for text, 0 for a null handle.
  int getNodeType() const { return m_data ? m_data->type : 0; }
  bool isElement() const { return m_data && m_data->type == ELEMENT_NODE; }
  bool isText() const { return m_data && m_data->type == TEXT_NODE; }

  Xml_String getNodeName() const { return Xml_String(name()); }
  // The name without a copy; valid as long as the document. Empty for a null handle.
  const char *name() const { return m_data ? m_data->name : ""; }
  bool hasName(const char *name) const { return m_data && SameName(m_data->name, name); }

  // The text of a text node; empty for other nodes.
  std::string value() const { return std::string(text().view()); }
  // The same without a copy; valid as long as the node.
  Xml_Text text() const;

  Xml_Node getParentNode() const { return Xml_Node(m_data ? m_data->parent : nullptr); }
  Xml_Node getFirstChild() const { return Xml_Node(m_data ? m_data->firstChild : nullptr); }
  Xml_Node getNextSibling() const { return Xml_Node(m_data ? m_data->next : nullptr); }
  bool hasChildNodes() const { return m_data && m_data->firstChild; }
  // A snapshot of the child nodes, in document order.
  Xml_NodeList getChildNodes() const;

  // Detaches child from this node and returns it. Its memory is kept until the parser's current
  // notification returns, so handles to it stay readable until then.
  Xml_Node removeChild(Xml_Node child);

  // Elements: the attribute's value, empty when absent (or for a non-element).
  Xml_String getAttribute(const char *name) const;
  // The attribute's value without a copy, or null when absent.
  const std::string *findAttribute(const char *name) const;
  // Every descendant element (not only children) named `name`, in document order; "*" matches
  // every element.
  Xml_NodeList getElementsByTagName(const char *name) const;

  // The client's tag of the node (see NodeData::mark); 0 for a null handle.
  int getMark() const { return m_data ? m_data->mark : 0; }
  void setMark(uint16_t mark) {
    if (m_data)
      m_data->mark = mark;
  }

  xml_detail::NodeData *data() const { return m_data; }

private:
  xml_detail::NodeData *m_data = nullptr;
};

class Xml_NodeList {
public:
  size_t getLength() const { return m_nodes.size(); }
  // A null node when index is out of range.
  Xml_Node item(size_t index) const { return index < m_nodes.size() ? m_nodes[index] : Xml_Node(); }
  void reserve(size_t n) { m_nodes.reserve(n); }
  void append(const Xml_Node &node) { m_nodes.push_back(node); }
  std::vector<Xml_Node>::const_iterator begin() const { return m_nodes.begin(); }
  std::vector<Xml_Node>::const_iterator end() const { return m_nodes.end(); }

private:
  std::vector<Xml_Node> m_nodes;
};

class Xml_Document {
public:
  Xml_Document() = default;
  explicit Xml_Document(xml_detail::NodeData *documentNode) : m_node(documentNode) {}
  bool isNull() const { return m_node.isNull(); }
  // The root element, or a null node when there is none (yet, or any more).
  Xml_Node getDocumentElement() const;

private:
  Xml_Node m_node;
};
