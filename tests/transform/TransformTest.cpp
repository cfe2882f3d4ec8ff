/*
 * Tests the streaming transform. Each section is formatted when its element ends, and once earlier
 * if it starts with its own text. After that its nodes are gone, so the document in memory holds
 * only the section being read and its ancestors. ProbeTransform overrides FormatSection to record
 * each section's children and the document's size before passing it on to the base. Parse errors,
 * a missing file, and exceptions from handlers or sinks each give one message with the file name,
 * and the run returns false. Each Format starts from the initial state, and the hide options are
 * read once, when the formatter is built.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Qv_FormatXmlReport.h"
#include "Qv_TransformXml.h"
#include "RecordingSink.h"

namespace {

const Qv_FormatOptions &DefaultOptions() {
  static const Qv_FormatOptions options;
  return options;
}

// Records each section as it is formatted: its name, its text and the names of its children,
// and how many nodes the whole document holds at that moment. Listings are left to their
// sections' ends, so that every section is seen whole.
class ProbeTransform : public Qv_TransformXml {
public:
  // The formatter reads the shared default options, and the call below sets listing mode before
  // any Format call.
  explicit ProbeTransform(Qv_DisplayXml *sink)
      : Qv_TransformXml("probe.xml", sink, &DefaultOptions()) {
    SetFormatListingsEarly(false);
  }

  std::vector<std::string> sections;
  size_t largestDocument = 0;

protected:
  // The entry is the name, "(", each element child's name and a space, any text child quoted, then
  // ")". For example "olPathRpt(olConstPath olConstPath )".
  void FormatSection(Xml_Node &element) override {
    std::string entry = element.getNodeName().str() + "(";
    for (Xml_Node child = element.getFirstChild(); !child.isNull(); child = child.getNextSibling())
      entry += child.isText() ? "'" + child.value() + "'" : child.getNodeName().str() + " ";
    sections.push_back(entry + ")");
    // The document is measured before the base class formats the section.
    largestDocument = std::max(largestDocument, CountNodes());
    Qv_TransformXml::FormatSection(element);
  }

private:
  size_t CountNodes() const {
    Xml_Node root = getDocument().getDocumentElement();
    // Counts elements only, not text. The root is added to its descendants: olReport over
    // olBody/olPathRpt/olConstPath/olSlack counts 4 + 1 = 5.
    return root.isNull() ? 0 : root.getElementsByTagName("*").getLength() + 1;
  }
};

using Sections = std::vector<std::string>;

Sections FormatSections(const std::string &xml) {
  RecordingSink sink;
  ProbeTransform transform(&sink);
  EXPECT_TRUE(transform.FormatMemory(xml.data(), xml.size(), "probe.xml"));
  return transform.sections;
}

// The sections a failing report formatted with a formatter of that type, and the one message it
// issued.
template <class Transform>
std::pair<Sections, Qv_Message> FailingRun(const std::string &xml, const char *name) {
  RecordingSink sink;
  RecordingMessages messages;
  Transform transform(&sink);
  transform.SetMessageHandler(&messages);
  // The run must fail and issue exactly one message. If none was issued, an empty message is
  // returned so indexing stays within the vector.
  EXPECT_FALSE(transform.FormatMemory(xml.data(), xml.size(), name));
  EXPECT_EQ(1u, messages.messages.size());
  return {transform.sections, messages.messages.empty() ? Qv_Message() : messages.messages[0]};
}

TEST(Transform, SectionsAreFormattedInTheOrderTheyEnd) {
  // The olConstPath directly under olBody is not a section, so it is not recorded.
  EXPECT_EQ(Sections({"olHead(olDevInfo )", "olPathRpt(olConstPath olConstPath )", "olFoot()"}),
            FormatSections("<olReport><olHead><olDevInfo/></olHead><olBody>"
                           "<olPathRpt><olConstPath/><olConstPath/></olPathRpt>"
                           "<olConstPath/></olBody><olFoot/></olReport>"));
}

TEST(Transform, ATextNodeFormatsItsSectionOnceForTheTextAndOnceAtTheEnd) {
  // The first entry comes from the section's own text. At the end the text is gone, leaving
  // "olWarn()".
  EXPECT_EQ(Sections({"olWarn('careful')", "olWarn()"}),
            FormatSections("<olReport><olWarn>careful</olWarn></olReport>"));
}

TEST(Transform, OnlyASectionsOwnTextFormatsItBeforeItsEnd) {
  // Text between a section's children is not the section's text: it must not write the
  // section again (each piece would repeat everything read so far). The leading text is the
  // section's own and still formats it; every text is dropped all the same.
  EXPECT_EQ(Sections({"olPathRpt('lead')", "olPathRpt(olConstPath olConstPath )"}),
            FormatSections("<olReport><olPathRpt>lead<olConstPath/>between<olConstPath/>"
                           "trailing</olPathRpt></olReport>"));
  // Text and CDATA between children never format the section early, and none of them appears at
  // the end.
  EXPECT_EQ(Sections({"olPathRpt(olConstPath olConstPath )"}),
            FormatSections("<olReport><olPathRpt><olConstPath/>a<olConstPath/>b<![CDATA[c]]>"
                           "</olPathRpt></olReport>"));
}

TEST(Transform, NestedSectionsAreFormattedAndRemovedBeforeTheirParent) {
  // The inner olWarn is formatted and removed first, so olStats no longer lists it when olSum
  // ends. The whitespace text is not listed either.
  EXPECT_EQ(Sections({"olWarn('inner')", "olWarn()", "olSum(olStats )"}),
            FormatSections("<olReport><olSum><olStats>\n  <olWarn>inner</olWarn>\n"
                           "</olStats></olSum></olReport>"));
}

TEST(Transform, WhiteSpaceCommentsAndInstructionsDoNotFormatAgain) {
  // Whitespace, comments and processing instructions neither format the section nor appear among
  // its children.
  EXPECT_EQ(Sections({"olHead(olDevInfo olRptInfo )"}),
            FormatSections("<olReport>\n <olHead>\n  <olDevInfo/>\n  <!-- note -->\n  "
                           "<?tool x?>\n  <olRptInfo/>\n </olHead>\n</olReport>"));
}

TEST(Transform, SectionNamesAreCaseSensitive) {
  // olwarn and OLHEAD match no section name, so nothing is formatted.
  EXPECT_EQ(Sections({}), FormatSections("<olReport><olwarn>x</olwarn><OLHEAD/></olReport>"));
}

TEST(Transform, TheDocumentHoldsOnlyTheSectionBeingReadAndItsAncestors) {
  std::string sections;
  for (int i = 0; i < 500; ++i)
    sections += "<olPathRpt><olConstPath><olSlack>1</olSlack></olConstPath></olPathRpt>"
                "<olStray><olDeep/></olStray>";
  const std::string xml = "<olReport><olBody>" + sections + "</olBody></olReport>";
  RecordingSink sink;
  ProbeTransform transform(&sink);
  ASSERT_TRUE(transform.FormatMemory(xml.data(), xml.size(), "probe.xml"));
  // olStray is not a section, and its subtrees do not add to the largest document seen below.
  EXPECT_EQ(500u, transform.sections.size());
  // olReport, olBody, olPathRpt, olConstPath, olSlack.
  EXPECT_EQ(5u, transform.largestDocument);
}

TEST(Transform, FailuresAreIssuedWithTheFileNameAndKeepWhatWasFormatted) {
  const auto [sections, message] =
      FailingRun<ProbeTransform>("<olReport><olFoot/><olHead>", "broken.xml");
  EXPECT_EQ(Sections({"olFoot()"}), sections);
  EXPECT_EQ("Quorvanelometer", message.application.str());
  EXPECT_EQ("../s/TransformXml", message.sourceFile.str());
  EXPECT_EQ(816, message.line);
  EXPECT_EQ("$Revision: 1.6 $", message.revision.str());
  EXPECT_EQ(0u, message.text.str().find("Xml Parser Exception code "));
  EXPECT_NE(std::string::npos, message.text.str().find(" parsing file broken.xml"));
}

TEST(Transform, AMissingFileIsAnXmlException) {
  RecordingSink sink;
  RecordingMessages messages;
  Qv_FormatOptions options;
  Qv_TransformXml transform("/nonexistent/dir/report.xml", &sink, &options);
  transform.SetMessageHandler(&messages);
  // The file cannot be opened, so the sink gets nothing and the message carries the system error
  // text and the path.
  EXPECT_FALSE(transform.Format());
  EXPECT_TRUE(sink.calls.empty());
  ASSERT_EQ(1u, messages.messages.size());
  EXPECT_EQ(823, messages.messages[0].line);
  EXPECT_EQ("Xml Exception code 2 : No such file or directory parsing file "
            "/nonexistent/dir/report.xml",
            messages.messages[0].text.str());
}

TEST(Transform, ExceptionsFromHandlersOrSinksAreReportedAsUnknownErrors) {
  struct FailingTransform : ProbeTransform {
    using ProbeTransform::ProbeTransform;
    void FormatSection(Xml_Node &element) override {
      // The section is recorded before the throw, so olFoot appears. The second olHead, which
      // comes after it, is never formatted.
      ProbeTransform::FormatSection(element);
      if (element.hasName("olFoot"))
        throw std::bad_alloc();
    }
  };
  const auto [sections, message] =
      FailingRun<FailingTransform>("<olReport><olHead/><olFoot/><olHead/></olReport>", "x.xml");
  EXPECT_EQ(Sections({"olHead()", "olFoot()"}), sections);
  EXPECT_EQ(828, message.line);
  EXPECT_EQ("Unkown error parsing file x.xml", message.text.str());
}

TEST(Transform, EveryFormatStartsFromTheInitialStateEvenAfterASinkThrew) {
  // Stops the first formatting at its 400th call, as a sink whose output failed would.
  struct ThrowingOnce : RecordingSink {
    bool armed = true;
    void AddText(const StringBase &text) override {
      // Throws at most once, when 400 calls have been recorded. The same object is then reused for
      // the later runs.
      if (armed && calls.size() == 400) {
        armed = false;
        throw std::runtime_error("output failed");
      }
      RecordingSink::AddText(text);
    }
  };
  const std::string demo = std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml";
  RecordingSink once;
  Qv_FormatOptions options;
  // A reference run with its own formatter, whose calls the runs after the failure must reproduce.
  ASSERT_TRUE(Qv_FormatXmlReport(demo.c_str(), &once, options).Format());
  ThrowingOnce sink;
  RecordingMessages messages;
  Qv_FormatXmlReport report(demo.c_str(), &sink, options);
  report.SetMessageHandler(&messages);
  EXPECT_FALSE(report.Format());
  // The demo's once-only headings (environment variables, timegroups, data sheet, footnotes)
  // come back in every later run, call for call.
  for (int run = 0; run < 2; ++run) {
    sink.calls.clear();
    ASSERT_TRUE(report.Format());
    ASSERT_EQ(once.calls.size(), sink.calls.size());
    EXPECT_EQ(once.Text(), sink.Text());
  }
}

TEST(Transform, HideOptionsAreReadOnceAtConstruction) {
  struct CountingOptions : Qv_FormatOptions {
    // mutable because the option getters are const. Each getter counts its calls.
    mutable int physical = 0, location = 0;
    bool IsHidePhysicalResources() const override { return ++physical, true; }
    bool IsHideLocationColumn() const override { return ++location, true; }
  } options;
  RecordingSink sink;
  Qv_TransformXml transform("x.xml", &sink, &options);
  const std::string xml = "<olReport/>";
  transform.FormatMemory(xml.data(), xml.size(), "x.xml");
  EXPECT_EQ(1, options.physical);
  EXPECT_EQ(1, options.location);
}

} // namespace
