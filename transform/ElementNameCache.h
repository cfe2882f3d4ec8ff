// What an element name means to the formatter (whether it is a section, which handler formats
// it), remembered per interned name of the current parse, so the section list and the registry
// are searched about once per distinct name rather than once per node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ElementHandler.h"
#include "Xml_String.h"

class ElementNameCache {
public:
  struct Meaning {
    const char *name = nullptr;
    bool isSection = false;
    ElementHandler handler = nullptr;
  };

  // Forgets every name: a new parse interns its names anew, and an old address may then stand
  // for another name.
  void Clear();

  // The meaning of a name interned by the current parse (its address is unique and stable while
  // the parse lasts); `sections` is the formatter's section list.
  const Meaning &LookUp(const char *internedName, const std::vector<Xml_String> &sections) {
    // Interned names lie a few bytes apart, so the address is mixed (Fibonacci hashing) before
    // its top bits pick the slot: a small direct-mapped cache, where a report's few dozen
    // distinct names rarely collide.
    const uint64_t address = reinterpret_cast<uintptr_t>(internedName);
    const size_t index = static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> 56);
    Meaning &slot = m_slots[index % kSlots];
    if (slot.name != internedName)
      Fill(slot, internedName, sections);
    return slot;
  }

private:
  static constexpr size_t kSlots = 256;
  static void Fill(Meaning &slot, const char *name, const std::vector<Xml_String> &sections);

  Meaning m_slots[kSlots];
};
