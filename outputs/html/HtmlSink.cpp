/*
 * Turns the formatter's stream of text, links, index entries and records into the HTML page,
 * written through OutputFile as it arrives. Escaped text gathers into chunks, divs that carry
 * their line count, first line and link and object tables. Chunks and listings gather into groups
 * whose opening tag carries row counts, so group HTML is held until it closes or grows too big. A
 * path or net listing, opened by an index entry shaped like one, is held the same way until its
 * length is known. Records become rows of JSON batches, and Finish closes everything and appends
 * the page end.
 */
#include "HtmlSink.h"

#include <cstring>

#include "Escaping.h"
#include "HtmlPage.h"
#include "PathFields.h"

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

// The class is written unescaped, so only literal class names may be passed; the text is escaped
// as element content.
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

// A net listing's entry names its figure ("Slack:  -0.215ns net"); a path listing's does not.
bool IsNetEntry(const std::string &text) {
  // compare on fewer than six remaining characters never returns 0, so a short entry counts as a
  // path's.
  const size_t i = text.find_first_not_of(' ');
  return i != std::string::npos &&
         (text.compare(i, 6, "Slack:") == 0 || text.compare(i, 6, "Delay:") == 0);
}

// The start of each batch of records, up to its first row. A row holds the values of the keys,
// in their order.
const char kPathRows[] =
    "<script type=\"application/json\" class=\"qv-paths\">{\"keys\":[\"ordinal\",\"listing\","
    "\"constraint\",\"headline\",\"measure\",\"value\",\"failing\",\"requirement\","
    "\"data_path_delay\",\"levels\",\"source\",\"destination\",\"source_clock\","
    "\"destination_clock\"],\"rows\":[";
// Each batch repeats the keys, so every element is a complete JSON object. The keys must follow
// the order in which AddConstraintRecord writes the values.
const char kConstraintRows[] =
    "<script type=\"application/json\" class=\"qv-constraints\">{\"keys\":[\"name\",\"banner\","
    "\"requirement\",\"worst_slack\",\"total_negative_slack\",\"errors\",\"items_analyzed\","
    "\"item_noun\",\"paths_listed\",\"failing_paths\",\"met\"],\"rows\":[";

// Writes the values of a JSON array (key null) or object (each with its key), for the page's
// data.
class JsonValues {
public:
  // Writes no brackets itself: the caller puts '{' or '[' before and the closing one after, as
  // AddHeaderRecord and BeginRow/EndRow do.
  explicit JsonValues(std::string &out) : m_out(out) {}

  void Text(const char *key, const std::string &text) {
    Next(key);
    AppendScriptJsonString(m_out, text);
  }
  void Text(const char *key, const std::optional<std::string> &text) {
    if (text)
      Text(key, *text);
    else
      Null(key);
  }
  // An absent value is null. A present NaN or infinity goes through AppendScriptJsonNumber and
  // becomes a quoted string.
  void Number(const char *key, const std::optional<double> &value) {
    if (!value)
      return Null(key);
    Next(key);
    AppendScriptJsonNumber(m_out, *value);
  }
  void Integer(const char *key, const std::optional<long long> &value) {
    Next(key);
    m_out += value ? std::to_string(*value) : "null";
  }
  void Boolean(const char *key, bool value) {
    Next(key);
    m_out += value ? "true" : "false";
  }
  void Null(const char *key) {
    Next(key);
    m_out += "null";
  }

private:
  // m_values counts the values written, so the first value gets no comma and, for example, the
  // third call writes ',' before its key.
  void Next(const char *key) {
    if (m_values++)
      m_out += ',';
    if (key) {
      m_out += '"';
      m_out += key;
      m_out += "\":";
    }
  }

  std::string &m_out;
  unsigned m_values = 0;
};

std::optional<long long> Count(unsigned long long count) { return static_cast<long long>(count); }

std::optional<std::string> ClockName(const std::optional<Qv_ClockRecord> &clock) {
  return clock ? std::optional<std::string>(clock->name) : std::nullopt;
}

} // namespace

// True when, after blanks and an optional Slack:/Delay: label, the text holds a signed decimal
// with digits on both sides of the point, or nan/inf, followed by "ns ". "Slack:  -0.215ns net"
// passes; "12ns " (no point) and "-.5ns " (no leading digit) do not.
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
  // The unit must be followed by a space: an entry that ends right at "ns" is not a listing's.
  return text.compare(i, 3, "ns ") == 0;
}

// The head goes out at once. The chunk buffer is reserved beyond kChunkBytes because WriteText
// closes a chunk only after it has passed that size.
HtmlSink::HtmlSink(OutputFile &out, const std::string &title) : m_out(out) {
  m_chunk.reserve(kChunkBytes + 4096);
  m_paths.start = kPathRows;
  m_constraints.start = kConstraintRows;
  std::string head;
  AppendHtmlPageStart(head, title);
  m_out.Write(head);
}

// m_linkEnd restarts at 0 because link gaps are measured within the chunk's own text.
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

// Link offsets count in the units HtmlTextUtf16Length gives for the raw text, not in escaped
// bytes, so "&" counts once even though it is written as an entity.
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
  // data-a holds three numbers per link: the gap from the previous link's end, the length, and
  // kind*2 plus 1 when the link has its own object in data-o.
  if (!m_chunkLinks.empty()) {
    m_chunkLinks.pop_back(); // the last comma
    m_scratch += " data-a=\"";
    m_scratch += m_chunkLinks;
    m_scratch += '"';
  }
  if (!m_chunkObjects.empty()) {
    // The trailing comma becomes ']' and '[' goes in front, so "a","b", becomes the JSON array
    // ["a","b"].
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
  // Inside a listing the chunk adds no rows, because CloseListing counts the whole listing once it
  // ends. Outside one, each line counts as a row and as a failing row.
  if (m_listing == Listing::None) {
    AddGroupRows(lines, lines);
    CloseGroupIfFull();
  }
}

// A group's HTML is held until it is written so that its opening tag can carry its row counts.
// Past kGroupBytesHeld the tag is written with the counts so far, and later HTML streams straight
// out.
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

// Checked only after a chunk outside a listing, a listing or a solo card, so a group never splits
// one of them.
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
  // From here Output writes directly until CloseGroup ends the group.
  m_groupWritten = true;
}

// An empty group writes nothing. A group still held is written with its counts first, then the
// closing tag, and the counters restart for the next group.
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

// While a listing is held, its HTML collects in m_listingHtml. Past kListingBytes the start tag is
// written with the lines seen so far, and later HTML goes to Output.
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
  // f marks a flagged listing and w one with an advice card. The id reuses the index entry's
  // number, so the listing and its entry share i<n>.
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

// The order matters. The open chunk closes into the listing, then Emit closes the head or body
// div. A listing still held then gets its start tag, now that its length is known. The outer div
// goes through Output because it must follow the held HTML.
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
  // With an advice card the listing counts at least kCardRows rows, so a three-line listing with a
  // card still counts kCardRows.
  const unsigned long long rows = m_listingCard && lines < kCardRows ? kCardRows : lines;
  AddGroupRows(rows, m_listingFlag ? rows : 0);
  CloseGroupIfFull();
}

// The finished line is already in the chunk, so a rule of exactly kRuleDashes dashes ends the
// listing with the rule inside it.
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

// Text goes into the chunk up to and including each newline, and EndLine runs before the next line
// because it may close the chunk or listing that line must not join. A last piece without a
// newline stays in the open chunk, which closes early only once it passes kChunkBytes.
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
    // A line stays a candidate rule only while every character so far is a dash; EndLine resets
    // both trackers.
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

// A linear search over at most kMaxLinkKinds names. When the table is full, -1 makes AddLink write
// a new kind's text as plain text.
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
  // An empty target, a full kind table, empty text or a newline in the text all fall back to plain
  // text.
  if (kind < 0 || text.IsEmpty() || std::memchr(text.c_str(), '\n', text.Length())) {
    WriteText(text.c_str(), text.Length());
    m_out.CheckWritten();
    return;
  }
  if (!m_chunkOpen)
    OpenChunk();
  // For example, a first link of 4 units after 10 units of text records 10,4 and, for kind 2 with
  // its own object, 5. The next link, 3 units after this one ends, records a gap of 3.
  const unsigned long long start = m_chunkUnits;
  AppendChunkText(text.c_str(), text.Length());
  // The page names an object by its kind and name. A net in a delay table (netpath), a whole
  // path and a delay type are named by their text: their object argument (the table row's
  // context, the path's members, the device family) would only make the page larger.
  const std::string &kindName = target.str();
  const bool namedByText =
      kindName == "netpath" || kindName == "path" || kindName == "delayNameHelp";
  // An object equal to the link's text is not stored: bit 0 of the kind number stays clear, and
  // only differing objects are added to data-o, in link order.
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
  // A link is text on the line, so the line is no longer at its start and cannot be a rule of
  // dashes.
  m_atLineStart = false;
  m_lineOnlyDashes = false;
  m_out.CheckWritten();
}

// A marker is an empty span carrying an id, the line number and the title. It adds no text, so
// m_chunkUnits and the link offsets do not move.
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

// m_entries numbers every entry from 1, marker or listing. An entry opens a listing only at the
// start of a line and when its text is shaped like one. Opening a listing closes the previous
// listing and the chunk, so the new listing starts its own chunk.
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
  m_pathListing = m_entries;
  // Only a path listing waits for a record: AddPathRecord claims it once, and a net listing leaves
  // nothing to claim.
  m_pathListingOpen = !IsNetEntry(text.str());
  m_listingFirstLine = m_line;
  m_listingEntry = text.str();
  m_listingHtml = "<div class=\"lh\">";
}

// Messages are numbered apart from index entries; data-y holds the message type as its integer
// value.
void HtmlSink::AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) {
  std::string attributes = " data-y=\"";
  attributes += std::to_string(static_cast<int>(type));
  attributes += '"';
  Marker("ms", "m", ++m_messages, text, attributes);
}

// A subtopic ends any open listing. Level-1 titles are kept, up to kBannerCandidates, so
// AddConstraintRecord can find its banner by name.
void HtmlSink::BeginSubtopic(const StringBase &title, int level, bool flag) {
  CloseListing();
  m_out.CheckWritten();
  std::string attributes = " data-v=\"";
  attributes += std::to_string(level);
  attributes += '"';
  if (flag)
    attributes += " data-f=\"1\"";
  Marker("st", "s", ++m_subtopics, title, attributes);
  if (level == 1 && m_banners.size() < kBannerCandidates)
    m_banners.emplace_back(m_subtopics, title.str());
}

// After a listing's head, the card closes the lh div and opens an lb div, so the rest of the
// listing becomes its body. Anywhere else it is marked solo, and it counts kSoloCardRows rows only
// outside any listing.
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
    // Empty facts are left out, so the list holds only the constraint and ends that are known.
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

// The first row starts from the batch's fixed opening (keys and "rows":[); later rows are
// comma-separated. Returns the batch's buffer for a JsonValues to fill.
std::string &HtmlSink::BeginRow(RecordBatch &batch) {
  if (batch.rows == 0)
    batch.html = batch.start;
  else
    batch.html += ',';
  batch.html += '[';
  return batch.html;
}

void HtmlSink::EndRow(RecordBatch &batch) {
  batch.html += ']';
  // A batch is written once it has kRecordBatchRows rows or kRecordBatchBytes bytes. It goes
  // through Output, so it keeps its place among the group's HTML.
  if (++batch.rows >= kRecordBatchRows || batch.html.size() >= kRecordBatchBytes)
    WriteBatch(batch, false);
}

// direct bypasses the group buffer; Finish uses it only after CloseGroup. A batch with no rows
// writes nothing.
void HtmlSink::WriteBatch(RecordBatch &batch, bool direct) {
  if (batch.rows == 0)
    return;
  // Closes the rows array, the object and the script element.
  batch.html += "]}</script>";
  if (direct)
    m_out.Write(batch.html);
  else
    Output(batch.html);
  batch.html.clear();
  batch.rows = 0;
}

// Kept as a JSON object until Finish puts it into the summary; a later header record replaces it.
void HtmlSink::AddHeaderRecord(const Qv_HeaderRecord &header) {
  m_header = "{";
  JsonValues values(m_header);
  values.Text("design", header.design);
  values.Text("device", header.device);
  values.Text("package", header.package);
  values.Text("speed", header.speed);
  values.Text("report_kind", header.reportKind);
  m_header += '}';
}

void HtmlSink::AddPathRecord(const Qv_PathRecord &path) {
  // The record comes right after its listing, whose entry opened a block: unless that block
  // was claimed already, or was a net's, the record's listing had no entry and no block.
  std::optional<long long> listing;
  // For example, the record after path listing 7 gets listing 7, and a further record before the
  // next entry gets null.
  if (m_pathListingOpen)
    listing = static_cast<long long>(m_pathListing);
  m_pathListingOpen = false;
  {
    JsonValues row(BeginRow(m_paths));
    row.Integer(nullptr, Count(path.ordinal));
    row.Integer(nullptr, listing);
    row.Text(nullptr, path.constraint);
    row.Text(nullptr, path.headline);
    // A measure name is written only with a headline; otherwise the measure is null.
    if (path.headline)
      row.Text(nullptr, std::string(MeasureName(path.measure)));
    else
      row.Null(nullptr);
    row.Number(nullptr, path.value);
    row.Boolean(nullptr, path.failing);
    row.Number(nullptr, path.requirement);
    row.Number(nullptr, path.dataPathDelay);
    row.Integer(nullptr, path.levels ? std::optional<long long>(*path.levels) : std::nullopt);
    row.Text(nullptr, path.source);
    row.Text(nullptr, path.destination);
    row.Text(nullptr, ClockName(path.sourceClock));
    row.Text(nullptr, ClockName(path.destinationClock));
  }
  EndRow(m_paths);
  m_out.CheckWritten();
}

void HtmlSink::AddConstraintRecord(const Qv_ConstraintRecord &constraint) {
  // The banner is the level-1 subtopic of the constraint's name since the previous record; the
  // others are its path groups ("Hold Violations: ...").
  std::optional<long long> banner;
  // The first kept title equal to the constraint's name gives the banner; a constraint with no
  // such title gets null.
  for (const auto &candidate : m_banners) {
    if (candidate.second == constraint.name) {
      banner = static_cast<long long>(candidate.first);
      break;
    }
  }
  m_banners.clear();
  {
    JsonValues row(BeginRow(m_constraints));
    row.Text(nullptr, constraint.name);
    row.Integer(nullptr, banner);
    row.Number(nullptr, constraint.requirement);
    row.Number(nullptr, constraint.worstSlack);
    row.Number(nullptr, constraint.totalNegativeSlack);
    row.Integer(nullptr, constraint.timingErrors);
    row.Number(nullptr, constraint.itemsAnalyzed);
    row.Text(nullptr, constraint.itemNoun);
    row.Integer(nullptr, Count(constraint.pathsListed));
    row.Integer(nullptr, Count(constraint.failingPaths));
    row.Boolean(nullptr, constraint.met);
  }
  EndRow(m_constraints);
  m_out.CheckWritten();
}

// Kept as JSON until Finish, like the header, because the summary is written after the report
// text.
void HtmlSink::EndReport(const Qv_ReportTotals &totals, bool) {
  m_totals = "{";
  JsonValues values(m_totals);
  values.Integer("timing_errors", totals.timingErrors);
  values.Number("timing_score", totals.timingScore);
  values.Integer("constraints", Count(totals.constraints));
  values.Integer("constraints_met", Count(totals.constraintsMet));
  // The report's own compliance count where it gives one, else the banners that count errors.
  values.Integer("constraints_not_met", totals.constraintsNotMet
                                            ? *totals.constraintsNotMet
                                            : Count(totals.constraints - totals.constraintsMet));
  values.Integer("paths_listed", Count(totals.pathsListed));
  values.Integer("failing_paths", Count(totals.failingPaths));
  values.Number("worst_slack", totals.worstSlack);
  values.Number("total_negative_slack", totals.totalNegativeSlack);
  m_totals += '}';
}

// Inner elements close first: listing, chunk, then group. Only then can the last batches be
// written directly without landing inside a group, followed by the page end with the summary.
// complete goes into the summary and also decides the early-end notice.
void HtmlSink::Finish(bool complete) {
  CloseListing();
  CloseChunk();
  CloseGroup();
  WriteBatch(m_paths, true);
  WriteBatch(m_constraints, true);
  std::string summary = "{\"complete\":";
  summary += complete ? "true" : "false";
  summary += ",\"header\":" + m_header + ",\"totals\":" + m_totals + '}';
  std::string tail;
  AppendHtmlPageEnd(tail, complete, m_kinds, summary);
  m_out.Write(tail);
}
