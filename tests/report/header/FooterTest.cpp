/*
 * Formats reports whose footnote marks sit in olTIG sections and checks what each footer writes:
 * the marks inline, then explanations for only the footnotes marked since the previous footer, the
 * analysis time and a closing rule.
 */
#include <gtest/gtest.h>

#include "HeaderTestSupport.h"

namespace {

// Marks numbered 0 or with no number vanish, while -4 is written; 2, marked twice, is explained
// once, and its explanation inside olNotes still counts.
TEST(Footer, ExplainsOnlyTheFootnotesMarkedSinceTheLastFooter) {
  // Explanations follow the footer's order under one heading; a mark needs a non-zero number.
  ProbeRun run(R"(<olReport>
    <olTIG><olFootnote number="2"/><olFootnote number="5"/><olFootnote number="2"/>
      <olFootnote number="0"/><olFootnote/><olFootnote number="-4"/></olTIG>
    <olFoot>
      <olFootnoteExplanation number="1" text="Never referenced."/>
      <olFootnoteExplanation number="0" text="Zero."/>
      <olFootnoteExplanation number="5" text="Clock skew is estimated."/>
      <olNotes><olFootnoteExplanation number="2" text="Paths through RAM are excluded."/></olNotes>
      <olTimestamp>Fri Mar  6 09:12:00 2026</olTimestamp>
    </olFoot>
    <olTIG><olFootnote number="3"/></olTIG>
    <olFoot><olFootnoteExplanation number="2" text="Paths through RAM are excluded."/>
      <olFootnoteExplanation number="3"/></olFoot>
  </olReport>)");
  // Newline, 80-dash rule and a blank line end each footer.
  const std::string closing = "\n" + std::string(80, '-') + "\n\n";
  // The second footer explains only 3, with no heading and no time, and its missing text leaves
  // "3)  " bare.
  EXPECT_EQ("{2} {5} {2} {-4} "
            "\n------------------------------------Footnotes-----------------------------------\n"
            "5)  Clock skew is estimated.\n2)  Paths through RAM are excluded.\n"
            "\nAnalysis completed Fri Mar  6 09:12:00 2026" +
                closing + "{3} 3)  \n" + closing,
            run.Text());
}

} // namespace
