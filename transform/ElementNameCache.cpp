#include "ElementNameCache.h"

#include "HandlerRegistry.h"

void ElementNameCache::Clear() {
  for (Meaning &slot : m_slots)
    slot = Meaning();
}

void ElementNameCache::Fill(Meaning &slot, const char *name,
                            const std::vector<Xml_String> &sections) {
  slot.name = name;
  slot.isSection = false;
  // A linear search of the 30 names: it runs once per distinct name.
  for (const Xml_String &section : sections) {
    if (section.equals(name)) {
      slot.isSection = true;
      break;
    }
  }
  slot.handler = HandlerRegistry::Instance().Find(name);
}
