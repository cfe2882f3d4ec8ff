// Reading the report: small readers that answer true and set their output only when the item is
// there (and, for numbers, scans). Absence is a normal answer, never an error, so callers set a
// default first when they need one.
#pragma once

#include "StringBase.h"
#include "Xml_Node.h"
#include "Xml_String.h"

// Numbers follow sscanf: leading blanks skipped, trailing text ignored ("1.5ns" is 1.5).
bool ScanDouble(const char *text, double &value);
bool ScanInt(const char *text, int &value);

// The text of node's first child, when node is an element whose first child is text.
bool GetNodeText(const Xml_Node &node, StringBase &text);
// The same text without a copy (valid as long as the node).
bool NodeTextOf(const Xml_Node &node, Xml_Text &text);
bool GetNodeDouble(const Xml_Node &node, double &value);
bool GetNodeInt(const Xml_Node &node, int &value);

// A non-empty attribute of an element; an empty attribute counts as absent.
bool GetAttribute(const Xml_Node &node, const char *name, StringBase &value);
bool GetAttributeDouble(const Xml_Node &node, const char *name, double &value);
bool GetAttributeInt(const Xml_Node &node, const char *name, int &value);

// The first direct element child named `name`.
bool FindChild(const Xml_Node &parent, const char *name, Xml_Node &child);
bool GetChildText(const Xml_Node &parent, const char *name, StringBase &text);
bool GetChildDouble(const Xml_Node &parent, const char *name, double &value);
bool GetChildInt(const Xml_Node &parent, const char *name, int &value);
bool GetChildAttribute(const Xml_Node &parent, const char *childName, const char *attributeName,
                       StringBase &value);
