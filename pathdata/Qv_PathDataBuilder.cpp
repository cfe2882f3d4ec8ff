// Path classification: which facts of a failing or unconstrained path point at a likely cause.
#include "Qv_PathDataBuilder.h"

#include "NodeToolkit.h"

namespace {

// True when the first occurrence of `suffix` in `text` is at its very end: a site names the pin
// it passes through last, and the same letters earlier in the name mean something else.
bool EndsWithFirstOccurrence(const StringBase &text, const char *suffix) {
  // GetIndexOfString finds the first match only. "SLICE.CE" with ".CE" gives index 5; 5 + 3 equals
  // length 8, so true. In "A.CEX.CE" the first match is at 1, and 1 + 3 is not 8, so false.
  const size_t index = text.GetIndexOfString(suffix, StringBase::kExact);
  return index != StringBase::npos && index + std::strlen(suffix) == text.Length();
}

// Case-sensitive substring test, so "state" does not match "STATE".
bool Contains(const StringBase &text, const char *part) {
  return text.GetIndexOfString(part, StringBase::kExact) != StringBase::npos;
}

} // namespace

// m_handlers is set from the shared table that Handlers builds once.
Qv_PathDataBuilder::Qv_PathDataBuilder() : m_handlers(Handlers()) {}

// Built on first use and shared by all builders. Two pairs of element names map to the same
// handler, and an element whose name is not listed is simply skipped by RunHandler.
const Qv_PathDataBuilder::HandlerTable &Qv_PathDataBuilder::Handlers() {
  static const HandlerTable table = {
      {"olConstOffIn", &Qv_PathDataBuilder::OffsetInPath},
      {"olConstOffOut", &Qv_PathDataBuilder::OffsetOutPath},
      {"olModOffOut", &Qv_PathDataBuilder::OffsetOutPath},
      {"olConstPath", &Qv_PathDataBuilder::ConstrainedPath},
      {"olRacePath", &Qv_PathDataBuilder::RacePath},
      {"olUnconstPath", &Qv_PathDataBuilder::UnconstrainedPath},
      {"olUnconstOffOut", &Qv_PathDataBuilder::UnconstrainedOffsetOutPath},
      {"olUnconstOffIn", &Qv_PathDataBuilder::UnconstrainedOffsetInPath},
      {"olDetPath", &Qv_PathDataBuilder::PathDetail},
      {"olDataPath", &Qv_PathDataBuilder::PathDetail},
      {"olPathDel", &Qv_PathDataBuilder::DelayLine},
  };
  return table;
}

Qv_PathDataBuilder::~Qv_PathDataBuilder() = default;

// Order matters here: the element's own handler sets the path kind and its slack first, then its
// direct children (details, delay lines) add facts. Values measured along the path are copied only
// for failing paths, while the clock rule applies to every path that is kept.
std::unique_ptr<Qv_PathDataImpl> Qv_PathDataBuilder::Build(Xml_Node &path) {
  // Path kinds reset on their own; this keeps an element that is no path from inheriting the
  // facts of an earlier one.
  Reset();
  RunHandler(path);
  if (!IsExamined())
    return nullptr;
  RunChildHandlers(path);
  // A path element nested in the detail starts over, and may leave nothing to report.
  if (!IsExamined())
    return nullptr;

  std::unique_ptr<Qv_PathDataImpl> record(new Qv_PathDataImpl);
  record->m_flags = m_flags;
  if (IsFailing()) {
    // Both thresholds are strict: a delay or fanout exactly at the limit is not reported.
    if (m_maxNetDelay > kHighNetDelay)
      record->m_highNetDelay.reset(new Qv_HighNetDelayInfo{m_maxNetDelayNet, m_maxNetDelay});
    if (m_maxFanout > kHighFanout)
      record->m_highFanout.reset(
          new Qv_HighFanoutInfo{m_maxFanoutNet, static_cast<uint32_t>(m_maxFanout)});
    record->m_logicPortion = m_logicPortion;
    record->m_missedGoal = m_missedGoal;
  }
  ApplyClockRule(*record);
  return record;
}

// Every per-path accumulator returns to its empty or zero state; each path-kind handler calls this
// first, so nested or successive path elements never mix their facts.
void Qv_PathDataBuilder::Reset() {
  m_sourceClock.Empty();
  m_destClock.Empty();
  m_maxNetDelayNet.Empty();
  m_maxFanoutNet.Empty();
  m_maxNetDelay = 0.0;
  m_maxFanout = 0;
  m_flags = 0;
  m_logicPortion = 0.0;
  m_missedGoal = 0.0;
  m_slack = 0.0;
  m_carryCount = 0;
}

// Dispatches through a member-function pointer chosen by element name; an element with an unknown
// name changes nothing.
void Qv_PathDataBuilder::RunHandler(Xml_Node &element) {
  auto found = m_handlers.find(element.name());
  if (found != m_handlers.end())
    (this->*found->second)(element);
}

// Only direct child elements are dispatched; deeper levels are reached because PathDetail calls
// this again on its own children.
void Qv_PathDataBuilder::RunChildHandlers(Xml_Node &parent) {
  for (Xml_Node child = parent.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
    if (child.isElement())
      RunHandler(child);
  }
}

// The flag is set after ReadSlackAndRequirement, which only ORs in flags, so Reset at the top is
// the only thing that clears it.
void Qv_PathDataBuilder::OffsetInPath(Xml_Node &path) {
  Reset();
  ReadSlackAndRequirement(path, "olOff");
  m_flags |= PathFlag::OffsetIn;
}

void Qv_PathDataBuilder::OffsetOutPath(Xml_Node &path) {
  Reset();
  ReadSlackAndRequirement(path, "olOff");
  m_flags |= PathFlag::OffsetOut;
}

// Period is set before reading slack, and survives because ReadSlackAndRequirement only ORs in
// flags.
void Qv_PathDataBuilder::ConstrainedPath(Xml_Node &path) {
  Reset();
  const std::string *constType = path.findAttribute("constType");
  if (constType && *constType == "period")
    m_flags |= PathFlag::Period;
  ReadSlackAndRequirement(path, "olDelConst");
}

// With no requirement name, a race path gets no missed-goal figure and no requirement flags, but
// clock uncertainty and skew are still checked.
void Qv_PathDataBuilder::RacePath(Xml_Node &path) {
  Reset();
  ReadSlackAndRequirement(path, nullptr);
}

// These handlers assign the flags outright, which matches OR-ing them after Reset. They read no
// slack, only endpoint kinds.
void Qv_PathDataBuilder::UnconstrainedPath(Xml_Node &path) {
  Reset();
  m_flags = PathFlag::Period | PathFlag::Unconstrained;
  ReadEndpointKinds(path);
}

void Qv_PathDataBuilder::UnconstrainedOffsetOutPath(Xml_Node &path) {
  Reset();
  m_flags = PathFlag::Unconstrained | PathFlag::OffsetOut;
  ReadEndpointKinds(path);
}

void Qv_PathDataBuilder::UnconstrainedOffsetInPath(Xml_Node &path) {
  Reset();
  m_flags = PathFlag::Unconstrained | PathFlag::OffsetIn;
  ReadEndpointKinds(path);
}

// Missed goal is the slack as a percentage of the requirement, sign flipped: slack -0.5 and
// requirement 5.0 give -0.5 / 5.0 * -100 = 10. A requirement of zero or less is skipped, which
// avoids a division by zero.
void Qv_PathDataBuilder::ReadSlackAndRequirement(Xml_Node &path, const char *requirementName) {
  GetChildDouble(path, "olSlack", m_slack);
  if (!IsFailing())
    return;
  double requirement = 0.0;
  if (requirementName && GetChildDouble(path, requirementName, requirement) && requirement > 0.0) {
    m_missedGoal = m_slack / requirement * -100.0;
    if (requirement < kSmallRequirement)
      m_flags |= PathFlag::SmallRequirement;
    if (requirement < kRoundingError)
      m_flags |= PathFlag::RoundingError;
  }
  double uncertainty = 0.0;
  // Uncertainty and skew share one threshold, and both tests are strict.
  if (GetChildDouble(path, "olClkUncert", uncertainty) && uncertainty > kLargeClockSpread)
    m_flags |= PathFlag::LargeClockUncertainty;
  double skew = 0.0;
  if (GetChildDouble(path, "olClkSkew", skew) && skew > kLargeClockSpread)
    m_flags |= PathFlag::LargeSkew;
}

// Only the BEL types PAD and FF set flags, and other types leave the endpoint unmarked. Setup is
// set by the mere presence of an olSUTime child, whatever its value.
void Qv_PathDataBuilder::ReadEndpointKinds(Xml_Node &path) {
  StringBase kind;
  if (GetChildAttribute(path, "olSrc", "BELType", kind)) {
    if (kind == "PAD")
      m_flags |= PathFlag::SourcePad;
    else if (kind == "FF")
      m_flags |= PathFlag::SourceFF;
  }
  if (GetChildAttribute(path, "olDest", "BELType", kind)) {
    if (kind == "PAD")
      m_flags |= PathFlag::DestinationPad;
    else if (kind == "FF")
      m_flags |= PathFlag::DestinationFF;
  }
  Xml_Node setupTime;
  if (FindChild(path, "olSUTime", setupTime))
    m_flags |= PathFlag::Setup;
}

// The clocks are read for every examined path and feed ApplyClockRule. The logic portion is read
// only for failing ones, and then each delay line below is handled.
void Qv_PathDataBuilder::PathDetail(Xml_Node &detail) {
  if (!IsExamined())
    return;
  GetChildText(detail, "olSrcClk", m_sourceClock);
  GetChildText(detail, "olDestClk", m_destClock);
  if (IsFailing())
    GetChildDouble(detail, "olPctLog", m_logicPortion);
  RunChildHandlers(detail);
}

// The site is counted before the carry test, so the flag is set on the first failing line whose
// site brings the count past kLongCarryChain.
void Qv_PathDataBuilder::DelayLine(Xml_Node &line) {
  if (!IsExamined())
    return;
  StringBase site;
  if (GetChildText(line, "olSite", site))
    ExamineSite(site);
  // Unconstrained paths are only told what they pass through; the rest concerns why a path
  // misses its requirement.
  if (!IsFailing())
    return;
  if (m_carryCount > kLongCarryChain)
    m_flags |= PathFlag::LongCarryChain;
  ExamineNet(line);
  ExamineStateMachine(line);
  // Only the exact attribute value "TRUE" marks a hold violation.
  const std::string *holdTime = line.findAttribute("olHoldTime");
  if (holdTime && *holdTime == "TRUE")
    m_flags |= PathFlag::HoldTimeViolated;
}

void Qv_PathDataBuilder::ExamineSite(const StringBase &site) {
  // The first test that holds wins: a buffer named in the site says more than its pin suffix.
  if (Contains(site, "TBUF"))
    m_flags |= PathFlag::PassThruTBUF;
  else if (Contains(site, "BUFGMUX"))
    m_flags |= PathFlag::PassThruBUFGMUX;
  else if (EndsWithFirstOccurrence(site, ".CE"))
    m_flags |= PathFlag::PassThruCE;
  else if (EndsWithFirstOccurrence(site, ".T") || EndsWithFirstOccurrence(site, ".T1") ||
           EndsWithFirstOccurrence(site, ".T2"))
    m_flags |= PathFlag::PassThruIOBTristateEnable;
  else if (EndsWithFirstOccurrence(site, ".CIN") || EndsWithFirstOccurrence(site, ".COUT"))
    ++m_carryCount;
}

// Only delay lines whose type is "net" in any case and that name a component are weighed. Fanout
// starts at 0 when olFanCnt is absent, so such a line never beats the running maximum, which also
// starts at 0.
void Qv_PathDataBuilder::ExamineNet(Xml_Node &line) {
  StringBase delayType;
  StringBase net;
  if (!GetChildText(line, "olDelType", delayType) ||
      delayType.Compare("net", StringBase::kIgnoreCase) != 0 || !GetChildText(line, "olComp", net))
    return;
  // Strictly greater: on a tie the earlier net of the path is the one reported.
  int fanout = 0;
  GetChildInt(line, "olFanCnt", fanout);
  if (fanout > m_maxFanout) {
    m_maxFanout = fanout;
    m_maxFanoutNet = net;
  }
  Xml_Node info;
  double delay = 0.0;
  if (FindChild(line, "olDelInfo", info) && GetNodeDouble(info, delay) && delay > m_maxNetDelay) {
    m_maxNetDelay = delay;
    m_maxNetDelayNet = net;
  }
}

// Once a state BEL has been seen, later lines skip the search; the first olBEL element whose text
// contains "state" sets the flag.
void Qv_PathDataBuilder::ExamineStateMachine(Xml_Node &line) {
  if (m_flags & PathFlag::StateMachine)
    return;
  StringBase bel;
  for (const Xml_Node &element : line.getElementsByTagName("olBEL")) {
    if (GetNodeText(element, bel) && Contains(bel, "state")) {
      m_flags |= PathFlag::StateMachine;
      return;
    }
  }
}

// Uses the clocks from the last detail read. A missing clock on either side leaves both the
// same-clock flag and the cross-clock fact unset.
void Qv_PathDataBuilder::ApplyClockRule(Qv_PathDataImpl &record) const {
  if (m_sourceClock.IsEmpty() || m_destClock.IsEmpty())
    return;
  if (m_sourceClock == m_destClock)
    record.m_flags |= PathFlag::SameClock;
  else
    record.m_crossClock.reset(new Qv_CrossClockInfo{m_sourceClock, m_destClock});
}
