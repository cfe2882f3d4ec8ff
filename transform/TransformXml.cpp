#include <cstdint>
#include <exception>

#include "HandlerRegistry.h"
#include "Port_MsgMan.h"
#include "Qv_TransformXml.h"

namespace {

// How the formatter's error messages identify their origin. The source file, line numbers and
// revision text are those of the analyser's own formatter and the misspelt "Unkown" is its
// wording: tools that read these messages match them, so they are kept exactly as they are,
// even though none of them describes this code.
constexpr const char *kApplication = "Quorvanelometer";
constexpr const char *kSourceFile = "../s/TransformXml";
constexpr const char *kRevision = "$Revision: 1.6 $";
constexpr int kParseExceptionLine = 816;
constexpr int kXmlExceptionLine = 823;
constexpr int kUnknownExceptionLine = 828;

// Tags of the section elements (bits of the node's mark): in the section list; a section whose
// listings are formatted as each completes; such a section that has dropped a child early (had
// the child been kept, it would stand before any later text); and one whose listings have begun
// to be written, so that its end writes nothing more.
constexpr uint16_t kSectionMark = 1;
constexpr uint16_t kEarlyListingsMark = 2;
constexpr uint16_t kChildDroppedMark = 4;
constexpr uint16_t kListingsBegunMark = 8;

// Sections whose handler writes an optional heading and then each listing in document order,
// reading nothing across listings. Formatting each listing as it completes writes exactly what
// the handler would write at the section's end, while only the listing being read is held. A
// section whose handler reads across its children (a name list's width pass, a data sheet
// table's widths) is not one of them.
struct EarlyListings {
  ElementHandler handler;
  void (Qv_TransformXml::*heading)(); // written once, before the first listing; null: none
  const char *listing; // the listings' name, found anywhere within a child; null: every child
                       // element is a listing
};

constexpr EarlyListings kEarlyListings[] = {
    {&Qv_TransformXml::olDescend, nullptr, nullptr},
    {&Qv_TransformXml::olRacePathRpt, &Qv_TransformXml::BeginHoldViolations, "olRacePath"},
};

const EarlyListings *EarlyListingsOf(ElementHandler handler) {
  for (const EarlyListings &form : kEarlyListings) {
    if (form.handler == handler)
      return &form;
  }
  return nullptr;
}

struct SlackEquationRow {
  const char *pathKind;
  const char *equation;
};

constexpr SlackEquationRow kSlackEquations[] = {
    {"olConstPath", "(requirement - (data path - clock path skew + uncertainty))"},
    {"olConstMinPath", "(requirement - (clock path skew + uncertainty - data path))"},
    {"olUnconstPath", "(data path - clock path skew + uncertainty)"},
    {"olUnconstMinPath", "(data path + uncertainty)"},
    {"olConstOffIn", "(requirement - (data path - clock path - clock arrival + uncertainty))"},
    {"olConstOffInMinPath",
     "(requirement - (clock path + clock arrival + uncertainty - data path))"},
    {"olConstOffInMinGuaranteedPath", "(requirement - (clock arrival + input hold))"},
    {"olConstOffInMinNoDurationPath", "(data path - clock path - clock arrival + uncertainty)"},
    {"olUnconstOffIn", "(data path - clock path + uncertainty)"},
    {"olConstOffOut", "(requirement - (clock arrival + clock path + data path + uncertainty))"},
    {"olUnconstOffOut", "(clock path + data path + uncertainty)"},
    {"olRacePath", "(requirement - (clock path skew + uncertainty - data path))"},
    {"olCombConstPath", "(requirement - data path)"},
    {"olCombUnconstPath", "(data path)"},
};

// Elements formatted, and then dropped, as soon as they are complete.
constexpr const char *kSectionElements[] = {
    "olHead",
    "olWarn",
    "olInfo",
    "olDebug",
    "olSum",
    "olFoot",
    "olNonDedClks",
    "olConstList",
    "olConstSummaryTable",
    "olDerating",
    "olCycles",
    "olTIG",
    "olTimeGrp",
    "olUnmetConstCnt",
    "olConstHead",
    "olPathRpt",
    "olPathRptBanner",
    "olRacePathRpt",
    "olNetRpt",
    "olDataSheet",
    "olSUH2ClkList",
    "olOffsetTables",
    "olOffsetOutTable",
    "olOffsetInTable",
    "olClk2SUList",
    "olClk2PadList",
    "olClk2OutList",
    "olPad2PadList",
    "olClkTbl",
    "olClientInfo",
};

} // namespace

Qv_TransformXml::Qv_TransformXml(const StringBase &fileName, Qv_DisplayXml *display,
                                 const Qv_FormatOptions *options)
    : Qv_FormatXmlReportImpl(fileName, display, options), Xml_NotifyingParser(),
      m_dashes('-', kDataSheetNameWidth, StringBase::npos),
      m_hidePhysicalResources(options && options->IsHidePhysicalResources()),
      m_hideLocationColumn(options && options->IsHideLocationColumn()) {
  for (const SlackEquationRow &row : kSlackEquations)
    m_slackEquations.emplace(Xml_String(row.pathKind), StringBase(row.equation));
  for (const char *name : kSectionElements)
    m_sectionElements.emplace_back(name);
  HandlerRegistry::Instance().RegisterOnce();
}

Qv_TransformXml::~Qv_TransformXml() = default;

bool Qv_TransformXml::Format() {
  return RunParse(m_fileName.c_str(), nullptr, 0, Xml_NotifyingParser::kChunkSize);
}

bool Qv_TransformXml::FormatMemory(const char *data, size_t size, const char *name,
                                   size_t chunkSize) {
  const StringBase fileName = m_fileName;
  m_fileName = name;
  const bool result = RunParse(nullptr, data, size, chunkSize);
  m_fileName = fileName;
  return result;
}

bool Qv_TransformXml::RunParse(const char *fileName, const char *data, size_t size,
                               size_t chunkSize) {
  ResetReportState();
  const char *reportName = m_fileName.c_str();
  try {
    if (fileName)
      parse(fileName);
    else
      parseMemory(data, size, chunkSize);
    return EndFormat(true);
  } catch (const Xml_ParseException &exception) {
    Port_MsgManData::createObject(kApplication, kSourceFile, kParseExceptionLine, kRevision,
                                  m_messageHandler)
        .issueError("Xml Parser Exception code %d %s parsing file %s", exception.getCode(),
                    exception.what(), reportName);
  } catch (const Xml_Exception &exception) {
    Port_MsgManData::createObject(kApplication, kSourceFile, kXmlExceptionLine, kRevision,
                                  m_messageHandler)
        .issueError("Xml Exception code %d : %s parsing file %s", exception.getCode(),
                    exception.what(), reportName);
  } catch (...) {
    // A sink or handler failed: nothing more is handed to the sink.
    IssueUnknownError();
    return false;
  }
  // The report could not be read to its end: what it held so far still ends with its totals.
  return EndFormat(false);
}

void Qv_TransformXml::ResetReportState() {
  Limits limits = this->limits();
  limits.maxDocumentBytes = m_maxSectionMemory;
  setLimits(limits);
  m_elementNames.Clear();
  m_openSections = 0;
  // The sink's record interface, looked for once.
  m_records = dynamic_cast<Qv_RecordSink *>(m_display);
  m_inListing = m_inConstraint = false;
  m_listings = 0;
  m_pathClassification.reset();
  m_totals = Qv_ReportTotals();
  // Everything a report sets for its later sections starts over: a second Format(), after a
  // complete report or one that broke off, formats as the first did.
  m_reportMinPaths = false;
  m_architecture.Empty();
  m_linksEnabled = false;
  m_advancedReport = false;
  m_firstEnvVar = true;
  m_constraintName.Empty();
  m_firstConstraint = true;
  m_firstTimeGroup = true;
  m_firstFootnoteExplanation = true;
  m_footnotes.clear();
  m_firstSetupPaths = m_firstHoldPaths = m_firstFastestPaths = m_firstSlowestPaths = true;
  m_locationWidth = 0;
  m_pathElements.clear();
  m_pathBels.clear();
  m_pathElementIndex = 0;
  m_dataSheetNameWidth = kDataSheetNameWidth;
  m_destWidth = m_srcWidth = m_phaseWidth = 0;
  m_lastRowName.Empty();
  m_dashes = StringBase('-', kDataSheetNameWidth, StringBase::npos);
  m_firstDataSheet = true;
}

bool Qv_TransformXml::EndFormat(bool complete) {
  try {
    EndRecords(complete);
  } catch (...) {
    IssueUnknownError();
    return false;
  }
  return complete;
}

void Qv_TransformXml::IssueUnknownError() {
  Port_MsgManData::createObject(kApplication, kSourceFile, kUnknownExceptionLine, kRevision,
                                m_messageHandler)
      .issueError("Unkown error parsing file %s", m_fileName.c_str());
}

void Qv_TransformXml::nodeStarted(Xml_Node element) {
  // Tagged once here, read when the element (or a text inside it) completes.
  const ElementNameCache::Meaning &meaning =
      m_elementNames.LookUp(element.name(), m_sectionElements);
  uint16_t mark = 0;
  if (meaning.isSection) {
    mark = kSectionMark;
    if (m_formatListingsEarly && EarlyListingsOf(meaning.handler))
      mark |= kEarlyListingsMark;
    ++m_openSections;
  }
  element.setMark(mark);
}

void Qv_TransformXml::nodeCompleted(Xml_Node node) {
  // A text node stands for its parent: a section whose text is complete is formatted in the
  // state it has now, and only the text is dropped afterwards. Only the section's own text (its
  // first child, what its handler reads) does so: text between its child elements would
  // otherwise write the whole section again each time, output growing with the square of it.
  const bool isText = node.isText();
  Xml_Node element = isText ? node.getParentNode() : node;
  if (!element.isElement())
    return;
  const int mark = element.getMark();
  const bool isSection = mark & kSectionMark;
  if (isSection) {
    if (isText) {
      if (element.getFirstChild() == node && !(mark & kChildDroppedMark))
        FormatSection(element);
    } else if (!(mark & kListingsBegunMark)) {
      FormatSection(element);
    }
  } else if (m_openSections > 0) {
    // Part of a section still being read: its handler reads it later, unless it is a listing
    // that can be formatted now.
    Xml_Node parent = node.getParentNode();
    if (!isText && (parent.getMark() & kEarlyListingsMark) && parent.getFirstChild() == node) {
      FormatListings(parent, node);
      parent.removeChild(node);
    }
    return;
  }
  if (isSection && node == element)
    --m_openSections;
  node.getParentNode().removeChild(node);
}

void Qv_TransformXml::FormatSection(Xml_Node &element) { Dispatch(element); }

void Qv_TransformXml::FormatListings(Xml_Node &section, const Xml_Node &child) {
  const EarlyListings &form =
      *EarlyListingsOf(m_elementNames.LookUp(section.name(), m_sectionElements).handler);
  uint16_t mark = static_cast<uint16_t>(section.getMark() | kChildDroppedMark);
  // The listings within the child in document order, as the handler would find them: the
  // child itself first.
  Xml_Node self = child;
  Xml_NodeList within;
  const bool isListing = !form.listing || child.hasName(form.listing);
  if (form.listing)
    within = child.getElementsByTagName(form.listing);
  if ((isListing || within.getLength() > 0) && !(mark & kListingsBegunMark)) {
    mark |= kListingsBegunMark;
    if (form.heading)
      (this->*form.heading)();
  }
  section.setMark(mark);
  if (isListing)
    Dispatch(self);
  for (Xml_Node listing : within)
    Dispatch(listing);
}

void Qv_TransformXml::Dispatch(Xml_Node &element) {
  if (!element.isElement())
    return;
  const ElementHandler handler = m_elementNames.LookUp(element.name(), m_sectionElements).handler;
  if (handler)
    (this->*handler)(element);
}

size_t Qv_TransformXml::DispatchDescendants(const Xml_Node &element, const char *name) {
  const Xml_NodeList found = element.getElementsByTagName(name);
  for (Xml_Node descendant : found)
    Dispatch(descendant);
  return found.getLength();
}

void Qv_TransformXml::olNoop(Xml_Node &) {}

void Qv_TransformXml::olDescend(Xml_Node &element) {
  // Collected first: a child's handler may not change the list being walked.
  Xml_NodeList children = element.getChildNodes();
  for (size_t i = 0; i < children.getLength(); ++i) {
    Xml_Node child = children.item(i);
    if (child.isElement())
      Dispatch(child);
  }
}

void Qv_TransformXml::olClock(Xml_Node &) {}

void Qv_TransformXml::olClkTbl(Xml_Node &) {}

void Qv_TransformXml::readProgress(uint64_t bytesRead, uint64_t fileSize) {
  if (m_progressListener)
    m_progressListener->OnProgress(bytesRead, fileSize);
}

const StringBase &Qv_TransformXml::SlackEquation(const char *pathKind) const {
  static const StringBase kNone;
  auto found = m_slackEquations.find(Xml_String(pathKind));
  return found == m_slackEquations.end() ? kNone : found->second;
}
