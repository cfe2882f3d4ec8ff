/*
 * Tests the helpers that read XML nodes (child text, attributes, direct children), the padded and
 * plain link output, the default display sink, and decimal scanning. WithElement parses a small
 * document in memory. It hands the root element to a test body when that element completes, so the
 * whole subtree is still there. The output tests reach the protected operations through
 * OutputProbe and watch the calls a RecordingSink receives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "NodeToolkit.h"
#include "Qv_TransformXml.h"
#include "RecordingSink.h"

namespace {

// One default options object that lives as long as the program, so formatters built in tests can
// keep a pointer to it.
const Qv_FormatOptions &DefaultOptions() {
  static const Qv_FormatOptions options;
  return options;
}

// Hands the document element of a small document to a test body while it is complete.
template <typename Body> void WithElement(const std::string &xml, Body body) {
  struct Parser : Xml_NotifyingParser {
    Body *body;
    // nodeCompleted runs for every finished node. Only the element whose parent is the document
    // node, the root, reaches the body.
    void nodeCompleted(Xml_Node node) override {
      if (node.isElement() && node.getParentNode().getNodeType() == Xml_Node::DOCUMENT_NODE)
        (*body)(node);
    }
  } parser;
  // The body is held by pointer. It stays valid because it lives on WithElement's stack until
  // parseMemory returns.
  parser.body = &body;
  parser.parseMemory(xml.data(), xml.size());
}

TEST(NodeToolkit, TextCountsOnlyAsTheFirstChild) {
  WithElement("<p><olSlack/><olSrc>a<b/></olSrc><olDest><b/>late</olDest><n> 2.5ns</n></p>",
              [](Xml_Node &p) {
                StringBase text("unchanged");
                double value = -1;
                // An empty child has no text, so the lookup fails and leaves "unchanged" as it
                // was.
                EXPECT_FALSE(GetChildText(p, "olSlack", text));
                EXPECT_FALSE(GetChildDouble(p, "olSlack", value));
                EXPECT_TRUE(GetChildText(p, "olSrc", text));
                EXPECT_EQ("a", text);
                // olDest begins with an element, not text, so it fails even though it holds
                // "late". The earlier "a" is kept.
                EXPECT_FALSE(GetChildText(p, "olDest", text));
                EXPECT_EQ("a", text);
                // The leading space and the "ns" suffix are skipped: " 2.5ns" reads as 2.5.
                EXPECT_TRUE(GetChildDouble(p, "n", value));
                EXPECT_EQ(2.5, value);
              });
}

TEST(NodeToolkit, EmptyAttributesCountAsAbsent) {
  WithElement("<p a='' b='x' n='12ns'><c d='v'/></p>", [](Xml_Node &p) {
    StringBase value("keep");
    // An empty attribute counts as missing, like an absent one, and the output value is left
    // alone.
    EXPECT_FALSE(GetAttribute(p, "a", value));
    EXPECT_FALSE(GetAttribute(p, "missing", value));
    EXPECT_EQ("keep", value);
    EXPECT_TRUE(GetAttribute(p, "b", value));
    EXPECT_EQ("x", value);
    double number = 0;
    EXPECT_TRUE(GetAttributeDouble(p, "n", number));
    EXPECT_EQ(12, number);
    EXPECT_TRUE(GetChildAttribute(p, "c", "d", value));
    EXPECT_EQ("v", value);
  });
}

TEST(NodeToolkit, FindChildSeesOnlyDirectChildren) {
  WithElement("<p><a><g/></a><g id='second'/></p>", [](Xml_Node &p) {
    Xml_Node found;
    // The g nested inside a is not a direct child, so the one found has id "second".
    ASSERT_TRUE(FindChild(p, "g", found));
    EXPECT_EQ("second", found.getAttribute("id").str());
    Xml_Node a;
    ASSERT_TRUE(FindChild(p, "a", a));
    EXPECT_FALSE(FindChild(a, "missing", found));
    // A null node has no children and finds nothing.
    EXPECT_FALSE(FindChild(Xml_Node(), "a", found));
  });
}

// Exposes the protected output operations.
class OutputProbe : public Qv_TransformXml {
public:
  // The file name "x" is never read, because these probes only call output operations.
  explicit OutputProbe(Qv_DisplayXml *sink) : Qv_TransformXml("x", sink, &DefaultOptions()) {}
  using Qv_TransformXml::AddLinkOrText;
  using Qv_TransformXml::AddLinkOrTextPadded;
};

TEST(OutputToolkit, PaddedNamesKeepTheirEndAndFillTheColumn) {
  RecordingSink sink;
  OutputProbe probe(&sink);
  // Width 10 keeps the last ten characters of the 16-character name, "ghijklmnop", as one link. It
  // is followed by an empty fill, since nothing is left to pad.
  probe.AddLinkOrTextPadded("net", "abcdefghijklmnop", "obj", 10);
  probe.AddLinkOrTextPadded("net", "abc", "obj", 10);
  ASSERT_EQ(4u, sink.calls.size());
  EXPECT_EQ(SinkCall::Link, sink.calls[0].kind);
  EXPECT_EQ("ghijklmnop", sink.calls[0].text);
  EXPECT_EQ("obj", sink.calls[0].object);
  EXPECT_EQ("", sink.calls[1].text);
  EXPECT_EQ("abc", sink.calls[2].text);
  // "abc" fills 3 of the 10 columns, so 10 − 3 = 7 spaces follow.
  EXPECT_EQ("       ", sink.calls[3].text);
}

TEST(OutputToolkit, AnEmptyTargetGivesOneTextCall) {
  RecordingSink sink;
  OutputProbe probe(&sink);
  // With no target, the name is written as plain text and no link is made.
  probe.AddLinkOrText("", "name", "object");
  ASSERT_EQ(1u, sink.calls.size());
  EXPECT_EQ(SinkCall::Text, sink.calls[0].kind);
  EXPECT_EQ("name", sink.calls[0].text);
}

TEST(PublicInterface, DefaultSinkSendsLinksToAddTextAndIgnoresNavigation) {
  struct TextOnly : Qv_DisplayXml {
    std::string text;
    void AddText(const StringBase &piece) override { text += piece.str(); }
  } sink;
  Qv_DisplayXml &base = sink;
  // The base class passes a link's caption to AddText. The index entry and the subtopic add no
  // text.
  base.AddLink("net", "n1", "n1");
  base.AddIndex("entry", true);
  base.BeginSubtopic("title", 0, false);
  EXPECT_EQ("n1", sink.text);
}

TEST(PublicInterface, DefaultSinkPrintsTextVerbatim) {
  Qv_DisplayXml sink;
  testing::internal::CaptureStdout();
  // Text reaches standard output unchanged. Format specifiers in it are not expanded, and a link
  // prints only its caption.
  sink.AddText("100%s%n done\n");
  sink.AddLink("net", "n%d", "n%d");
  EXPECT_EQ("100%s%n done\nn%d", testing::internal::GetCapturedStdout());
}

} // namespace

TEST(NumberScanning, DecimalsReadAsStrtodReadsThem) {
  // The short-cut for plain decimals must land on the very double strtod returns, and leave
  // everything else (exponents, hex, inf/nan, trailing text) to it.
  const char *const cases[] = {"0.250",
                               "-0.250",
                               " \t12.5",
                               "+7",
                               "-0",
                               "12.",
                               "-.5",
                               ".",
                               "1.5e3",
                               "1.5e",
                               "0x1p3",
                               "0x",
                               "inf",
                               "nan",
                               "1e400",
                               "9007199254740993",
                               "123456789012345678901.5",
                               "0.1234567890123456789012345",
                               "3.000ns",
                               "1.2.3",
                               ""};
  for (const char *text : cases) {
    double expected = -1.0, actual = -1.0;
    char *end = nullptr;
    const double scanned = std::strtod(text, &end);
    // strtod decides the expected outcome. ScanDouble must read something exactly when strtod
    // consumes at least one character.
    const bool read = ScanDouble(text, actual);
    if (std::string(text) == "0x") {
      EXPECT_FALSE(read); // sscanf's "%lf" commits to the prefix
      continue;
    }
    ASSERT_EQ(end != text, read) << text;
    expected = scanned;
    if (read) {
      // memcmp needs the same bits, so "-0" must give negative zero, not just a value equal to 0.
      EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof expected)) << text;
    }
  }
  std::mt19937_64 random(7);
  // 50000 decimals with an integer part in [−10^12, 10^12) and up to five digits after the point.
  // The fraction is not zero-padded, so 42 gives ".42".
  for (int i = 0; i < 50000; ++i) {
    const std::string text =
        std::to_string(static_cast<int64_t>(random() % 2000000000000ull) - 1000000000000ll) + "." +
        std::to_string(random() % 100000);
    double actual = 0.0;
    ASSERT_TRUE(ScanDouble(text.c_str(), actual));
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), actual) << text;
  }
}
