#include <gtest/gtest.h>

#include <string>

#include "HeaderProbe.h"

namespace {

// A physical design's header, which turns links on, and the text it writes.
const std::string kPhysicalHead = "<olHead><olDesign>top.ncd</olDesign></olHead>";

std::string TextAfterHeader(const ProbeRun &run) {
  const std::string text = run.Text();
  const std::string rule = std::string(80, '-') + "\n\n";
  return text.substr(text.rfind(rule) + rule.size());
}

// A name list dispatched by the section standing in for the statistics.
std::string NameList(const std::string &list) { return Report("<olSum>" + list + "</olSum>"); }

std::string Names(const char *item, const std::vector<std::string> &names) {
  std::string xml;
  for (const std::string &name : names)
    xml += std::string("<") + item + ">" + name + "</" + item + ">";
  return xml;
}

TEST(Messages, WarningsAndInformationAreIndexedDebugNotesAreNot) {
  ProbeRun run(Report("<olWarn>WARNING:Route:12 - Net s_q is unrouted.</olWarn>"
                      "<olInfo>INFO:Timing:8 - Estimated delays are used.</olInfo>"
                      "<olDebug>DEBUG: 4 passes.</olDebug>"
                      "<olWarn/><olWarn><olSig>s_q</olSig>text after a child</olWarn>"));
  EXPECT_EQ("WARNING:Route:12 - Net s_q is unrouted.\n"
            "INFO:Timing:8 - Estimated delays are used.\n"
            "DEBUG: 4 passes.\n",
            run.Text());
  const std::vector<SinkCall> index = run.sink.Calls(SinkCall::MessageIndex);
  ASSERT_EQ(2u, index.size());
  EXPECT_EQ("WARNING:Route:12 - Net s_q is unrouted.", index[0].text);
  EXPECT_EQ(1, index[0].number);
  EXPECT_EQ("INFO:Timing:8 - Estimated delays are used.", index[1].text);
  EXPECT_EQ(7, index[1].number);
}

TEST(Messages, WrapToEightyColumnsWithIndentedContinuations) {
  const auto s = [](size_t n, char c) { return std::string(n, c); };
  struct Case {
    std::string message, expected;
  } cases[] = {
      {s(39, 'a') + " " + s(40, 'b'), s(39, 'a') + " " + s(40, 'b') + "\n"},
      {s(70, 'x') + " " + s(5, 'y') + " " + s(4, 'z'),
       s(70, 'x') + " " + s(5, 'y') + "\n   zzzz\n"},
      {s(200, 'w'), s(79, 'w') + "\n   " + s(76, 'w') + "\n   " + s(45, 'w') + "\n"},
      // A blank in the first column is no place to break.
      {" " + s(85, 'q'), " " + s(78, 'q') + "\n   " + s(7, 'q') + "\n"},
      {s(60, 'A') + " " + s(30, 'B') + " " + s(50, 'C') + " " + s(40, 'D'),
       s(60, 'A') + "\n   " + s(30, 'B') + "\n   " + s(50, 'C') + "\n   " + s(40, 'D') + "\n"},
      {"1 clock net on non-dedicated resources were found.",
       "\n1 clock net on non-dedicated resources were found.\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.expected, ProbeRun(Report("<olDebug>" + c.message + "</olDebug>")).Text())
        << c.message;
}

TEST(NonDedicatedClocks, NetsAreSetInColumnsOfTheLongestNamePlusTwo) {
  const std::string heading = "\n   The following clock nets use non-dedicated resources:\n      ";
  const std::string a(35, 'a'), b(35, 'b'), wide(3000, 'n');
  struct Case {
    std::vector<std::string> nets;
    std::string expected;
  } cases[] = {
      {{"clk_pixel", "clk_a", "clk_b", "clk_c", "clk_d", "clk_e", "clk_f"},
       "clk_pixel  clk_a      clk_b      clk_c      clk_d      clk_e      \n      clk_f      \n"},
      // Width 37: two columns end exactly in column 80.
      {{a, b, a}, a + "  " + b + "  \n      " + a + "  \n"},
      // A column wider than the page is preceded by a line of blanks only.
      {{wide}, "\n      " + wide + "  \n"},
      {{""}, "  \n"},
      {{}, "\n"},
  };
  for (const Case &c : cases) {
    const std::string nets = "<olNonDedClks>" + Names("olNonDedClk", c.nets) + "</olNonDedClks>";
    EXPECT_EQ(heading + c.expected, ProbeRun(Report(nets)).Text());
    ProbeRun linked(Report(kPhysicalHead + nets));
    EXPECT_EQ(heading + c.expected, TextAfterHeader(linked));
    const std::vector<SinkCall> links = linked.sink.Calls(SinkCall::Link);
    ASSERT_EQ(c.nets.size() + 1, links.size());
    EXPECT_TRUE(c.nets.empty() || (links[1].target == "net" && links[1].object == c.nets[0]));
  }
  // The warning is a section of its own: written once, before the list.
  EXPECT_EQ("\n1 net on non-dedicated resources were found.\n" + heading + "\n",
            ProbeRun(Report("<olNonDedClks><olWarn>1 net on non-dedicated resources were found."
                            "</olWarn></olNonDedClks>"))
                .Text());
}

TEST(NameLists, ColumnsStopShortOf131) {
  std::vector<std::string> ten;
  for (char digit = '0'; digit <= '9'; ++digit)
    ten.push_back(std::string("data_bus_r0") + digit);
  std::string nine;
  for (size_t i = 0; i < 9; ++i)
    nine += ten[i] + "  ";
  const std::string w38a(38, 'a'), w38b(38, 'b'), w38c(38, 'c'), w38d(38, 'd');
  const std::string long128(128, 'l'), long129(129, 'm');
  struct Case {
    std::string list, expected;
  } cases[] = {
      // Width 14: nine columns a line, the last name alone without trailing blanks.
      {"<olSigList>" + Names("olSigName", ten) + "</olSigList>",
       "Signals:\n " + nine + "\n " + ten[9] + "\n"},
      // Width 40: three columns; a name that ends a line keeps its blanks.
      {"<olBELList>" + Names("olBELName", {w38a, w38b, w38c, w38d}) + "</olBELList>",
       "BELs:\n " + w38a + "  " + w38b + "  " + w38c + "  \n " + w38d + "\n"},
      // Width 130 still makes columns, one a line; width 131 is one name a line.
      {"<olPinList>" + Names("olPinName", {long128, "p"}) + "</olPinList>",
       "Pins:\n " + long128 + "\n p\n\n"},
      {"<olMacList>" + Names("olMacName", {"m1", long129}) + "</olMacList>",
       "Macros:\n m1\n " + long129 + "\n\n"},
      {"<olBlockList></olBlockList>", "Blocks:\n\n"},
      // An empty name still takes its column.
      {"<olCompList><olCompName/><olGroup><olCompName>deep</olCompName></olGroup></olCompList>",
       "Comps:\n " + std::string(6, ' ') + "deep  \n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.expected, ProbeRun(NameList(c.list)).Text()) << c.list;
}

TEST(NameLists, NamesLongerThanThePageKeepTheirEndAndLinkTheWholeObject) {
  const std::string huge = std::string(4000, 'h') + std::string(131, 't');
  ProbeRun run(Report(kPhysicalHead +
                      "<olSum><olCompList><olCompName>u1</olCompName>"
                      "<olCompName>" +
                      huge + "</olCompName></olCompList></olSum>"));
  EXPECT_EQ("Comps:\n u1\n " + std::string(131, 't') + "\n\n", TextAfterHeader(run));
  const std::vector<SinkCall> links = run.sink.Calls(SinkCall::Link);
  ASSERT_EQ(3u, links.size());
  EXPECT_EQ("comp", links[2].target);
  EXPECT_EQ(std::string(131, 't'), links[2].text);
  EXPECT_EQ(huge, links[2].object);
}

TEST(NameLists, LinkTargetsByListAndNoneForMacrosAndPins) {
  struct Case {
    const char *list, *item, *target;
  } cases[] = {{"olBELList", "olBELName", "bel"},    {"olBlockList", "olBlockName", "block"},
               {"olCompList", "olCompName", "comp"}, {"olMacList", "olMacName", nullptr},
               {"olPinList", "olPinName", nullptr},  {"olSigList", "olSigName", "net"}};
  for (const Case &c : cases) {
    const std::string list =
        std::string("<") + c.list + ">" + Names(c.item, {"n1", "n2"}) + "</" + c.list + ">";
    ProbeRun linked(Report(kPhysicalHead + "<olSum>" + list + "</olSum>"));
    const std::vector<SinkCall> links = linked.sink.Calls(SinkCall::Link);
    ASSERT_EQ(c.target ? 3u : 1u, links.size()) << c.list;
    if (c.target) {
      EXPECT_EQ(c.target, links[1].target);
      EXPECT_EQ("n2", links[2].object);
    }
    ProbeRun plain(NameList(list));
    EXPECT_EQ(plain.Text(), TextAfterHeader(linked)) << c.list;
    EXPECT_TRUE(plain.sink.Calls(SinkCall::Link).empty()) << c.list;
  }
}

} // namespace
