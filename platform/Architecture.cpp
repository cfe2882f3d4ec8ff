/*
 * Matches architecture names against a fixed table of names and base families, searched in order,
 * and takes the architecture part of a device name as its leading lowercase letters.
 */
#include "Architecture.h"

#include <cstring>

namespace {

struct FamilyRow {
  const char *name;
  const char *base;
};

// Every known architecture name and the base family it reports as.
constexpr FamilyRow kFamilies[] = {
    {"aurex", "aurex"},    {"borel", "borel"},  {"cindra", "cindra"}, {"delvo", "delvo"},
    {"eskar", "eskar"},    {"fenwy", "fenwy"},  {"aurexl", "aurex"},  {"borele", "borel"},
    {"cindraq", "cindra"}, {"delvoa", "delvo"}, {"delvob", "delvo"},  {"eskara", "eskar"},
    {"eskarb", "eskar"},   {"fenwya", "fenwy"}, {"fenwyb", "fenwy"},
};

} // namespace

// A linear scan for an exact match; a name not in the table falls through to an empty result.
StringBase NormaliseArchitecture(const StringBase &name) {
  for (const FamilyRow &row : kFamilies) {
    if (name == row.name)
      return StringBase(row.base);
  }
  return StringBase();
}

StringBase ArchitectureOfDevice(const StringBase &deviceName) {
  size_t length = 0;
  // The length test comes first, so the loop never reads past the end of the name.
  while (length < deviceName.Length() && deviceName[length] >= 'a' && deviceName[length] <= 'z')
    ++length;
  return StringBase(deviceName.c_str(), length);
}
