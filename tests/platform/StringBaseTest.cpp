/*
 * Exercises StringBase formatting, inclusive range extraction and removal, exact and
 * case-insensitive searches, and the numeric scanners, which report success as sscanf does and
 * leave their output untouched when nothing converts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "NodeToolkit.h"
#include "StringBase.h"

namespace {

TEST(StringBase, FormatGrowsBeyondItsSmallBuffer) {
  StringBase text;
  // Width 300 left-justifies "label" in 300 bytes, then '|' and " -0.250ns" (a seven-wide number
  // plus two letters) add 1 + 9.
  text.Format("%-*s|%7.*f%s", 300, "label", 3, -0.25, "ns");
  EXPECT_EQ(300u + 1 + 9, text.Length());
  EXPECT_EQ(" -0.250ns", text.str().substr(301));
}

TEST(StringBase, RangesAreInclusiveAndClipped) {
  StringBase text("abcdefgh");
  Port_Range range;
  // Start 2 with length 3 covers indices 2 to 4 inclusive, giving "cde"; a range wholly past the
  // end extracts nothing.
  range.SetStartAndLength(2, 3);
  EXPECT_EQ("cde", text.Extract(range));
  EXPECT_EQ("", text.Extract(Port_Range(20, 30)));
  text.Remove(range);
  EXPECT_EQ("abfgh", text);
  text.Truncate(2);
  EXPECT_EQ("ab", text);
}

TEST(StringBase, SearchesAnswerAllOnesWhenNothingIsFound) {
  const StringBase name("design.NCD");
  EXPECT_EQ(StringBase::npos, name.GetIndexOfString(".ncd", StringBase::kExact));
  EXPECT_EQ(6u, name.GetIndexOfString(".ncd", StringBase::kIgnoreCase));
  EXPECT_EQ(0, StringBase("NET").Compare("net", StringBase::kIgnoreCase));
  EXPECT_NE(0, StringBase("NET").Compare("net", StringBase::kExact));
  EXPECT_EQ(StringBase::npos, name.GetIndexOfFirstChar('x'));
}

TEST(Scanning, FollowsSscanfRules) {
  struct Case {
    const char *text;
    bool converts;
    double value;
  } cases[] = {{"1.5ns", true, 1.5},
               {" 7", true, 7},
               {"abc", false, 42},
               {"", false, 42},
               {"-0.25", true, -0.25}};
  for (const Case &c : cases) {
    double value = 42;
    EXPECT_EQ(c.converts, ScanDouble(c.text, value)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }
  int count = 9;
  EXPECT_FALSE(ScanInt("x1", count));
  EXPECT_EQ(9, count);
  EXPECT_TRUE(ScanInt("12abc", count));
  EXPECT_EQ(12, count);
  EXPECT_FALSE(ScanInt("- 3", count));
  EXPECT_TRUE(ScanInt(" +7", count));
  EXPECT_EQ(7, count);
  // Values outside int clamp to INT_MAX or INT_MIN and still count as converted.
  EXPECT_TRUE(ScanInt("99999999999", count));
  EXPECT_EQ(INT_MAX, count);
  EXPECT_TRUE(ScanInt("-99999999999999999999999", count));
  EXPECT_EQ(INT_MIN, count);
}

} // namespace
