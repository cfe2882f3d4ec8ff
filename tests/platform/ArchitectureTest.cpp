/*
 * Checks that only exact lower-case variant spellings normalise to a base family, and that a
 * device name yields its leading lower-case run.
 */
#include <gtest/gtest.h>

#include "Architecture.h"

namespace {

TEST(Architecture, VariantsNormaliseToTheirBaseFamily) {
  EXPECT_EQ("eskar", NormaliseArchitecture("eskarb"));
  EXPECT_EQ("cindra", NormaliseArchitecture("cindraq"));
  EXPECT_EQ("aurex", NormaliseArchitecture("aurex"));
  EXPECT_EQ("", NormaliseArchitecture("Aurex"));
  EXPECT_EQ("", NormaliseArchitecture("aurexll"));
}

TEST(Architecture, DeviceLookupTakesTheLeadingLowerCaseRun) {
  EXPECT_EQ("eskarb", ArchitectureOfDevice("eskarb120"));
  EXPECT_EQ("", ArchitectureOfDevice("XQ7"));
  // The speed suffix goes with the digits, so the lookup feeds straight into normalisation.
  EXPECT_EQ("eskar", NormaliseArchitecture(ArchitectureOfDevice("eskarb120-2")));
}

} // namespace
