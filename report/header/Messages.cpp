// Messages and name lists: free-text warnings, information and debug notes wrapped to the
// 80-column page, and lists of design object names set in columns.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Qv_TransformXml.h"
#include "ReportText.h"

namespace {

// Messages fill the 80-column page; continuation lines lose three columns to their indent.
constexpr size_t kPageWidth = 80;
constexpr size_t kContinuationWidth = 77;
constexpr char kContinuationIndent[] = "   ";

// Clock nets are listed after a six-blank indent on the same 80-column page.
constexpr size_t kClockNetIndent = 6;
constexpr char kClockNetLineStart[] = "      ";

// Name lists are set for a 131-column print page: no column may reach it, and a name too long
// for any column is shown by its last 131 characters, where names differ most.
constexpr size_t kNameListWidth = 131;

StringBase Blanks(size_t count) { return StringBase(' ', count, StringBase::npos); }

// One line of a wrapped message: where it ends in the text, and where the next line begins.
struct LineBreak {
  size_t end;
  size_t next;
};

// Breaks the text from `start` to fit `width` columns; there must be more than `width`
// characters left. The break goes at the last blank after the line's first character, which is
// dropped; a word longer than the line is cut one column short of it, losing nothing.
LineBreak BreakLine(const std::string &text, size_t start, size_t width) {
  // Only the window is searched, so a long run without blanks costs no more than its length.
  const size_t blank = std::string_view(text).substr(start, width).rfind(' ');
  if (blank != std::string_view::npos && blank >= 1)
    return {start + blank, start + blank + 1};
  const size_t end = start + Utf8PrefixLength(text.c_str() + start, width - 1);
  return {end, end};
}

StringBase MessageLine(const char *indent, const std::string &text, size_t begin, size_t end) {
  StringBase line(indent);
  line += StringBase(text.data() + begin, end - begin);
  line += "\n";
  return line;
}

// The text of an element, empty when it has none.
StringBase TextOf(const Xml_Node &node) {
  StringBase text;
  GetNodeText(node, text);
  return text;
}

std::vector<StringBase> TextsOf(const Xml_NodeList &nodes) {
  std::vector<StringBase> texts;
  texts.reserve(nodes.getLength());
  for (const Xml_Node &node : nodes)
    texts.push_back(TextOf(node));
  return texts;
}

} // namespace

void Qv_TransformXml::olWarn(Xml_Node &element) { AddMessage(element, Port_MsgMan::Warning, true); }

void Qv_TransformXml::olInfo(Xml_Node &element) { AddMessage(element, Port_MsgMan::Info, true); }

// Debug notes are written but never indexed.
void Qv_TransformXml::olDebug(Xml_Node &element) { AddMessage(element, Port_MsgMan::Text, false); }

void Qv_TransformXml::AddMessage(const Xml_Node &element, Port_MsgMan::MsgType type, bool indexed) {
  // Dispatched again without its text when the element itself completes: write nothing then.
  StringBase text;
  if (!GetNodeText(element, text))
    return;
  if (indexed)
    AddMessageIndex(text, type);
  AddMessageText(text);
}

void Qv_TransformXml::AddMessageText(const StringBase &message) {
  // The notice about non-dedicated clock resources introduces a list; set it apart.
  if (message.GetIndexOfString("non-dedicated resources were found", StringBase::kExact) !=
      StringBase::npos)
    AddText("\n");
  if (message.IsEmpty())
    return;

  const std::string &text = message.str();
  if (text.size() <= kPageWidth) {
    AddText(MessageLine("", text, 0, text.size()));
    return;
  }
  const LineBreak first = BreakLine(text, 0, kPageWidth);
  AddText(MessageLine("", text, 0, first.end));
  size_t rest = first.next;
  while (text.size() - rest > kContinuationWidth) {
    const LineBreak next = BreakLine(text, rest, kContinuationWidth);
    AddText(MessageLine(kContinuationIndent, text, rest, next.end));
    rest = next.next;
  }
  if (rest < text.size())
    AddText(MessageLine(kContinuationIndent, text, rest, text.size()));
}

void Qv_TransformXml::AddObjectName(const StringBase &target, const StringBase &text,
                                    const StringBase &object) {
  if (m_linksEnabled)
    AddLinkOrText(target, text, object);
  else
    AddText(text);
}

void Qv_TransformXml::olNonDedClks(Xml_Node &element) {
  // The messages are sections of their own and have normally been written already; these
  // dispatches only matter for a document whose messages are still in place.
  Xml_Node message;
  if (FindChild(element, "olWarn", message))
    Dispatch(message);
  if (FindChild(element, "olInfo", message))
    Dispatch(message);

  AddText("\n   The following clock nets use non-dedicated resources:\n");

  const std::vector<StringBase> nets = TextsOf(element.getElementsByTagName("olNonDedClk"));
  size_t width = 0;
  for (const StringBase &net : nets)
    width = std::max(width, net.Length());
  width += 2;

  //       clk_a     clk_b     clk_c
  AddText(kClockNetLineStart);
  size_t position = kClockNetIndent;
  for (const StringBase &net : nets) {
    if (position + width > kPageWidth) {
      AddText(StringBase("\n") + kClockNetLineStart);
      position = kClockNetIndent;
    }
    // The column is at least two wider than any name, so nothing is ever cut.
    AddObjectName("net", net, net);
    AddText(Blanks(width - net.Length()));
    position += width;
  }
  AddText("\n");
}

void Qv_TransformXml::AddNameList(Xml_Node &element, const char *title, const char *itemName,
                                  const StringBase &target) {
  AddText(title);
  AddText(":\n");

  const std::vector<StringBase> names = TextsOf(element.getElementsByTagName(itemName));
  size_t width = 0;
  for (const StringBase &name : names) {
    width = std::max(width, name.Length() + 2);
    if (width >= kNameListWidth)
      break;
  }

  //  sig_a     sig_b     sig_c
  bool lineStart = true;
  size_t used = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const StringBase &name = names[i];
    if (width >= kNameListWidth) {
      // No room for columns: one name a line. A cut name still links to the whole object.
      AddText(" ");
      AddObjectName(target, report::LastChars(name, kNameListWidth), name);
      AddText("\n");
      continue;
    }
    // Below the page width the column width is the widest name plus two, so padding is never
    // negative.
    if (lineStart) {
      lineStart = false;
      AddText(" ");
      AddObjectName(target, name, name);
      // A name alone on its line gets no trailing blanks.
      if (i + 1 < names.size() && names[i + 1].Length() + used + width < kNameListWidth)
        AddText(Blanks(width - name.Length()));
    } else {
      AddObjectName(target, name, name);
      AddText(Blanks(width - name.Length()));
    }
    used += width;
    if (used + width >= kNameListWidth) {
      AddText("\n");
      lineStart = true;
      used = 0;
    }
  }
  AddText("\n");
}

void Qv_TransformXml::olBELList(Xml_Node &element) {
  AddNameList(element, "BELs", "olBELName", "bel");
}

void Qv_TransformXml::olBlockList(Xml_Node &element) {
  AddNameList(element, "Blocks", "olBlockName", "block");
}

void Qv_TransformXml::olCompList(Xml_Node &element) {
  AddNameList(element, "Comps", "olCompName", "comp");
}

// Macros and pins are not objects a viewer can show, so they never become links.
void Qv_TransformXml::olMacList(Xml_Node &element) {
  AddNameList(element, "Macros", "olMacName", StringBase());
}

void Qv_TransformXml::olPinList(Xml_Node &element) {
  AddNameList(element, "Pins", "olPinName", StringBase());
}

void Qv_TransformXml::olSigList(Xml_Node &element) {
  AddNameList(element, "Signals", "olSigName", "net");
}
