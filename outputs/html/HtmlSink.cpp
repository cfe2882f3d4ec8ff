#include "HtmlSink.h"

#include <cstring>

#include "Escaping.h"
#include "HtmlPage.h"

namespace {

// The closing rule of a path or net listing: a line of exactly this many dashes.
constexpr size_t kRuleDashes = 80;

void AppendNumber(std::string &out, unsigned long long value) { out += std::to_string(value); }

void AppendAttribute(std::string &out, const char *name, const std::string &value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendHtmlEscaped(out, value.data(), value.size(), true);
  out += '"';
}

void AppendElement(std::string &out, const char *tag, const char *cls, const std::string &text) {
  out += '<';
  out += tag;
  if (cls) {
    out += " class=\"";
    out += cls;
    out += '"';
  }
  out += '>';
  AppendHtmlEscaped(out, text.data(), text.size(), false);
  out += "</";
  out += tag;
  out += '>';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool IsListingEntry(const std::string &text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos)
    return false;
  // Net entries carry a label before the figure.
  for (const char *label : {"Slack:", "Delay:"}) {
    if (text.compare(i, std::strlen(label), label) == 0) {
      i = text.find_first_not_of(' ', i + std::strlen(label));
      if (i == std::string::npos)
        return false;
      break;
    }
  }
  if (text[i] == '-' || text[i] == '+')
    ++i;
  const size_t start = i;
  if (text.compare(i, 3, "nan") == 0 || text.compare(i, 3, "inf") == 0) {
    i += 3;
  } else {
    while (i < text.size() && IsDigit(text[i]))
      ++i;
    if (i == start || i >= text.size() || text[i] != '.')
      return false;
    ++i;
    const size_t decimals = i;
    while (i < text.size() && IsDigit(text[i]))
      ++i;
    if (i == decimals)
      return false;
  }
  return text.compare(i, 3, "ns ") == 0;
}

HtmlSink::HtmlSink(OutputFile &out, const std::string &title) : m_out(out) {
  m_chunk.reserve(kChunkBytes + 4096);
  std::string head;
  AppendHtmlPageStart(head, title);
  m_out.Write(head);
}

void HtmlSink::OpenChunk() {
  m_chunkOpen = true;
  m_chunkFirstLine = m_line;
  m_chunkLines = 0;
  m_chunk.clear();
  m_chunkLinks.clear();
  m_chunkObjects.clear();
  m_chunkUnits = 0;
  m_linkEnd = 0;
}

void HtmlSink::AppendChunkText(const char *data, size_t size) {
  AppendHtmlEscaped(m_chunk, data, size, false);
  m_chunkUnits += HtmlTextUtf16Length(data, size);
}

void HtmlSink::CloseChunk() {
  if (!m_chunkOpen)
    return;
  m_chunkOpen = false;
  // The line count sizes the chunk while the browser has not laid it out yet.
  const unsigned lines = m_chunkLines + (m_atLineStart ? 0 : 1);
  m_scratch = "<div class=\"c\" style=\"--n:";
  AppendNumber(m_scratch, lines);
  m_scratch += "\" data-l=\"";
  AppendNumber(m_scratch, m_chunkFirstLine);
  m_scratch += '"';
  if (!m_chunkLinks.empty()) {
    m_chunkLinks.pop_back(); // the last comma
    m_scratch += " data-a=\"";
    m_scratch += m_chunkLinks;
    m_scratch += '"';
  }
  if (!m_chunkObjects.empty()) {
    m_chunkObjects.back() = ']';
    m_chunkObjects.insert(0, 1, '[');
    m_scratch += " data-o=\"";
    AppendHtmlEscaped(m_scratch, m_chunkObjects.data(), m_chunkObjects.size(), true);
    m_scratch += '"';
  }
  m_scratch += '>';
  Emit(m_scratch);
  Emit(m_chunk);
  Emit("</div>");
  m_chunk.clear();
  if (m_listing == Listing::None) {
    AddGroupRows(lines, lines);
    CloseGroupIfFull();
  }
}

void HtmlSink::Output(const std::string &html) {
  if (m_groupWritten) {
    m_out.Write(html);
    return;
  }
  m_group += html;
  if (m_group.size() > kGroupBytesHeld)
    StartGroupOutput();
}

void HtmlSink::AddGroupRows(unsigned long long rows, unsigned long long failingRows) {
  m_groupRows += rows;
  m_groupFailingRows += failingRows;
}

void HtmlSink::CloseGroupIfFull() {
  if (m_groupRows >= kGroupRows || m_group.size() >= kGroupBytes)
    CloseGroup();
}

void HtmlSink::StartGroupOutput() {
  // Held too long: the height is what the group has shown so far, and the lines of a listing
  // still open.
  unsigned long long rows = m_groupRows, failingRows = m_groupFailingRows;
  if (m_listing != Listing::None) {
    const unsigned long long lines = m_line - m_listingFirstLine;
    rows += lines;
    if (m_listingFlag)
      failingRows += lines;
  }
  std::string start = "<div class=\"g\" style=\"--n:";
  AppendNumber(start, rows);
  start += ";--f:";
  AppendNumber(start, failingRows);
  start += "\">";
  m_out.Write(start);
  m_out.Write(m_group);
  m_group.clear();
  m_groupWritten = true;
}

void HtmlSink::CloseGroup() {
  if (!m_groupWritten && m_group.empty())
    return;
  if (!m_groupWritten)
    StartGroupOutput();
  m_out.Write("</div>", 6);
  m_groupWritten = false;
  m_groupRows = 0;
  m_groupFailingRows = 0;
}

void HtmlSink::Emit(const std::string &html) {
  if (!m_listingHeld) {
    Output(html);
    return;
  }
  m_listingHtml += html;
  if (m_listingHtml.size() > kListingBytes)
    WriteListingStart();
}

void HtmlSink::WriteListingStart() {
  // The line count sizes the listing while the browser has not laid it out yet; a listing too
  // long to hold is written with the lines seen so far.
  const unsigned long long lines = m_line - m_listingFirstLine + (m_atLineStart ? 0 : 1);
  std::string start = "<div class=\"ls ix";
  if (m_listingFlag)
    start += " f";
  if (m_listingCard)
    start += " w";
  start += '"';
  if (m_listingFlag)
    start += " data-f=\"1\"";
  start += " id=\"i";
  AppendNumber(start, m_listingId);
  start += "\" data-n=\"";
  AppendNumber(start, m_listingFirstLine);
  start += '"';
  AppendAttribute(start, "data-t", m_listingEntry);
  start += " style=\"--n:";
  AppendNumber(start, lines);
  start += "\">";
  m_listingHeld = false;
  Output(start);
  Output(m_listingHtml);
  m_listingHtml.clear();
}

void HtmlSink::CloseListing() {
  if (m_listing == Listing::None)
    return;
  CloseChunk();
  Emit("</div>");
  if (m_listingHeld)
    WriteListingStart();
  Output("</div>");
  m_listing = Listing::None;
  const unsigned long long lines = m_line - m_listingFirstLine + (m_atLineStart ? 0 : 1);
  const unsigned long long rows = m_listingCard && lines < kCardRows ? kCardRows : lines;
  AddGroupRows(rows, m_listingFlag ? rows : 0);
  CloseGroupIfFull();
}

void HtmlSink::EndLine() {
  const bool rule = m_lineOnlyDashes && m_lineDashes == kRuleDashes;
  ++m_line;
  ++m_chunkLines;
  m_atLineStart = true;
  m_lineDashes = 0;
  m_lineOnlyDashes = true;
  if (rule && m_listing != Listing::None)
    CloseListing();
  else if (m_chunkLines >= kChunkLines)
    CloseChunk();
}

void HtmlSink::WriteText(const char *data, size_t size) {
  size_t start = 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n') {
      if (!m_chunkOpen)
        OpenChunk();
      AppendChunkText(data + start, i + 1 - start);
      start = i + 1;
      EndLine();
      continue;
    }
    m_atLineStart = false;
    if (c == '-' && m_lineOnlyDashes)
      ++m_lineDashes;
    else
      m_lineOnlyDashes = false;
  }
  if (start < size) {
    if (!m_chunkOpen)
      OpenChunk();
    AppendChunkText(data + start, size - start);
    if (m_chunk.size() > kChunkBytes)
      CloseChunk();
  }
}

void HtmlSink::AddText(const StringBase &text) {
  WriteText(text.c_str(), text.Length());
  m_out.CheckWritten();
}

int HtmlSink::KindIndex(const std::string &kind) {
  for (size_t i = 0; i < m_kinds.size(); ++i)
    if (m_kinds[i] == kind)
      return static_cast<int>(i);
  if (m_kinds.size() == kMaxLinkKinds)
    return -1;
  m_kinds.push_back(kind);
  return static_cast<int>(m_kinds.size() - 1);
}

void HtmlSink::AddLink(const StringBase &target, const StringBase &text, const StringBase &object) {
  // A link lies inside one chunk; text spanning lines (never seen in a report) is shown as
  // plain text rather than split across chunks.
  const int kind = target.IsEmpty() ? -1 : KindIndex(target.str());
  if (kind < 0 || text.IsEmpty() || std::memchr(text.c_str(), '\n', text.Length())) {
    WriteText(text.c_str(), text.Length());
    m_out.CheckWritten();
    return;
  }
  if (!m_chunkOpen)
    OpenChunk();
  const unsigned long long start = m_chunkUnits;
  AppendChunkText(text.c_str(), text.Length());
  // The page names an object by its kind and name. A net in a delay table (netpath), a whole
  // path and a delay type are named by their text: their object argument (the table row's
  // context, the path's members, the device family) would only make the page larger.
  const std::string &kindName = target.str();
  const bool namedByText =
      kindName == "netpath" || kindName == "path" || kindName == "delayNameHelp";
  const bool ownObject = !namedByText && object.str() != text.str();
  AppendNumber(m_chunkLinks, start - m_linkEnd);
  m_chunkLinks += ',';
  AppendNumber(m_chunkLinks, m_chunkUnits - start);
  m_chunkLinks += ',';
  AppendNumber(m_chunkLinks, static_cast<unsigned long long>(kind) * 2 + (ownObject ? 1 : 0));
  m_chunkLinks += ',';
  if (ownObject) {
    AppendJsonString(m_chunkObjects, object);
    m_chunkObjects += ',';
  }
  m_linkEnd = m_chunkUnits;
  m_atLineStart = false;
  m_lineOnlyDashes = false;
  m_out.CheckWritten();
}

void HtmlSink::Marker(const char *kind, const char *idPrefix, unsigned long id,
                      const StringBase &title, const std::string &extraAttributes) {
  if (!m_chunkOpen)
    OpenChunk();
  m_chunk += "<span class=\"";
  m_chunk += kind;
  m_chunk += "\" id=\"";
  m_chunk += idPrefix;
  AppendNumber(m_chunk, id);
  m_chunk += "\" data-n=\"";
  AppendNumber(m_chunk, m_line);
  m_chunk += '"';
  m_chunk += extraAttributes;
  AppendAttribute(m_chunk, "data-t", title.str());
  m_chunk += "></span>";
}

void HtmlSink::AddIndex(const StringBase &text, bool flag) {
  ++m_entries;
  if (!m_atLineStart || !IsListingEntry(text.str())) {
    Marker("ix", "i", m_entries, text, flag ? " data-f=\"1\"" : "");
    return;
  }
  CloseListing();
  m_out.CheckWritten();
  CloseChunk();
  m_listing = Listing::Head;
  m_listingHeld = true;
  m_listingFlag = flag;
  m_listingCard = false;
  m_listingId = m_entries;
  m_listingFirstLine = m_line;
  m_listingEntry = text.str();
  m_listingHtml = "<div class=\"lh\">";
}

void HtmlSink::AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) {
  std::string attributes = " data-y=\"";
  attributes += std::to_string(static_cast<int>(type));
  attributes += '"';
  Marker("ms", "m", ++m_messages, text, attributes);
}

void HtmlSink::BeginSubtopic(const StringBase &title, int level, bool flag) {
  CloseListing();
  m_out.CheckWritten();
  std::string attributes = " data-v=\"";
  attributes += std::to_string(level);
  attributes += '"';
  if (flag)
    attributes += " data-f=\"1\"";
  Marker("st", "s", ++m_subtopics, title, attributes);
}

void HtmlSink::AddImprovementWizard(const Qv_PathData &path) {
  const Advice advice = BuildAdvice(path, FactsOf(path));
  CloseChunk();
  m_scratch.clear();
  if (m_listing == Listing::Head)
    m_scratch += "</div>";
  m_scratch += "<aside class=\"adv";
  if (m_listing != Listing::Head)
    m_scratch += " solo";
  m_scratch += "\" id=\"a";
  AppendNumber(m_scratch, ++m_advice);
  m_scratch += "\"><div class=\"adv-h\"><span class=\"adv-tag\">Advice</span>";
  AppendElement(m_scratch, "span", "adv-n", "Path " + std::to_string(m_advice));
  m_scratch += "</div>";
  AppendElement(m_scratch, "div", "adv-m", advice.heading);
  m_scratch += "<dl>";
  const std::pair<const char *, const std::string *> facts[] = {
      {"Constraint", &advice.constraint},
      {"From", &advice.source},
      {"To", &advice.destination},
  };
  for (const auto &fact : facts) {
    if (fact.second->empty())
      continue;
    AppendElement(m_scratch, "dt", nullptr, fact.first);
    AppendElement(m_scratch, "dd", nullptr, *fact.second);
  }
  m_scratch += "</dl><ul>";
  for (const AdviceSentence &sentence : advice.sentences) {
    m_scratch += "<li";
    AppendAttribute(m_scratch, "data-key", sentence.key);
    m_scratch += '>';
    AppendHtmlEscaped(m_scratch, sentence.text.data(), sentence.text.size(), false);
    m_scratch += "</li>";
  }
  m_scratch += "</ul></aside>";
  if (m_listing == Listing::Head) {
    m_scratch += "<div class=\"lb\">";
    m_listing = Listing::Body;
    m_listingCard = true;
  }
  Emit(m_scratch);
  if (m_listing == Listing::None) {
    AddGroupRows(kSoloCardRows, kSoloCardRows);
    CloseGroupIfFull();
  }
  m_out.CheckWritten();
}

void HtmlSink::Finish(bool complete) {
  CloseListing();
  CloseChunk();
  CloseGroup();
  std::string tail;
  AppendHtmlPageEnd(tail, complete, m_kinds);
  m_out.Write(tail);
}
