// Device families: the architecture name of a target device, used as the object of the links
// that explain delay names.
#pragma once

#include "StringBase.h"

// The base family of an architecture name: a base family stays as it is, a variant becomes its
// base, anything else becomes empty. Exact, case-sensitive.
StringBase NormaliseArchitecture(const StringBase &name);

// The architecture of a device name (its leading run of a-z), not yet normalised: "eskarb120"
// gives "eskarb", "XQ7" gives "".
StringBase ArchitectureOfDevice(const StringBase &deviceName);
