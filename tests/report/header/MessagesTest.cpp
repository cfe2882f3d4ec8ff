/*
 * Formats messages, the list of clock nets on non-dedicated resources and the name lists found in
 * sections, and checks the text, the message index entries and the links. Messages wrap at 80
 * columns with three-blank continuations. Both kinds of list set their names in columns as wide as
 * the longest name plus two, after a fixed indent.
 */
#include <gtest/gtest.h>

#include "HeaderTestSupport.h"

namespace {

// Joins one item element per name, with nothing between them.
std::string Names(const std::string &item, const Strings &names) {
  std::string xml;
  for (const std::string &name : names)
    xml += "<" + item + ">" + name + "</" + item + ">";
  return xml;
}

TEST(Messages, WarningsAndInformationAreIndexedDebugNotesAreNot) {
  ProbeRun run(Report("<olWarn>WARNING:Route:12 - Net s_q is unrouted.</olWarn>"
                      "<olInfo>INFO:Timing:8 - Estimated delays are used.</olInfo>"
                      "<olDebug>DEBUG: 4 passes.</olDebug><olWarn/>"));
  EXPECT_EQ("WARNING:Route:12 - Net s_q is unrouted.\n"
            "INFO:Timing:8 - Estimated delays are used.\nDEBUG: 4 passes.\n",
            run.Text());
  // Only the warning and the information are indexed, with numbers 1 and 7 and flag 0; the debug
  // note is not indexed, and the empty warning writes no line.
  EXPECT_EQ((Strings{"WARNING:Route:12 - Net s_q is unrouted.|1|0",
                     "INFO:Timing:8 - Estimated delays are used.|7|0"}),
            Calls(run.sink, SinkCall::MessageIndex));
}

TEST(Messages, WrapToEightyColumnsWithIndentedContinuations) {
  const auto s = [](size_t n, char c) { return std::string(n, c); };
  // An 80-character message stays on one line. A message with no blank is cut into 79 characters
  // on the first line and 76 after the three blanks of each continuation, so 200 characters give
  // 79, 76 and 45.
  const std::pair<std::string, std::string> cases[] = {
      {s(39, 'a') + " " + s(40, 'b'), s(39, 'a') + " " + s(40, 'b') + "\n"},
      // 81 characters: the break is at the last blank that fits.
      {s(70, 'x') + " " + s(5, 'y') + " " + s(4, 'z'),
       s(70, 'x') + " " + s(5, 'y') + "\n   zzzz\n"},
      {s(200, 'w'), s(79, 'w') + "\n   " + s(76, 'w') + "\n   " + s(45, 'w') + "\n"},
      // A blank in the first column is no place to break.
      {" " + s(85, 'q'), " " + s(78, 'q') + "\n   " + s(7, 'q') + "\n"},
      // The last continuation holds exactly 77 characters.
      {s(60, 'A') + " " + s(30, 'B') + " " + s(50, 'C') + " " + s(26, 'D'),
       s(60, 'A') + "\n   " + s(30, 'B') + "\n   " + s(50, 'C') + " " + s(26, 'D') + "\n"},
  };
  for (const auto &[message, expected] : cases)
    EXPECT_EQ(expected, ProbeRun(Report("<olDebug>" + message + "</olDebug>")).Text()) << message;
}

TEST(NonDedicatedClocks, NetsAreSetInColumnsOfTheLongestNamePlusTwo) {
  // The names follow on lines indented six blanks.
  const std::string heading = "\n   The following clock nets use non-dedicated resources:\n      ";
  // Width 37: two columns end exactly in column 80.
  const std::string a(35, 'a');
  // Column width 35 + 2 = 37, so after the six-blank indent two columns reach column 80 and the
  // third name starts a new line.
  ProbeRun linked(Report("<olNonDedClks>" + Names("olNonDedClk", {a, "b", a}) + "</olNonDedClks>"),
                  true);
  // Each name, the last one too, is padded to the column width, so b carries 36 blanks.
  EXPECT_EQ(heading + a + "  b" + std::string(36, ' ') + "\n      " + a + "  \n", linked.Text());
  // The second link belongs to the second name, b, and points at the net.
  EXPECT_EQ("b|net|b", Calls(linked.sink, SinkCall::Link).at(1));
  // The notice is set apart by a blank line and written once, before the list.
  EXPECT_EQ("\n1 net on non-dedicated resources were found.\n" + heading + "\n",
            ProbeRun(Report("<olNonDedClks><olWarn>1 net on non-dedicated resources were found."
                            "</olWarn></olNonDedClks>"))
                .Text());
}

// The longest name, data_bus_r0N, gives 12 + 2 = 14; one leading blank plus nine columns is 127,
// and a tenth column would pass 130.
TEST(NameLists, ColumnsStopShortOf131) {
  // Width 14: nine columns a line; the last name, alone on its line, has no trailing blanks.
  Strings ten{"bus", "ack"};
  std::string nine = "bus" + std::string(11, ' ') + "ack" + std::string(11, ' ');
  // Adds data_bus_r02 to data_bus_r09; the first seven join the expected first line, and r09 is
  // left for the second.
  for (char digit = '2'; digit <= '9'; ++digit) {
    ten.push_back(std::string("data_bus_r0") + digit);
    nine += digit < '9' ? ten.back() + "  " : "";
  }
  EXPECT_EQ(
      "Signals:\n " + nine + "\n " + ten[9] + "\n",
      ProbeRun(Report("<olTIG><olSigList>" + Names("olSigName", ten) + "</olSigList></olTIG>"))
          .Text());
  // Width 130 still makes columns, but no name fits beside the first.
  const std::string l128(128, 'l');
  // Each column is 128 + 2 = 130 wide, so a second one cannot fit and p takes its own line.
  EXPECT_EQ("Pins:\n " + l128 + "\n p\n\n",
            ProbeRun(Report("<olTIG><olPinList>" + Names("olPinName", {l128, "p"}) +
                            "</olPinList></olTIG>"))
                .Text());
}

TEST(NameLists, NamesLongerThanThePageKeepTheirEndAndLinkTheWholeObject) {
  // 4131 characters, of which only the last 131 fit a page line.
  const std::string huge = std::string(4000, 'h') + std::string(131, 't');
  ProbeRun run(Report("<olTIG><olCompList><olCompName>u1</olCompName><olCompName>" + huge +
                      "</olCompName></olCompList></olTIG>"),
               true);
  EXPECT_EQ("Comps:\n u1\n " + std::string(131, 't') + "\n\n", run.Text());
  // The link text is the visible tail, but the link names the whole object; the first link is
  // u1's.
  EXPECT_EQ(std::string(131, 't') + "|comp|" + huge, Calls(run.sink, SinkCall::Link).at(1));
}

TEST(NameLists, TitlesAndLinkTargetsByListAndNoLinksForMacrosAndPins) {
  // List element, item element, title and link target; an empty target means the names get no
  // link.
  const std::string cases[][4] = {{"olBELList", "olBELName", "BELs", "bel"},
                                  {"olBlockList", "olBlockName", "Blocks", "block"},
                                  {"olCompList", "olCompName", "Comps", "comp"},
                                  {"olMacList", "olMacName", "Macros", ""},
                                  {"olPinList", "olPinName", "Pins", ""},
                                  {"olSigList", "olSigName", "Signals", "net"}};
  for (const auto &[list, item, title, target] : cases) {
    ProbeRun run(
        Report("<olTIG><" + list + ">" + Names(item, {"n1", "n2"}) + "</" + list + "></olTIG>"),
        true);
    // Column width 2 + 2 = 4 puts both names on one line, each padded.
    EXPECT_EQ(title + ":\n n1  n2  \n", run.Text());
    Strings links;
    for (const std::string name : {"n1", "n2"})
      if (!target.empty())
        links.push_back(name + "|" + target + "|" + name);
    EXPECT_EQ(links, Calls(run.sink, SinkCall::Link)) << list;
  }
}

} // namespace
