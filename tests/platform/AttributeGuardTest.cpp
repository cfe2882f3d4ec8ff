// The attribute guard on its own: which '=' signs count towards a start tag's limit, and where a
// refusal points, whatever the blocks the input arrives in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Xml_AttributeGuard.h"

namespace {

using xml_detail::AttributeGuard;

constexpr size_t kMax = AttributeGuard::kMaxAttributes;

// `count` attribute assignments as a start tag holds them, each value in `quote`s.
std::string Attributes(size_t count, char quote = '\'') {
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += " a" + std::to_string(i) + "=" + quote + "v" + quote;
  return text;
}

// The document as UTF-16 (little-endian) spells it.
std::string Widened(const std::string &text) {
  std::string wide = "\xff\xfe";
  for (char c : text) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

struct Case {
  const char *what;
  std::string xml;
  // The refused markup: "Element" or "Document type declaration", and the line and column of
  // its '<'; null when the document is accepted.
  const char *refused;
  size_t line, column;
};

// Offset of the byte at `line` and `column`, NUL bytes counting for neither.
size_t OffsetOf(const std::string &xml, size_t line, size_t column) {
  size_t offset = 0;
  for (size_t breaks = 1; breaks < line; ++offset)
    breaks += xml[offset] == '\n';
  for (size_t counted = 0;; ++offset) {
    if (xml[offset] != '\0' && ++counted == column)
      return offset;
  }
}

// Feeds every case in blocks of 1, 7, 4096 and 65536 bytes, as the parser does: the verdict
// must not depend on where the blocks end, and a refusal must name its markup's position and
// hand back exactly what comes before the markup's '<' in the refusing block.
void ExpectVerdicts(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    for (size_t blockSize : {size_t(1), size_t(7), size_t(4096), size_t(65536)}) {
      SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(blockSize));
      AttributeGuard guard;
      size_t blockStart = 0, refusedAt = std::string::npos;
      for (; blockStart < c.xml.size(); blockStart += blockSize) {
        refusedAt =
            guard.scan(c.xml.data() + blockStart, std::min(blockSize, c.xml.size() - blockStart));
        if (refusedAt != std::string::npos)
          break;
      }
      if (!c.refused) {
        EXPECT_EQ(std::string::npos, refusedAt);
        continue;
      }
      ASSERT_NE(std::string::npos, refusedAt) << "accepted";
      EXPECT_EQ(std::string(c.refused) + " with more than 1000 attributes at line " +
                    std::to_string(c.line) + ", column " + std::to_string(c.column),
                guard.message());
      EXPECT_EQ(std::max(OffsetOf(c.xml, c.line, c.column), blockStart), blockStart + refusedAt);
    }
  }
}

TEST(AttributeGuard, CountsTheAssignmentsOfEachStartTagAndNothingElse) {
  const std::string tooMany = Attributes(kMax + 1);
  ExpectVerdicts({
      {"a thousand attributes", "<r" + Attributes(kMax) + "/>", nullptr, 0, 0},
      {"one more", "<?xml version='1.0'?>\n<r>\n\t <big" + tooMany + "/></r>", "Element", 3, 3},
      {"the count starts again at each start tag",
       "<r" + Attributes(600) + "><s" + Attributes(600, '"') + "/></r>", nullptr, 0, 0},
      {"'=', '>' and the other quote inside quoted values",
       "<r a='" + std::string(2000, '=') + "' b=\"x > '=' y\"" + Attributes(kMax - 2) + "/>",
       nullptr, 0, 0},
      {"assignments after values holding the other quote",
       "<r a='\"' b=\"'\"" + Attributes(kMax - 1) + "/>", "Element", 1, 1},
      {"text and end tags", "<r>" + std::string(2000, '=') + "</r" + tooMany + ">", nullptr, 0, 0},
      {"a comment, up to its '-->'",
       "<r><!-- -- > - -> <x" + tooMany + "> -->\n  <y" + tooMany + "/></r>", "Element", 2, 3},
      {"a CDATA section, up to its ']]>'",
       "<r><![CDATA[ ]] > ] ]> <x" + tooMany + "> ]]>\n<y" + tooMany + "/></r>", "Element", 2, 1},
      {"a processing instruction, up to its '?>'",
       "<?pi > ? > <x" + tooMany + " ?>\n<r" + tooMany + "/>", "Element", 2, 1},
      {"a document type without an internal subset",
       "<!DOCTYPE r SYSTEM 'r.dtd'>\n<r" + Attributes(600) + "><s" + Attributes(600) + "/></r>",
       nullptr, 0, 0},
      {"an internal subset, counted as one markup",
       "<!DOCTYPE r [<!ENTITY e '<x q=\"]>\"" + Attributes(kMax, '"') + "/>'>]><r>&e;</r>",
       "Document type declaration", 1, 1},
      {"an internal subset after the declaration, a block ending between its declarations",
       "<?xml version='1.0'?>\n  <!DOCTYPE r [<!ENTITY a 'x'> <!ENTITY e '<x" +
           Attributes(kMax + 1, '"') + "/>'>]><r/>",
       "Document type declaration", 2, 3},
      {"elements after an internal subset, counted on their own",
       "<!DOCTYPE r [<!ENTITY e '<x" + Attributes(600, '"') + "/>'>]>\n<r" + Attributes(600) +
           ">&e;</r>",
       nullptr, 0, 0},
  });
}

TEST(AttributeGuard, NamesTheLineAndColumnWhereTheOffendingTagBegins) {
  const std::string tooMany = Attributes(kMax + 1);
  std::string tenThousandLines = "<r>\n";
  for (int i = 0; i < 10000; ++i)
    tenThousandLines += "<i n=\"" + std::to_string(i) + "\">x</i>\n";
  ExpectVerdicts({
      {"after many lines", tenThousandLines + "  <many" + tooMany + "/></r>", "Element", 10002, 3},
      {"after a block of nothing but line breaks", std::string(20000, '\n') + "<r" + tooMany + "/>",
       "Element", 20001, 1},
      {"in UTF-16, NUL bytes counting for neither",
       Widened("<?xml version='1.0' encoding='UTF-16'?>\n<r>\n\t <big" + tooMany + "/></r>"),
       "Element", 3, 3},
  });
}

} // namespace

TEST(AttributeGuard, KeepsTheDocumentTypesPositionWhenABlockEndsInsideItsSubset) {
  // The first block ends between the internal subset's declarations, the markup that breaks the
  // limit comes in the next.
  const std::string first = "<?xml version='1.0'?>\n  <!DOCTYPE r [";
  const std::string second = "<!ENTITY e '<x" + Attributes(kMax + 1, '"') + "/>'>]><r/>";
  AttributeGuard guard;
  ASSERT_EQ(std::string::npos, guard.scan(first.data(), first.size()));
  EXPECT_EQ(0u, guard.scan(second.data(), second.size()));
  EXPECT_EQ("Document type declaration with more than 1000 attributes at line 2, column 3",
            guard.message());
}
