#include <libxml/parser.h>

#include "Xml_DocumentData.h"
#include "Xml_Node.h"

namespace xml_detail {

namespace {
// Nodes kept for reuse after their section is freed: enough to cover a typical section, so the
// steady state of a long report allocates almost nothing.
constexpr size_t kMaxFreeNodes = 4096;
// Larger text buffers are released rather than kept with a pooled node.
constexpr size_t kMaxPooledTextCapacity = 256;

const StringBase kEmptyValue;
} // namespace

DocumentData::DocumentData() {
  documentNode.document = this;
  documentNode.type = Xml_Node::DOCUMENT_NODE;
  documentNode.name = "#document";
}

DocumentData::~DocumentData() {
  releaseDetached();
  while (NodeData *child = documentNode.firstChild) {
    detach(child);
    releaseDetached();
  }
  for (NodeData *node : freeNodes)
    delete node;
  if (names)
    xmlDictFree(static_cast<xmlDictPtr>(names));
}

NodeData *DocumentData::newNode(int type, const char *name) {
  NodeData *node;
  if (freeNodes.empty()) {
    node = new NodeData;
  } else {
    node = freeNodes.back();
    freeNodes.pop_back();
  }
  node->document = this;
  node->type = type;
  node->name = name;
  return node;
}

void DocumentData::appendChild(NodeData *parent, NodeData *node) {
  node->parent = parent;
  node->prev = parent->lastChild;
  node->next = nullptr;
  if (parent->lastChild)
    parent->lastChild->next = node;
  else
    parent->firstChild = node;
  parent->lastChild = node;
}

void DocumentData::detach(NodeData *node) {
  NodeData *parent = node->parent;
  if (parent) {
    if (node->prev)
      node->prev->next = node->next;
    else
      parent->firstChild = node->next;
    if (node->next)
      node->next->prev = node->prev;
    else
      parent->lastChild = node->prev;
  }
  node->parent = node->prev = node->next = nullptr;
  detached.push_back(node);
}

void DocumentData::releaseDetached() {
  while (!detached.empty()) {
    NodeData *node = detached.back();
    detached.pop_back();
    freeSubtree(node);
  }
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
      parent->firstChild = node->next;
      if (!node->next)
        parent->lastChild = nullptr;
      following = node->next ? node->next : parent;
    }
    node->parent = node->firstChild = node->lastChild = node->prev = node->next = nullptr;
    if (freeNodes.size() < kMaxFreeNodes) {
      if (node->value.str().capacity() > kMaxPooledTextCapacity)
        std::string().swap(node->value.str());
      else
        node->value.Empty();
      node->attributes.clear();
      node->mark = 0;
      freeNodes.push_back(node);
    } else {
      delete node;
    }
    node = following;
  }
}

} // namespace xml_detail

using xml_detail::NodeData;

const StringBase &Xml_Node::text() const {
  return (m_data && m_data->type == TEXT_NODE) ? m_data->value : xml_detail::kEmptyValue;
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
  m_data->document->detach(child.m_data);
  return child;
}

const std::string *Xml_Node::findAttribute(const char *name) const {
  if (!m_data || m_data->type != ELEMENT_NODE)
    return nullptr;
  for (const xml_detail::Attribute &attribute : m_data->attributes) {
    if (SameName(attribute.name, name))
      return &attribute.value;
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
  // Pre-order walk without recursion.
  NodeData *node = m_data->firstChild;
  while (node) {
    if (node->type == ELEMENT_NODE && (any || SameName(node->name, name)))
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
