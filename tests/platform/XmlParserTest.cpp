/*
 * Tests Xml_NotifyingParser by subclassing it, recording what its overridden nodeStarted,
 * nodeCompleted and readProgress hooks receive, and checking those records and the thrown
 * messages. The inputs cover well-formed, malformed, oversized and hostile documents. Every parse
 * goes through Threaded, so the suite parameter, copied into g_threading by the fixture's SetUp,
 * decides the threading for helpers and local parser classes alike. LoggingParser is the shared
 * recorder, and Parse and ParseError wrap it for one-shot checks. Many tests remove nodes from the
 * tree as they complete, which keeps memory flat while they probe limits, chunk boundaries and the
 * order of notifications.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Xml_NotifyingParser.h"

namespace {

// Every test runs twice: with libxml2 on the caller's thread and on a thread of its own.
Xml_NotifyingParser::Threading g_threading = Xml_NotifyingParser::Threading::SameThread;

// Applies the current suite parameter and hands back the same parser, so a test can chain straight
// into parse or parseMemory. Being a template keeps each test's local subclass type intact.
template <typename Parser> Parser &Threaded(Parser &parser) {
  parser.setThreading(g_threading);
  return parser;
}

// The parameter lives in a global because Parse, ParseError and the lambdas inside tests cannot
// see the fixture. SetUp runs before each test body, so every parse in that body uses that run's
// threading.
class XmlParser : public ::testing::TestWithParam<Xml_NotifyingParser::Threading> {
protected:
  void SetUp() override { g_threading = GetParam(); }
};

// Records every notification as one line: "start name", "end name", "text [value]".
class LoggingParser : public Xml_NotifyingParser {
public:
  // One entry per notification, in the order the parser delivered them.
  std::vector<std::string> log;
  // When set, each completed node is detached from its parent right after it is logged. Only the
  // still-open path then stays in the document.
  bool removeCompleted = false;
  std::string throwAtEndOf;

protected:
  void nodeStarted(Xml_Node element) override {
    log.push_back("start " + element.getNodeName().str());
  }
  // Text nodes are logged with their value and elements with their name. The throw comes after
  // logging, so the failing element's "end" line is still in the log. Removal comes after the
  // throw, so a failing node is never detached.
  void nodeCompleted(Xml_Node node) override {
    if (node.isText())
      log.push_back("text [" + node.value() + "]");
    else
      log.push_back("end " + node.getNodeName().str());
    // The isElement test keeps a text node from matching the name.
    if (node.isElement() && node.hasName(throwAtEndOf.c_str()))
      throw std::runtime_error("handler failed");
    if (removeCompleted)
      node.getParentNode().removeChild(node);
  }
};

// Uses a fresh parser on every call; any exception, parse error or otherwise, reaches the caller.
std::vector<std::string> Parse(const std::string &xml) {
  LoggingParser parser;
  Threaded(parser).parseMemory(xml.data(), xml.size());
  return parser.log;
}

// Only Xml_ParseException becomes a string. A successful parse yields "no error", so tests can
// compare one string either way; other exceptions still propagate.
std::string ParseError(const std::string &xml) {
  LoggingParser parser;
  try {
    Threaded(parser).parseMemory(xml.data(), xml.size());
  } catch (const Xml_ParseException &error) {
    return error.what();
  }
  return "no error";
}

using Log = std::vector<std::string>;

// "tail" is reported when its run ends at </a>, after <b> completed and before "end a".
TEST_P(XmlParser, ReportsChildrenBeforeParentsAndTextAtTheEndOfItsRun) {
  EXPECT_EQ(Log({"start a", "start b", "text [x]", "end b", "text [tail]", "end a"}),
            Parse("<a><b>x</b>tail</a>"));
}

// Runs made only of blanks, tabs, CR and LF, including the whole content of <c>, yield no text
// notification.
TEST_P(XmlParser, WhiteSpaceBetweenElementsIsNoTextNode) {
  EXPECT_EQ(Log({"start a", "start b", "end b", "start c", "end c", "end a"}),
            Parse("<a>\n  <b/>\r\n\t<c>   </c>\n</a>"));
}

// Comments and processing instructions in the prolog, inside content and after the root produce
// nothing. The text around them joins into the single node "ab c".
TEST_P(XmlParser, CommentsAndProcessingInstructionsNeitherReportNorSplitText) {
  EXPECT_EQ(Log({"start a", "text [ab c]", "end a"}),
            Parse("<?pi first?><!--x--><a>a<!--x-->b<?pi y?> c</a><!--after-->"));
}

// Predefined and numeric references, the internal entity &e; and CDATA all merge into one text
// node. The CDATA content stays verbatim as "<raw>".
TEST_P(XmlParser, ReferencesAndCdataBecomePlainText) {
  EXPECT_EQ(Log({"start a", "text [1 < 2 & A; <raw>, hi there]", "end a"}),
            Parse("<!DOCTYPE a [<!ENTITY e \"hi there\">]>"
                  "<a>1 &lt; 2 &amp; &#65;; <![CDATA[<raw>]]>, &e;</a>"));
}

TEST_P(XmlParser, AttributeValuesAreDecoded) {
  const std::string xml = "<!DOCTYPE a [<!ENTITY e \"E\">]>"
                          "<a plain=\"v\" amp=\"x&amp;y\" ref=\"&#38;&lt;&e;\" empty=\"\"/>";
  // Attributes are read inside nodeStarted, so they are complete when an element starts. An empty
  // attribute and a missing one both read as "".
  struct Capture : Xml_NotifyingParser {
    std::string plain, amp, ref, empty, missing;
    void nodeStarted(Xml_Node element) override {
      plain = element.getAttribute("plain").str();
      amp = element.getAttribute("amp").str();
      ref = element.getAttribute("ref").str();
      empty = element.getAttribute("empty").str();
      missing = element.getAttribute("missing").str();
    }
  } parser;
  Threaded(parser).parseMemory(xml.data(), xml.size());
  EXPECT_EQ("v", parser.plain);
  EXPECT_EQ("x&y", parser.amp);
  EXPECT_EQ("&<E", parser.ref);
  EXPECT_EQ("", parser.empty);
  EXPECT_EQ("", parser.missing);
}

TEST_P(XmlParser, ChildrenRemovedAnywhereKeepTheSiblingsLinked) {
  // At the end of <c> its first two siblings go; <d> and <e> are then appended; at the end of
  // <r> the middle and the last child go.
  struct Remover : Xml_NotifyingParser {
    std::string before, after;
    // Concatenates the node names in list order.
    static std::string Names(const Xml_NodeList &nodes) {
      std::string names;
      for (const Xml_Node &node : nodes)
        names += node.getNodeName().str();
      return names;
    }
    // When <c> completes, r holds a, b, c. The second child (b) goes first and then the first
    // child (a), leaving only c; d and e are appended after that.
    void nodeCompleted(Xml_Node node) override {
      Xml_Node parent = node.getParentNode();
      if (node.hasName("c")) {
        // The order matters. Removing a first would make the first child b, whose next sibling is
        // c, the node being completed.
        parent.removeChild(parent.getFirstChild().getNextSibling());
        parent.removeChild(parent.getFirstChild());
      } else if (node.hasName("r")) {
        // Here r holds c, d, e, giving "cde". children is taken before either removal, and the
        // expected "c" relies on item(2) still naming e after d has gone.
        before = Names(node.getChildNodes());
        Xml_NodeList children = node.getChildNodes();
        node.removeChild(children.item(1));
        node.removeChild(children.item(2));
        node.removeChild(Xml_Node()); // not a child: nothing happens
        // Queries the tree afresh rather than the earlier list, so the result shows what the
        // removals actually left.
        after = Names(node.getElementsByTagName("*"));
      }
    }
  } parser;
  const std::string xml = "<r><a/><b/><c/><d/><e/></r>";
  Threaded(parser).parseMemory(xml.data(), xml.size());
  EXPECT_EQ("cde", parser.before);
  EXPECT_EQ("c", parser.after);
}

// Every completed node is detached, the root included, so at the end the document has no element
// at all.
TEST_P(XmlParser, RemovedNodesLeaveOnlyTheSkeleton) {
  LoggingParser parser;
  parser.removeCompleted = true;
  const std::string xml = "<r><a><b>1</b></a><c/></r>";
  Threaded(parser).parseMemory(xml.data(), xml.size());
  EXPECT_TRUE(parser.getDocument().getDocumentElement().isNull());
}

TEST_P(XmlParser, ReusedNodesHoldExactlyTheirNewTextAndAttributes) {
  // Freed nodes come back with the buffers of earlier texts and attribute lists: every length
  // around what fits in a node, and past what a freed node keeps, follows every other.
  const size_t lengths[] = {0, 1, 15, 16, 17, 40, 255, 256, 300, 2};
  std::string xml = "<r>";
  Log expected = {"start r"};
  // Builds 40 elements. Text length is lengths[i % 10], plus one when i / 10 is odd: i = 13 gives
  // 16 + 1 = 17 copies of 'n', and i = 10 gives a single 'k'. Elements with i a multiple of three
  // carry no attributes; the others carry x and a y of i 'y's.
  for (size_t i = 0; i < 40; ++i) {
    const std::string text(lengths[i % 10] + (i / 10 % 2), static_cast<char>('a' + i % 26));
    const std::string y = i % 3 ? std::string(i, 'y') : "";
    xml += "<e" + (i % 3 ? " x='1' y='" + y + "'" : std::string()) + ">" + text + "</e>";
    // An element without attributes has no y, which reads as "", so its line is plain "start e".
    expected.push_back("start e" + y);
    if (!text.empty())
      expected.push_back("text [" + text + "]");
    expected.push_back("end e");
  }
  xml += "</r>";
  expected.push_back("end r");
  // Only nodeStarted changes. nodeCompleted is inherited, so completed nodes are still removed and
  // their memory can serve later elements.
  struct WithAttribute : LoggingParser {
    void nodeStarted(Xml_Node element) override {
      log.push_back("start " + element.getNodeName().str() + element.getAttribute("y").str());
    }
  } parser;
  parser.removeCompleted = true;
  Threaded(parser).parseMemory(xml.data(), xml.size());
  EXPECT_EQ(expected, parser.log);
}

// The result lists x matches depth-first in document order, including an x nested in an x and one
// under y. "*" counts the five descendant elements: four x and one y, without r itself.
TEST_P(XmlParser, ElementsByTagNameAreAllDescendantsInDocumentOrder) {
  struct Capture : Xml_NotifyingParser {
    std::string found;
    void nodeCompleted(Xml_Node node) override {
      if (!node.hasName("r"))
        return;
      for (const Xml_Node &x : node.getElementsByTagName("x"))
        found += x.getAttribute("n").str();
      found += "|";
      found += std::to_string(node.getElementsByTagName("*").getLength());
    }
  } parser;
  const std::string xml = "<r><x n='1'><x n='2'/></x><y><x n='3'/></y><x n='4'/></r>";
  Threaded(parser).parseMemory(xml.data(), xml.size());
  EXPECT_EQ("1234|5", parser.found);
}

// The document is asserted to span more than three chunks. Each text must still arrive whole as
// "value i", in order, whichever chunk boundary it straddles. texts doubles as the expected index.
TEST_P(XmlParser, DocumentsLargerThanOneChunkParseAcrossChunkBoundaries) {
  std::string xml = "<r>";
  for (int i = 0; i < 20000; ++i)
    xml += "<item>value " + std::to_string(i) + "</item>";
  xml += "</r>";
  ASSERT_GT(xml.size(), 3 * Xml_NotifyingParser::kChunkSize);
  struct Counter : Xml_NotifyingParser {
    int texts = 0;
    bool allWhole = true;
    void nodeCompleted(Xml_Node node) override {
      if (!node.isText())
        return;
      allWhole = allWhole && node.value() == "value " + std::to_string(texts);
      ++texts;
      node.getParentNode().removeChild(node);
    }
  } parser;
  Threaded(parser).parseMemory(xml.data(), xml.size());
  EXPECT_EQ(20000, parser.texts);
  EXPECT_TRUE(parser.allWhole);
}

TEST_P(XmlParser, ASectionOfMillionsOfBytesIsKeptWholeUntilItEnds) {
  // Over 20 MiB of nodes: memory the parser readies while the slow builder keeps it waiting.
  constexpr int kItems = 170000;
  std::string xml = "<r><section>";
  for (int i = 0; i < kItems; ++i)
    xml += "<item n='" + std::to_string(i) + "'>a longer text of item " + std::to_string(i) +
           "</item>";
  xml += "</section></r>";
  struct Checker : Xml_NotifyingParser {
    int started = 0;
    std::string firstWrong;
    // Sleeps 20 ms every 20000 starts, so the consumer is slow and, with two threads, the parser
    // runs far ahead of it.
    void nodeStarted(Xml_Node) override {
      if (++started % 20000 == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Once the whole section completes, walks all of its items and records the first index whose
    // attribute or text differs. It removes the section afterwards.
    void nodeCompleted(Xml_Node node) override {
      if (!node.hasName("section"))
        return;
      int n = 0;
      for (Xml_Node item = node.getFirstChild(); !item.isNull();
           item = item.getNextSibling(), ++n) {
        const std::string number = std::to_string(n);
        if (firstWrong.empty() &&
            (item.getAttribute("n").str() != number ||
             item.getFirstChild().value() != "a longer text of item " + number))
          firstWrong = number;
      }
      // A wrong count replaces any first-index message.
      if (n != kItems)
        firstWrong = "count " + std::to_string(n);
      node.getParentNode().removeChild(node);
    }
  } parser;
  Threaded(parser).parseMemory(xml.data(), xml.size());
  EXPECT_EQ("", parser.firstWrong);
}

// Each message is the parser's text followed by " at line L, column C" of where the error was
// found.
TEST_P(XmlParser, MalformedInputNamesLineAndColumn) {
  EXPECT_EQ("Opening and ending tag mismatch: b line 2 and a at line 3, column 5",
            ParseError("<a>\n<b>\n</a>"));
  EXPECT_EQ("Extra content at the end of the document at line 1, column 5", ParseError("<a/><b/>"));
}

// Exactly kMaxDepth levels parse; one level more fails. 257 tags of three characters each put the
// error at column 771, the closing '>' of the last "<d>". The million-deep case checks only the
// prefix, since its column differs.
TEST_P(XmlParser, NestingDeeperThanTheLimitFailsCleanly) {
  auto nested = [](int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i)
      xml += "<d>";
    for (int i = 0; i < depth; ++i)
      xml += "</d>";
    return xml;
  };
  EXPECT_EQ("no error", ParseError(nested(Xml_NotifyingParser::kMaxDepth)));
  EXPECT_EQ("Excessive depth in document: more than 256 nested elements at line 1, column 771",
            ParseError(nested(Xml_NotifyingParser::kMaxDepth + 1)));
  EXPECT_NE(std::string::npos, ParseError(nested(1000000)).find("Excessive depth"));
}

// Input that is empty, or holds only a declaration and white space, is reported as an empty
// document. A truncated one names the open tag and its line.
TEST_P(XmlParser, TruncatedAndEmptyDocumentsSaySo) {
  EXPECT_EQ("Premature end of data in tag olBody line 2 at line 2, column 9",
            ParseError("<olReport>\n<olBody>\n"));
  EXPECT_EQ("Document is empty at line 1, column 1", ParseError(""));
  EXPECT_EQ("Document is empty at line 2, column 2", ParseError("<?xml version='1.0'?>\n "));
}

TEST_P(XmlParser, EntitiesExpandWithinABudgetThatGrowsWithTheInputRead) {
  // Small limits stand for the real ones: the budget is the allowance plus the factor times the
  // input read so far, and counts every byte that any reference produces.
  const auto parse = [](const std::string &xml, uint64_t allowance, uint64_t factor) {
    LoggingParser parser;
    Xml_NotifyingParser::Limits limits;
    limits.entityAllowance = allowance;
    limits.entityFactor = factor;
    parser.setLimits(limits);
    try {
      Threaded(parser).parseMemory(xml.data(), xml.size());
    } catch (const Xml_ParseException &error) {
      return std::string(error.what());
    }
    return parser.log.size() > 1 ? parser.log[1] : std::string("(nothing)");
  };
  // Each entity twice the one before: eight bytes in all, which a check of each entity on its
  // own mistakes for a loop.
  const std::string chain = "<!DOCTYPE r [<!ENTITY a \"x\"><!ENTITY b \"&a;&a;\">"
                            "<!ENTITY c \"&b;&b;\"><!ENTITY d \"&c;&c;\">]>";
  // d expands to two c, each c to two b, and each b to two a, giving eight 'x'. The allowance of 1
  // << 20 leaves the budget no part in this case.
  EXPECT_EQ("text [xxxxxxxx]", parse(chain + "<r>&d;</r>", 1 << 20, 5));
  // A 100-byte entity referred to ten times in a document of 190 bytes.
  const std::string big = "<!DOCTYPE r [<!ENTITY y \"" + std::string(100, 'y') +
                          "\">]><r a=\"&y;\">" + std::string("&y;&y;&y;&y;&y;&y;&y;&y;&y;") +
                          "</r>";
  const std::string bomb =
      "Entity references expand to more than 1 times the input read, beyond an "
      "allowance of 0 bytes (an expansion bomb) at line 1, column ";
  // The message is checked as a prefix because its column depends on where the budget ran out. The
  // streamed value shows the whole message on failure.
  EXPECT_EQ(0u, parse(big, 0, 1).find(bomb)) << parse(big, 0, 1);
  // Six times the input covers the 1000 expanded bytes, the attribute's 100 included. The text
  // node holds the remaining 900.
  EXPECT_EQ("text [" + std::string(900, 'y') + "]", parse(big, 0, 6));
  EXPECT_EQ(0u, parse(big, 800, 1).find("Entity references expand")); // 1000 > 800 + 190
  // Loops, markup and bare ampersands in a replacement text are refused by name.
  for (const auto &[subset, message] : std::vector<std::pair<std::string, std::string>>{
           {"<!ENTITY a \"&b;\"><!ENTITY b \"x&a;\">", "Entity 'a' refers to itself"},
           {"<!ENTITY a \"&#60;b/>\">", "Entity 'a' holds markup, which is not expanded"},
           {"<!ENTITY a \"x&#38;y\">", "A reference in an entity or attribute misses its ';'"},
           {"<!ENTITY a \"&nowhere;\">", "Entity 'nowhere' not defined"}})
    EXPECT_EQ(0u, parse("<!DOCTYPE r [" + subset + "]><r>&a;</r>", 1 << 20, 5).find(message))
        << subset << ": " << parse("<!DOCTYPE r [" + subset + "]><r>&a;</r>", 1 << 20, 5);
}

TEST_P(XmlParser, ADocumentHoldingMoreThanItsLimitIsRefused) {
  // 20,000 empty elements in one section take over a megabyte as nodes.
  std::string xml = "<r><s>";
  for (int i = 0; i < 20000; ++i)
    xml += "<a/>";
  xml += "</s></r>";
  // maxDocumentBytes is set to 1 MiB; the resulting message carries no position.
  const auto parse = [&](bool removeCompleted) {
    LoggingParser parser;
    Xml_NotifyingParser::Limits limits;
    limits.maxDocumentBytes = 1024 * 1024;
    parser.setLimits(limits);
    parser.removeCompleted = removeCompleted;
    try {
      Threaded(parser).parseMemory(xml.data(), xml.size());
    } catch (const Xml_ParseException &error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ("A section of the report takes more than 1 MiB of memory, the most one section may "
            "take",
            parse(false));
  // What is removed as it completes no longer counts.
  EXPECT_EQ("no error", parse(true));
}

// a0 is 40 bytes and each later entity is ten references to the one before, so a11 would expand to
// 40 × 10^11 bytes. With default limits the message names a factor of 5.
TEST_P(XmlParser, EntityExpansionBombFails) {
  std::string xml = "<!DOCTYPE r [<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">";
  for (int i = 1; i < 12; ++i) {
    std::string previous = "&a" + std::to_string(i - 1) + ";";
    std::string value;
    for (int k = 0; k < 10; ++k)
      value += previous;
    xml += "<!ENTITY a" + std::to_string(i) + " \"" + value + "\">";
  }
  xml += "]><r>&a11;</r>";
  EXPECT_EQ(0u, ParseError(xml).find("Entity references expand to more than 5 times"));
}

TEST_P(XmlParser, ExternalEntitiesAndDtdsAreNeverLoaded) {
  char path[] = "/tmp/qv_secret_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(6, write(fd, "SECRET", 6));
  close(fd);
  const std::string file = std::string("file://") + path;
  // A reference to an external entity is an error, never the file's content.
  EXPECT_EQ("Entity 'x' is external and is not loaded at line 1, column " +
                std::to_string(file.size() + 44),
            ParseError("<!DOCTYPE r [<!ENTITY x SYSTEM \"" + file + "\">]><r>a&x;b</r>"));
  EXPECT_EQ(0u, ParseError("<!DOCTYPE r [<!ENTITY x SYSTEM \"" + file + "\">]><r a=\"&x;\"/>")
                    .find("Entity 'x' is external and is not loaded at line 1, column "));
  EXPECT_EQ(Log({"start r", "end r"}), Parse("<!DOCTYPE r SYSTEM \"" + file + "\"><r/>"));
  EXPECT_NE(std::string::npos,
            ParseError("<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + file + "\"> %p;]><r/>")
                .find("PEReference"));
  unlink(path);
}

// Ten bytes past kMaxTextLength in a single text run are enough to fail.
TEST_P(XmlParser, EndlessTextIsRefused) {
  std::string xml = "<r>" + std::string(Xml_NotifyingParser::kMaxTextLength + 10, 'x') + "</r>";
  EXPECT_NE(std::string::npos, ParseError(xml).find("Text content longer than"));
}

// The handler's std::runtime_error reaches the caller as it is, not wrapped in a parse exception.
// Nothing after "end b" is reported.
TEST_P(XmlParser, ExceptionFromANotificationStopsTheParseAndArrivesIntact) {
  LoggingParser parser;
  parser.throwAtEndOf = "b";
  const std::string xml = "<a><b/><c/></a>";
  EXPECT_THROW(Threaded(parser).parseMemory(xml.data(), xml.size()), std::runtime_error);
  EXPECT_EQ(Log({"start a", "start b", "end b"}), parser.log);
}

// Xml_ParseException is caught first, so a missing file thrown as a parse error fails the test.
// The code is errno's ENOENT and the message is its system text.
TEST_P(XmlParser, MissingFileGivesErrnoAndItsText) {
  LoggingParser parser;
  try {
    Threaded(parser).parse("/nonexistent/report.xml");
    FAIL() << "no exception";
  } catch (const Xml_ParseException &) {
    FAIL() << "a missing file is no parse error";
  } catch (const Xml_Exception &error) {
    EXPECT_EQ(2, error.getCode());
    EXPECT_STREQ("No such file or directory", error.what());
  }
}

// readProgress receives the running byte count and the file size. The first report is exactly one
// chunk and the last equals the size, with at least three reports in all.
TEST_P(XmlParser, FilesAreReadInBlocksWithProgress) {
  char path[] = "/tmp/qv_report_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    std::ofstream out(path);
    out << "<r>";
    for (int i = 0; i < 30000; ++i)
      out << "<i>" << i << "</i>";
    out << "</r>";
  }
  struct Progress : Xml_NotifyingParser {
    std::vector<uint64_t> reads;
    uint64_t size = 0;
    void readProgress(uint64_t bytesRead, uint64_t fileSize) override {
      reads.push_back(bytesRead);
      size = fileSize;
    }
  } parser;
  Threaded(parser).parse(path);
  unlink(path);
  ASSERT_GE(parser.reads.size(), 3u);
  EXPECT_EQ(Xml_NotifyingParser::kChunkSize, parser.reads.front());
  EXPECT_EQ(parser.size, parser.reads.back());
}

// The log holds "start r", then start/text/end for each of the 20000 good items, then "start i"
// for the broken one. Its text "20000" is never reported because </j> fails first.
TEST_P(XmlParser, EverythingBeforeAnErrorIsReportedBeforeIt) {
  std::string xml = "<r>";
  for (int i = 0; i < 20000; ++i)
    xml += "<i>" + std::to_string(i) + "</i>\n";
  xml += "<i>20000</j></r>";
  LoggingParser parser;
  parser.removeCompleted = true;
  EXPECT_THROW(Threaded(parser).parseMemory(xml.data(), xml.size()), Xml_ParseException);
  ASSERT_EQ(1 + 3 * 20000 + 1u, parser.log.size());
  EXPECT_EQ("end i", parser.log[parser.log.size() - 2]);
  EXPECT_EQ("start i", parser.log.back());
}

TEST_P(XmlParser, AFailingNotificationStopsAParserThatReadsAhead) {
  // Many times the parser's read-ahead: its thread must stop instead of filling memory or
  // waiting for ever on a reader that has gone.
  std::string xml = "<r>";
  for (int i = 0; i < 200000; ++i)
    xml += "<i>" + std::to_string(i) + "</i><stop/>";
  xml += "</r>";
  LoggingParser parser;
  parser.removeCompleted = true;
  parser.throwAtEndOf = "stop";
  EXPECT_THROW(Threaded(parser).parseMemory(xml.data(), xml.size()), std::runtime_error);
  EXPECT_EQ(Log({"start r", "start i", "text [0]", "end i", "start stop", "end stop"}), parser.log);
}

TEST_P(XmlParser, AStartTagWithTooManyAttributesIsRefusedWhereItBegins) {
  // Far enough in that the position is counted over many blocks and long runs of lines.
  std::string xml = "<r>\n";
  for (int i = 0; i < 10000; ++i)
    xml += "<i n=\"" + std::to_string(i) + "\">x</i>\n";
  xml += "  <many";
  for (int i = 0; i < 1001; ++i)
    xml += " a" + std::to_string(i) + "='v'";
  xml += "/></r>";
  for (size_t blockSize : {size_t(7), size_t(4096), Xml_NotifyingParser::kChunkSize}) {
    LoggingParser parser;
    parser.removeCompleted = true;
    try {
      Threaded(parser).parseMemory(xml.data(), xml.size(), blockSize);
      ADD_FAILURE() << "accepted, blocks of " << blockSize;
    } catch (const Xml_ParseException &error) {
      EXPECT_STREQ("Element with more than 1000 attributes at line 10002, column 3", error.what())
          << "blocks of " << blockSize;
    }
    // Only "start r" and the items' start, text and end lines are logged; <many> is never reported
    // as started.
    EXPECT_EQ(1 + 3 * 10000u, parser.log.size()) << "blocks of " << blockSize;
  }
}

TEST_P(XmlParser, APipeReadInSmallPiecesGivesWhatTheWholeDocumentGives) {
  // Reads from a pipe end wherever the writer paused, so texts and tags are cut anywhere.
  std::string xml = "<r>";
  for (int i = 0; i < 3000; ++i)
    xml += "<i n='" + std::to_string(i) + "'>text number " + std::to_string(i) + "</i>\n";
  xml += "</r>";
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  // Writes seven bytes at a time and pauses briefly every 700 bytes. Closing the write end gives
  // the parser its end of file.
  std::thread writer([&xml, fds] {
    for (size_t offset = 0; offset < xml.size(); offset += 7) {
      const size_t count = std::min<size_t>(7, xml.size() - offset);
      if (write(fds[1], xml.data() + offset, count) != static_cast<ssize_t>(count))
        break;
      if (offset % 700 == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    close(fds[1]);
  });
  LoggingParser parser;
  parser.removeCompleted = true;
  // The pipe's read end is opened by name through /dev/fd, as a file.
  Threaded(parser).parse(("/dev/fd/" + std::to_string(fds[0])).c_str());
  writer.join();
  close(fds[0]);
  // The in-memory parse keeps its nodes while this one removes them; removal does not change the
  // log, so the two must match.
  EXPECT_EQ(Parse(xml), parser.log);
}

// Runs every test once per threading mode. The suffixes OneThread and TwoThreads name the two
// runs.
INSTANTIATE_TEST_SUITE_P(Threading, XmlParser,
                         ::testing::Values(Xml_NotifyingParser::Threading::SameThread,
                                           Xml_NotifyingParser::Threading::SeparateThread),
                         [](const ::testing::TestParamInfo<Xml_NotifyingParser::Threading> &info) {
                           return info.param == Xml_NotifyingParser::Threading::SameThread
                                      ? std::string("OneThread")
                                      : std::string("TwoThreads");
                         });

} // namespace
