#include <gtest/gtest.h>

#include <string>

#include "HeaderProbe.h"

namespace {

const std::string kClosing = "\n" + std::string(80, '-') + "\n\n";
const std::string kHeading =
    "\n------------------------------------Footnotes-----------------------------------\n";

TEST(Footer, ExplainsOnlyReferencedFootnotesInTheFootersOrder) {
  ProbeRun run(R"(<olReport>
    <olSum><olFootnote number="2"/><olFootnote number="5"/><olFootnote number="2"/></olSum>
    <olFoot>
      <olFootnoteExplanation number="1" text="Never referenced."/>
      <olFootnoteExplanation number="5" text="Clock skew is estimated."/>
      <olNotes><olFootnoteExplanation number="2" text="Paths through RAM are excluded."/></olNotes>
      <olTimestamp>Fri Mar  6 09:12:00 2026</olTimestamp>
    </olFoot></olReport>)");
  EXPECT_EQ("{2} {5} {2} " + kHeading +
                "5)  Clock skew is estimated.\n"
                "2)  Paths through RAM are excluded.\n"
                "\nAnalysis completed Fri Mar  6 09:12:00 2026" +
                kClosing,
            run.Text());
  EXPECT_TRUE(run.probe.footnotes().empty());
}

TEST(Footer, WithoutReferencesOnlyTheClosingIsWritten) {
  // olTimeStamp with a capital S is not the time stamp.
  ProbeRun run("<olReport><olFoot><olFootnoteExplanation number='3' text='x'/>"
               "<olTimeStamp>Sat</olTimeStamp></olFoot></olReport>");
  EXPECT_EQ(kClosing, run.Text());
}

TEST(Footer, MarksNeedANonZeroNumber) {
  struct Case {
    const char *mark, *text;
    std::vector<int> recorded;
  } cases[] = {
      {"<olFootnote number='0'/>", "", {}},         {"<olFootnote/>", "", {}},
      {"<olFootnote number=''/>", "", {}},          {"<olFootnote number='abc'/>", "", {}},
      {"<olFootnote number=' 7'/>", "{7} ", {7}},   {"<olFootnote number='1.5'/>", "{1} ", {1}},
      {"<olFootnote number='-4'/>", "{-4} ", {-4}},
  };
  for (const Case &c : cases) {
    ProbeRun run(std::string("<olReport><olSum>") + c.mark + "</olSum></olReport>");
    EXPECT_EQ(c.text, run.Text()) << c.mark;
    EXPECT_EQ(c.recorded, run.probe.footnotes()) << c.mark;
  }
}

TEST(Footer, EachFooterEmptiesTheReferencesAndTheHeadingIsWrittenOnce) {
  ProbeRun run(R"(<olReport>
    <olSum><olFootnote number="1"/></olSum>
    <olFoot><olFootnoteExplanation number="1" text="First."/></olFoot>
    <olSum><olFootnote number="3"/></olSum>
    <olFoot><olFootnoteExplanation number="1" text="First."/>
      <olFootnoteExplanation number="3"/></olFoot>
  </olReport>)");
  EXPECT_EQ("{1} " + kHeading + "1)  First.\n" + kClosing + "{3} 3)  \n" + kClosing, run.Text());
}

} // namespace
