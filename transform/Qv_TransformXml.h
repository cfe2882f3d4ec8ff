// Qv_TransformXml: the formatter. It parses the report with the notifying parser and, each time a
// report section is complete, formats it through the element handlers below and drops it from
// the document. Every handler is a member named after the element it formats; it reads the
// element with the node toolkit and writes only through the output operations, never fails
// and never throws: what it cannot read, it leaves out.
//
// A handler for a new element joins three lists:
//   1. its declaration below, in the group of the file that defines it;
//   2. its row in the registry table, kBindings in transform/HandlerRegistry.cpp (the report's
//      whole vocabulary; an element without a row is skipped);
//   3. when the element is a section (formatted and dropped as soon as it completes rather than
//      read by the handler of an enclosing section), its name in kSectionElements in
//      transform/TransformXml.cpp.
// tests/transform/RegistryTest.cpp checks that the vocabulary is complete and that every section
// has a handler.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ElementHandler.h"
#include "ElementNameCache.h"
#include "NodeToolkit.h"
#include "Qv_FormatXmlReportImpl.h"
#include "Qv_PathData.h"
#include "Qv_Records.h"
#include "StringBase.h"
#include "TextFormat.h"
#include "Xml_NotifyingParser.h"

// What sets one kind of offset listing apart from the others (report/paths/OffsetPaths.cpp).
struct OffsetListing;
namespace paths {
// What the opening of a path listing read (report/paths/PathListing.h).
struct ListingStart;
} // namespace paths

class Qv_TransformXml : public Qv_FormatXmlReportImpl, public Xml_NotifyingParser {
public:
  Qv_TransformXml(const StringBase &fileName, Qv_DisplayXml *display,
                  const Qv_FormatOptions *options);
  ~Qv_TransformXml() override;

  // Parses m_fileName and formats it. False when the file could not be read or parsed; the
  // error has then been issued as a message.
  bool Format() override;
  // The same for a report held in memory (tests, fuzzing); `name` stands for the file name in
  // messages.
  bool FormatMemory(const char *data, size_t size, const char *name,
                    size_t chunkSize = Xml_NotifyingParser::kChunkSize);

  // Whether the listings of a section that writes them one after another (a path, net or
  // ignored-paths report, hold violations) are formatted and dropped as each one completes
  // (the default), or only when the whole section has been read. Both write the same calls in
  // the same order, but for a section nested after a listing (a message between two paths):
  // early, it comes at its place among the listings; whole, ahead of all of them. Early keeps
  // memory flat however many listings a section holds; whole exists to check the two against
  // each other.
  void SetFormatListingsEarly(bool early) { m_formatListingsEarly = early; }

  using ElementHandler = ::ElementHandler;

  // ---- Dispatch and the generic handlers (transform/TransformXml.cpp) ----
  // Calls the handler bound to the element's name; unregistered names are skipped.
  void Dispatch(Xml_Node &element);
  // Dispatches every descendant element of that name in document order; returns how many. The
  // list is collected first, so a handler may not change what is walked.
  size_t DispatchDescendants(const Xml_Node &element, const char *name);
  void olNoop(Xml_Node &element);
  // Dispatches each child element in document order.
  void olDescend(Xml_Node &element);
  void olClock(Xml_Node &element);
  void olClkTbl(Xml_Node &element);

  // ---- Report header (report/header/Header.cpp) ----
  void olHead(Xml_Node &element);
  void olDevInfo(Xml_Node &element);
  void olRptInfo(Xml_Node &element);
  void olEnvVar(Xml_Node &element);
  void olClientInfo(Xml_Node &element);
  void olDerating(Xml_Node &element);

  // ---- Footer and footnotes (report/header/Footer.cpp) ----
  void olFootnote(Xml_Node &element);
  void olFootnoteExplanation(Xml_Node &element);
  void olFoot(Xml_Node &element);

  // ---- Messages and name lists (report/header/Messages.cpp) ----
  void olWarn(Xml_Node &element);
  void olInfo(Xml_Node &element);
  void olDebug(Xml_Node &element);
  void olNonDedClks(Xml_Node &element);
  void olBELList(Xml_Node &element);
  void olBlockList(Xml_Node &element);
  void olCompList(Xml_Node &element);
  void olMacList(Xml_Node &element);
  void olPinList(Xml_Node &element);
  void olSigList(Xml_Node &element);
  // The text of a message element, wrapped; with `indexed`, also a message index entry of that
  // type. Nothing when the element has no text (it is dispatched again once it is complete).
  void AddMessage(const Xml_Node &element, Port_MsgMan::MsgType type, bool indexed);
  // Writes a message wrapped to the 80-column page, continuation lines indented by three blanks.
  void AddMessageText(const StringBase &text);
  // Writes `title` and the texts of every `itemName` descendant of `element`, set in columns;
  // with links on and a non-empty target, each name is a link to that target.
  void AddNameList(Xml_Node &element, const char *title, const char *itemName,
                   const StringBase &target);
  // One design object name: a link while links are on, plain text otherwise.
  void AddObjectName(const StringBase &target, const StringBase &text, const StringBase &object);

  // ---- Path listing frame and constrained paths (report/paths/PathFrame.cpp) ----
  void olConstPath(Xml_Node &element);
  void olPathRptBanner(Xml_Node &element);

  // The path-group subtopics of a constraint; kNoPathSection opens none.
  enum PathSection { kNoPathSection, kSetupPaths, kHoldPaths, kSlowestPaths, kFastestPaths };
  // Opens the subtopic of that group unless the current constraint has opened it already.
  void OpenPathSection(int kind);
  // The opening of a constrained or unconstrained listing: the subtopic of its path group and
  // its index entry with the value of the child `valueName`; returns what it read of the path.
  paths::ListingStart OpenPathListing(const Xml_Node &path, const char *valueName);
  // The sink's index line of a path: value (when present), source, separator, destination.
  void AddPathIndexEntry(const Xml_Node &path, const char *valueName, const char *separator);
  // "label  name (BELType)" for a child that has text; nothing for one that has none.
  void AddEndpointLine(const Xml_Node &parent, const char *label, const char *childName);
  // The source and destination lines of a listing.
  void AddEndpointLines(const Xml_Node &path);
  // A field of the listing's record that a line shows.
  using PathValue = std::optional<double> Qv_PathRecord::*;
  using PathClock = std::optional<Qv_ClockRecord> Qv_PathRecord::*;
  // "label  value" in ns; the value is also the record's `field`, when given.
  void AddValueLine(const char *label, double value, PathValue field = nullptr);
  // AddValueLine of the number the child `child` of `path` holds; nothing when it holds none.
  void AddChildValueLine(const Xml_Node &path, const char *child, const char *label,
                         PathValue field);
  void AddLevelsLine(const char *label, double value, int levels);
  // "  Data Path Delay:" with the levels of logic when they are known (levels >= 0).
  void AddDataPathDelayLine(double delay, int levels);
  void AddClockLine(const Xml_Node &clock, const char *label, PathClock field);
  // The source and destination clock lines of the detail's olSrcClk and olDestClk, when there.
  void AddClockLines(const Xml_Node &detail);
  // The first line of a listing: label, value and the equation that produced the value.
  void AddHeadline(const char *label, double value, const StringBase &equation);
  // Classifies a listed path and, when it fails its constraint or is unconstrained, hands the
  // classification to the sink's AddImprovementWizard.
  void AddImprovementWizardForPath(Xml_Node &path);

  // ---- Records (transform/Records.cpp): the timing data beside the text ----
  // A listing starts: its record is filled by the lines it writes, and handed over at its end.
  void BeginPathRecord(const Xml_Node &path);
  void EndPathRecord();
  // Whether the listing being written fills a record.
  bool Recording() const { return m_records && m_inListing; }
  // The headline's label and value, as the record keeps them.
  void RecordHeadline(const char *label, double value);
  // A constraint banner starts a constraint record; it is handed over with what its listings
  // showed when the next banner starts or the report ends.
  void BeginConstraintRecord(const StringBase &name);
  void EndConstraintRecord();
  // At the end of Format(): the last constraint and the report's totals.
  void EndRecords(bool complete);

  // ---- Path delay table (report/paths/DelayTable.cpp) ----
  void olDataPath(Xml_Node &element);
  void olDetPath(Xml_Node &element);
  void olClkPath(Xml_Node &element);
  void olPathDel(Xml_Node &element);

  // One row of the delay table of the path being formatted, collected before the rows print.
  // The texts are those of the row's elements, not copies: the rows live until the table is
  // printed.
  struct PathElementRecord {
    Xml_Text site;
    Xml_Text delayType;
    int32_t fanout = -1; // -1: no fanout
    bool hasDelay = false;
    double delay = 0.0;
    const std::string *accuracy = nullptr;
    Xml_Text component;
    // The row's BEL names, m_pathBels[firstBel] onwards.
    size_t firstBel = 0;
    size_t belCount = 0;
  };
  void AddPathDelayTable(Xml_Node &table, const char *title);
  // Fills m_pathElements from the table's rows; returns the row elements it read, in the same
  // order, so the table dispatches exactly the rows the records were built from.
  Xml_NodeList CollectPathElements(Xml_Node &table);
  // The link object of a table title: every BEL and net of the path, one per line. Built in
  // m_linkObject, valid until the next call.
  const StringBase &BuildPathLinkText();
  // The i-th BEL name of a collected row.
  Xml_Text PathBel(const PathElementRecord &record, size_t i) const;
  // A text of the document as the sink takes it; valid until the next call.
  const StringBase &SinkText(Xml_Text text);
  void AddDelayTypeText(const StringBase &name);
  void AddRowResources(const PathElementRecord &record);

  // ---- Offset paths (report/paths/OffsetPaths.cpp) ----
  // Each handler formats its kind of listing through the one function below.
  void olConstOffIn(Xml_Node &element);
  void olConstOffOut(Xml_Node &element);
  void olUnconstOffIn(Xml_Node &element);
  void olUnconstOffOut(Xml_Node &element);
  void FormatOffsetPath(Xml_Node &path, const OffsetListing &listing);
  // "  Data Path Delay: " and "  Clock Path Delay: " from the path's first table children.
  void AddOffsetDelayLines(const Xml_Node &path);

  // ---- Unconstrained, hold-violation and relative-offset paths (report/paths/OtherPaths.cpp)
  void olUnconstPath(Xml_Node &element);
  void olRacePathRpt(Xml_Node &element);
  // The hold-violation heading written before the section's race paths.
  void BeginHoldViolations();
  void olRacePath(Xml_Node &element);
  void olModOffOut(Xml_Node &element);
  // A component name, as a "comp" link when links are enabled.
  void AddComponentName(const StringBase &name);
  // "  delay  source   to   destination" of a relative offset-out path.
  void AddRelativeDelayLine(const Xml_Node &path);

  // ---- Constraint banner (report/constraints/Banner.cpp) ----
  void olConstHead(Xml_Node &element);
  void olConst(Xml_Node &element);
  void olConstCov(Xml_Node &element);
  void olUnmetConstCnt(Xml_Node &element);
  // The "Timing Constraints" subtopic, before the first constraint.
  void OpenConstraintsSection();
  // " <label> is <value><unit>." of the banner; the first is the constraint's best case.
  void AddLimitLine(const char *label, double value, const char *unit);
  // Hands text to the sink in lines of at most 133 columns (80 unless wide), each broken after
  // the last blank (or else slash) that fits, so long constraint texts stay readable.
  void AddWrappedText(const StringBase &text, bool wide);

  // ---- Constraint list and summary tables (report/constraints/Tables.cpp) ----
  void olConstList(Xml_Node &element);
  void olConstListItem(Xml_Node &element);
  void olConstSummaryTable(Xml_Node &element);
  void olConstStats(Xml_Node &element);
  void olConstSummary(Xml_Node &element);

  // ---- Timing summary and design statistics (report/constraints/Summary.cpp) ----
  void olSum(Xml_Node &element);
  void olStats(Xml_Node &element);

  // ---- Timegroups, ignored paths and logic loops (report/constraints/TimeGroups.cpp) ----
  void olTimeGrp(Xml_Node &element);
  // Shared by the three report containers olErrRpt, olTimeGrpRpt and olVerboseRpt.
  void olErrRpt(Xml_Node &element);
  void olTIGHead(Xml_Node &element);
  void olCycles(Xml_Node &element);
  void olSigConn(Xml_Node &element);

  // ---- Net reports (report/nets/NetReports.cpp) ----
  void olDelNet(Xml_Node &element);
  void olSlackNet(Xml_Node &element);
  void olSkewNet(Xml_Node &element);
  void olDetNet(Xml_Node &element);
  void olDetSkewNet(Xml_Node &element);
  void olNetDel(Xml_Node &element);
  void olNetSkew(Xml_Node &element);
  // The body shared by the slack and skew constraints: slack line, compliance line and the
  // detail tables named `detailElement`.
  void FormatNetConstraint(Xml_Node &item, const char *valueElement, const char *format,
                           const char *detailElement);
  // The index entry of a net item: `labelFormat` filled with (3, value, "ns") when the value
  // element is a number, then the net's name; failing only for a negative olSlack.
  void AddNetIndexEntry(Xml_Node &item, const char *labelFormat, const char *valueElement);
  // The net's name, as a link to the net when links are enabled.
  void AddNetName(const StringBase &name);
  // Dispatches every descendant named `detailElement` and closes them with the 80-dash rule.
  void AddNetDetailTables(Xml_Node &item, const char *detailElement);

  // ---- Data sheet frame and setup/hold table (report/datasheet/DataSheet.cpp) ----
  void olDataSheet(Xml_Node &element);
  void olSUH2ClkList(Xml_Node &element);
  void olSUH2Clk(Xml_Node &element);
  void olSUHTime(Xml_Node &element);
  // Called first by every data-sheet list except the offset tables: writes the heading once
  // per report and sizes the clock-to-pad name column from the list's longest name.
  void PrepareDataSheetTable(Xml_Node &list);
  // The "Data Sheet report:" subtopic and heading lines.
  void BeginDataSheetSection();
  // The repeated-first-column rule: "" when `name` repeats the previous row's first column,
  // otherwise `name`, which becomes the one the next row is compared with.
  StringBase TakeRowName(const StringBase &name);
  // A source row of the setup/hold and offset-in tables: the name cell, then one line per
  // descendant `subRowElement`, the later lines starting with a blank name cell.
  void FormatSourceRow(Xml_Node &row, const char *subRowElement);
  // A setup or hold time cell of a sub-row: "%9.3f(R)|" with the edge, "%12.3f|" without,
  // twelve blanks when the time is missing.
  void AddSetupHoldCell(Xml_Node &subRow, const char *timeElement, bool withEdge);

  // ---- Clock to pad tables (report/datasheet/ClockTables.cpp) ----
  void olClk2PadList(Xml_Node &element);
  void olClk2Pad(Xml_Node &element);
  void olClk2OutList(Xml_Node &element);
  void olClk2Out(Xml_Node &element);
  // The index entry and "Clock <name> to Pad" title shared by both clock-to-pad tables.
  void AddClockToPadTitle(Xml_Node &list);

  // ---- Clock to setup and pad to pad tables (report/datasheet/ClockTables.cpp) ----
  void olClk2SUList(Xml_Node &element);
  void olClk2SU(Xml_Node &element);
  void olPad2PadList(Xml_Node &element);
  void olPad2Pad(Xml_Node &element);

  // ---- Offset tables (report/datasheet/OffsetTables.cpp) ----
  void olOffsetTables(Xml_Node &element);
  void olOffsetInTable(Xml_Node &element);
  void olOffInTblRow(Xml_Node &element);
  void olSUHSlackTime(Xml_Node &element);
  void olOffsetOutTable(Xml_Node &element);
  void olOffOutTblRow(Xml_Node &element);
  // The constraint's name line and its index entry, when the table names its constraint.
  void AddOffsetConstraintName(Xml_Node &table, bool failing);

protected:
  // Notifications of the parser.
  void nodeStarted(Xml_Node element) override;
  void nodeCompleted(Xml_Node node) override;
  void readProgress(uint64_t bytesRead, uint64_t fileSize) override;
  // Formats one section element that is complete (or whose text is); dispatches it.
  virtual void FormatSection(Xml_Node &element);
  // Formats the listings of `child`, a complete child of a section whose listings are formatted
  // as they complete (every child before it is formatted and gone).
  void FormatListings(Xml_Node &section, const Xml_Node &child);

  // ---- Output (transform/Toolkit.cpp): everything reaches the sink through these ----
  void AddText(const StringBase &text);
  void AddText(const char *text);
  // AddText of printf-style formatting; report text itself is never used as the format.
  void AddFormattedText(const char *format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void AddIndex(const StringBase &text, bool flag);
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type);
  void BeginSubtopic(const StringBase &title, int level, bool flag);
  // A link when target is non-empty, else plain text. Callers use it only while
  // m_linksEnabled, so the plain report is the same with or without links.
  void AddLinkOrText(const StringBase &target, const StringBase &text, const StringBase &object);
  // For a fixed-width column: the text cut to its last `width` characters, then blanks to
  // fill the column.
  void AddLinkOrTextPadded(const StringBase &target, const StringBase &text,
                           const StringBase &object, int width);

  // The slack equation of a path kind, empty when the kind has none.
  const StringBase &SlackEquation(const char *pathKind) const;

  // ---- Formatter state, grouped by the file that owns it ----

  // Records (transform/Records.cpp): the sink's record interface, when it has one, the records
  // being filled, and the totals so far.
  Qv_RecordSink *m_records = nullptr;
  bool m_inListing = false;
  Qv_PathRecord m_pathRecord;
  std::optional<Qv_PathData> m_pathClassification;
  unsigned long long m_listings = 0;
  bool m_inConstraint = false;
  Qv_ConstraintRecord m_constraintRecord;
  Qv_HeaderRecord m_headerRecord;
  Qv_ReportTotals m_totals;

  // Report header (report/header/Header.cpp): switches it sets for every later section.
  bool m_reportMinPaths = false; // paths are grouped (setup/hold) and their labels say so
  StringBase m_architecture;     // the device family, object of delay-name links
  bool m_linksEnabled = false;   // a physical design: names become links
  bool m_advancedReport = false; // unconstrained paths are not classified
  bool m_firstEnvVar = true;

  // Constraint banner (report/constraints/Banner.cpp).
  StringBase m_constraintName; // titles the hold-violation subtopic
  bool m_firstConstraint = true;

  // Timegroups (report/constraints/TimeGroups.cpp).
  bool m_firstTimeGroup = true;

  // Footer (report/header/Footer.cpp): footnote numbers marked since the last footer.
  bool m_firstFootnoteExplanation = true;
  std::vector<int> m_footnotes;

  // Path listing frame (report/paths/PathFrame.cpp): the path groups the current constraint
  // has opened; every constraint banner re-arms them.
  bool m_firstSetupPaths = true;
  bool m_firstHoldPaths = true;
  bool m_firstFastestPaths = true;
  bool m_firstSlowestPaths = true;

  // Path delay table (report/paths/DelayTable.cpp): the rows of the table being printed, its
  // location column, and reused buffers for what it hands to the sink.
  int m_locationWidth = 0;
  std::vector<PathElementRecord> m_pathElements;
  std::vector<Xml_Text> m_pathBels;
  int m_pathElementIndex = 0;
  // The link objects built for delay tables, one per table and per net row: kept so that its
  // capacity is reused rather than grown each time.
  StringBase m_linkObject;
  StringBase m_sinkText; // of SinkText

  // Data sheet (report/datasheet/): column widths read from each list, the previous row's
  // first column, and whether its heading has been written.
  static constexpr int kDataSheetNameWidth = 15; // until a table widens it
  int m_dataSheetNameWidth = kDataSheetNameWidth;
  uint32_t m_destWidth = 0;
  uint32_t m_srcWidth = 0;
  uint32_t m_phaseWidth = 0;
  StringBase m_lastRowName;
  StringBase m_dashes;
  bool m_firstDataSheet = true;

  // The transform itself (transform/): the options copied at construction, the two fixed
  // tables, and the scratch buffer of AddFormattedText.
  bool m_hidePhysicalResources;
  bool m_hideLocationColumn;
  std::map<Xml_String, StringBase> m_slackEquations;
  std::vector<Xml_String> m_sectionElements;
  StringBase m_formatted;

private:
  bool RunParse(const char *fileName, const char *data, size_t size, size_t chunkSize);
  // Every field a report sets back to its value before the report.
  void ResetReportState();
  // Hands the sink the end of the records; `complete` as returned by Format() unless that
  // fails too.
  bool EndFormat(bool complete);
  void IssueUnknownError();

  ElementNameCache m_elementNames;
  // Section elements open around the parser's position; nodes completed while none is open
  // are never read by any handler and are dropped at once.
  int m_openSections = 0;
  bool m_formatListingsEarly = true;
};
