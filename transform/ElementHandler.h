// The type of an element handler: a member of the formatter that formats one element. Declared
// apart so that the registry and the name cache need not see the whole formatter.
#pragma once

class Qv_TransformXml;
class Xml_Node;

using ElementHandler = void (Qv_TransformXml::*)(Xml_Node &);
