#include <gtest/gtest.h>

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
                "5)  Clock skew is estimated.\n2)  Paths through RAM are excluded.\n"
                "\nAnalysis completed Fri Mar  6 09:12:00 2026" +
                kClosing,
            run.Text());
}

TEST(Footer, MarksNeedANonZeroNumberAndEachFooterStartsAfresh) {
  // The second footer explains only what was marked after the first, without a second heading.
  ProbeRun run(R"(<olReport>
    <olSum><olFootnote number="0"/><olFootnote/><olFootnote number="1"/><olFootnote number="-4"/>
    </olSum>
    <olFoot><olFootnoteExplanation number="0" text="Zero."/>
      <olFootnoteExplanation number="1" text="First."/></olFoot>
    <olSum><olFootnote number="3"/></olSum>
    <olFoot><olFootnoteExplanation number="1" text="First."/>
      <olFootnoteExplanation number="3"/></olFoot>
  </olReport>)");
  EXPECT_EQ("{1} {-4} " + kHeading + "1)  First.\n" + kClosing + "{3} 3)  \n" + kClosing,
            run.Text());
}

} // namespace
