#include "Qv_TransformXml.h"

// Replaced by the path classification when it lands.
void Qv_TransformXml::AddImprovementWizardForPath(Xml_Node &) {}
