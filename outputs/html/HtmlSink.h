// --format html: one self-contained page, written while the report streams.
//
// The page holds the report text exactly, in a monospace pane, and marks in it where the
// navigation belongs: subtopics, index entries and messages become empty marker elements that
// carry their title in attributes, and each path listing (from its index entry to its closing
// rule) becomes a block that can be hidden, with the advice card of its classification beside
// it. Links stay plain text: each chunk of text carries a compact table of its links (where
// each starts and ends, its kind, its object when that is not its text), and the page's script
// turns them into clickable names only for the chunks the reader comes near. A report has
// hundreds of thousands of links; one element each would make the page slow to open.
// Nothing is kept in memory beyond one chunk of text (and one held listing): the script at the
// end of the page builds the outline, index and message lists from the markers.
//
// The page's timing dashboard (summary, paths table, slack histogram, constraint table, clock
// crossings) is built from the records, not from the text. They are written into the page as
// they arrive, a few hundred at a time, as JSON in <script type="application/json"> elements
// (class qv-paths and qv-constraints: {"keys":[...],"rows":[[...],...]}) between the groups of
// text, so memory stays flat however many paths a report lists. Each path row names the listing
// block it was printed in (the listing's id, "i" and the number), each constraint row the
// subtopic marker of its banner ("s" and the number); the header and the totals come last.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Advice.h"
#include "OutputSink.h"

// It takes records for the dashboard, and so that each classification comes with its listing,
// for the advice cards.
class HtmlSink : public OutputSink, public Qv_RecordSink {
public:
  // A chunk of the text pane holds at most this many lines; the browser lays out only the
  // chunks near the view, which keeps a report of millions of lines quick to open.
  static constexpr unsigned kChunkLines = 100;
  // A chunk is cut mid-line only past this size, so one enormous line cannot grow it unbounded.
  static constexpr size_t kChunkBytes = 256 * 1024;
  // Distinct link kinds a page names; a link of any further kind is shown as plain text. The
  // formatter uses a handful.
  static constexpr size_t kMaxLinkKinds = 64;
  // The pane's text is cut into groups of about this many rows, each written when it ends with
  // its height as the browser's placeholder: the browser then lays out only the groups near the
  // view, and a few hundred groups rather than tens of thousands of blocks when it places them.
  static constexpr unsigned long long kGroupRows = 2000;
  // A group is also ended, between blocks, past this size...
  static constexpr size_t kGroupBytes = 256 * 1024;
  // ... and written on (with the rows seen so far as its height) when one block makes it grow
  // past this size.
  static constexpr size_t kGroupBytesHeld = 2 * 1024 * 1024;
  // Rows of placeholder height of an advice card: beside a listing (the listing is at least as
  // tall), and on its own.
  static constexpr unsigned kCardRows = 17;
  static constexpr unsigned kSoloCardRows = 13;
  // A listing is held until it ends, so that its opening tag can carry its size: the browser
  // then skips the layout of every listing out of view, whole. A longer listing is written on.
  static constexpr size_t kListingBytes = 1024 * 1024;
  // Records are written in batches of at most this many rows, or as soon as a batch grows past
  // kRecordBatchBytes.
  static constexpr unsigned kRecordBatchRows = 500;
  static constexpr size_t kRecordBatchBytes = 256 * 1024;
  // Level-1 subtopics remembered while looking for the next constraint's banner: the banner and
  // the path groups under it (hold violations) are a handful.
  static constexpr size_t kBannerCandidates = 64;

  // title: shown in the page's title and header (the report file name).
  HtmlSink(OutputFile &out, const std::string &title);

  void AddText(const StringBase &text) override;
  void AddLink(const StringBase &target, const StringBase &text, const StringBase &object) override;
  void AddIndex(const StringBase &text, bool flag) override;
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) override;
  void BeginSubtopic(const StringBase &title, int level, bool flag) override;
  void AddImprovementWizard(const Qv_PathData &path) override;
  void AddHeaderRecord(const Qv_HeaderRecord &header) override;
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override;
  void AddPathRecord(const Qv_PathRecord &path) override;
  void EndReport(const Qv_ReportTotals &totals, bool complete) override;
  // Closes the text pane and writes the page's script; complete false adds a notice that the
  // report ends early.
  void Finish(bool complete) override;

private:
  enum class Listing { None, Head, Body };
  // Rows of records waiting to be written: the element's opening and keys, then the rows.
  struct RecordBatch {
    const char *start; // up to the first row
    std::string html;
    unsigned rows = 0;
  };

  void WriteText(const char *data, size_t size);
  // Appends text to the open chunk, counting its length as the browser will.
  void AppendChunkText(const char *data, size_t size);
  // Index of the link kind in m_kinds, adding it; -1 when the table is full.
  int KindIndex(const std::string &kind);
  void EndLine();
  void OpenChunk();
  void CloseChunk();
  void CloseListing();
  // Writes page HTML, or holds it while a listing is open.
  void Emit(const std::string &html);
  // Adds page HTML to the open group.
  void Output(const std::string &html);
  // Counts rows of the group's height: all of them, and those shown in the failing-only view.
  void AddGroupRows(unsigned long long rows, unsigned long long failingRows);
  void CloseGroupIfFull();
  void StartGroupOutput();
  void CloseGroup();
  void WriteListingStart();
  // Appends a marker element to the open chunk.
  void Marker(const char *kind, const char *idPrefix, unsigned long id, const StringBase &title,
              const std::string &extraAttributes);
  // Starts a row of the batch; the caller appends its values.
  std::string &BeginRow(RecordBatch &batch);
  // Writes the batch when it is full; direct: straight to the output, once the text has ended.
  void EndRow(RecordBatch &batch);
  void WriteBatch(RecordBatch &batch, bool direct);

  OutputFile &m_out;
  // The open chunk's content; written when the chunk closes, since its opening tag carries its
  // line count.
  std::string m_chunk;
  bool m_chunkOpen = false;
  // The open chunk's links: "gap,length,code," per link, in UTF-16 code units (what a script
  // indexes text by), gap counted from the end of the previous link; code is the kind's index
  // times two, plus one when the link's object follows in m_chunkObjects (JSON strings).
  std::string m_chunkLinks;
  std::string m_chunkObjects;
  unsigned long long m_chunkUnits = 0; // UTF-16 code units of the open chunk's text
  unsigned long long m_linkEnd = 0;    // where the chunk's last link ends, in the same units
  std::vector<std::string> m_kinds;
  // The open group's HTML, written when the group ends (or grows too big to hold).
  std::string m_group;
  bool m_groupWritten = false; // the group's opening tag is written: HTML goes straight out
  unsigned long long m_groupRows = 0;
  unsigned long long m_groupFailingRows = 0;
  unsigned long long m_chunkFirstLine = 1;
  unsigned m_chunkLines = 0;
  unsigned long long m_line = 1; // line number of the line being written
  bool m_atLineStart = true;
  size_t m_lineDashes = 0; // dashes on the current line, while it holds nothing else
  bool m_lineOnlyDashes = true;
  Listing m_listing = Listing::None;
  bool m_listingHeld = false; // the open listing's HTML is in m_listingHtml
  std::string m_listingHtml;
  std::string m_listingEntry;
  bool m_listingFlag = false;
  bool m_listingCard = false;
  unsigned long m_listingId = 0;
  unsigned long long m_listingFirstLine = 0;
  unsigned long m_subtopics = 0;
  unsigned long m_entries = 0;
  unsigned long m_messages = 0;
  unsigned long m_advice = 0;
  std::string m_scratch;

  RecordBatch m_paths;
  RecordBatch m_constraints;
  // The path listing opened since the last path record: the next record belongs to it.
  unsigned long m_pathListing = 0;
  bool m_pathListingOpen = false;
  // Level-1 subtopics since the last constraint record, where its banner is: id and title.
  std::vector<std::pair<unsigned long, std::string>> m_banners;
  std::string m_header = "null"; // JSON
  std::string m_totals = "null";
};

// True for an index entry that opens a listing that the failing-only view may hide: a path or a
// net, whose entry starts with its slack or delay ("  -0.318ns a   to   b",
// "Slack:  -0.215ns net"). Other entries (a table title, a timegroup) stay visible.
bool IsListingEntry(const std::string &text);
