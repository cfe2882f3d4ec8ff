/*
 * Maps each element name of the report's vocabulary to the Qv_TransformXml member that formats it,
 * in one process-wide table. Instance makes the registry on first use, RegisterOnce fills it from
 * kBindings at most once however many threads call it, and Find then looks names up without
 * changing the table. ElementNameCache::Fill calls Find for each name it has not seen yet, so the
 * table must be filled before formatting starts, or every lookup yields null. Several names share
 * one handler: olDescend serves olBody, olNetRpt, olPathRpt, olReport, olSumRpt, olTIG and
 * olTerseErrRpt, and olErrRpt also serves olTimeGrpRpt and olVerboseRpt.
 */
#include "HandlerRegistry.h"

#include <mutex>

#include "Qv_TransformXml.h"

namespace {

// The names are string literals, so their text has static storage and stays valid for as long as
// the table refers to it.
struct Binding {
  const char *name;
  // A pointer to a member of Qv_TransformXml, called on the formatter object with one Xml_Node;
  // many entries share olNoop rather than having a member of their own.
  ElementHandler handler;
};

// Every element of the report's vocabulary, in registration order.
const Binding kBindings[] = {
    {"ol2Phase", &Qv_TransformXml::olNoop},
    {"olAbsSlack", &Qv_TransformXml::olNoop},
    {"olActVal", &Qv_TransformXml::olNoop},
    {"olBEL", &Qv_TransformXml::olNoop},
    {"olBlock", &Qv_TransformXml::olNoop},
    {"olBELList", &Qv_TransformXml::olBELList},
    {"olBlockList", &Qv_TransformXml::olBlockList},
    {"olBELName", &Qv_TransformXml::olNoop},
    {"olBlockName", &Qv_TransformXml::olNoop},
    {"olBlocked", &Qv_TransformXml::olNoop},
    {"olBody", &Qv_TransformXml::olDescend},
    {"olClientInfo", &Qv_TransformXml::olClientInfo},
    {"olClk2Pad", &Qv_TransformXml::olClk2Pad},
    {"olClk2PadList", &Qv_TransformXml::olClk2PadList},
    {"olClk2Out", &Qv_TransformXml::olClk2Out},
    {"olClk2OutList", &Qv_TransformXml::olClk2OutList},
    {"olClk2SU", &Qv_TransformXml::olClk2SU},
    {"olClk2SUList", &Qv_TransformXml::olClk2SUList},
    {"olClkDel", &Qv_TransformXml::olNoop},
    {"olClkDest", &Qv_TransformXml::olNoop},
    {"olClkPath", &Qv_TransformXml::olClkPath},
    {"olClkSkew", &Qv_TransformXml::olNoop},
    {"olClkSrc", &Qv_TransformXml::olNoop},
    {"olClkUncert", &Qv_TransformXml::olNoop},
    {"olClock", &Qv_TransformXml::olClock},
    {"olClkTbl", &Qv_TransformXml::olClkTbl},
    {"olCmdLine", &Qv_TransformXml::olNoop},
    {"olComp", &Qv_TransformXml::olNoop},
    {"olCompList", &Qv_TransformXml::olCompList},
    {"olCompName", &Qv_TransformXml::olNoop},
    {"olConnCnt", &Qv_TransformXml::olNoop},
    {"olConst", &Qv_TransformXml::olConst},
    {"olConstCov", &Qv_TransformXml::olConstCov},
    {"olConstHead", &Qv_TransformXml::olConstHead},
    {"olConstList", &Qv_TransformXml::olConstList},
    {"olConstListItem", &Qv_TransformXml::olConstListItem},
    {"olConstSummaryTable", &Qv_TransformXml::olConstSummaryTable},
    {"olConstStats", &Qv_TransformXml::olConstStats},
    {"olConstSummary", &Qv_TransformXml::olConstSummary},
    {"olConstName", &Qv_TransformXml::olNoop},
    {"olConstOffIn", &Qv_TransformXml::olConstOffIn},
    {"olConstOffOut", &Qv_TransformXml::olConstOffOut},
    {"olConstPath", &Qv_TransformXml::olConstPath},
    {"olCopyright", &Qv_TransformXml::olNoop},
    {"olCycles", &Qv_TransformXml::olCycles},
    {"olDataDel", &Qv_TransformXml::olNoop},
    {"olDataDest", &Qv_TransformXml::olNoop},
    {"olDataPath", &Qv_TransformXml::olDataPath},
    {"olDataSheet", &Qv_TransformXml::olDataSheet},
    {"olDataSrc", &Qv_TransformXml::olNoop},
    {"olDel", &Qv_TransformXml::olNoop},
    {"olDelConst", &Qv_TransformXml::olNoop},
    {"olDelInfo", &Qv_TransformXml::olNoop},
    {"olDelNet", &Qv_TransformXml::olDelNet},
    {"olDelType", &Qv_TransformXml::olNoop},
    {"olDerating", &Qv_TransformXml::olDerating},
    {"olDesign", &Qv_TransformXml::olNoop},
    {"olDest", &Qv_TransformXml::olNoop},
    {"olDestClk", &Qv_TransformXml::olNoop},
    {"olDetNet", &Qv_TransformXml::olDetNet},
    {"olDetPath", &Qv_TransformXml::olDetPath},
    {"olDetSkewNet", &Qv_TransformXml::olDetSkewNet},
    {"olDevInfo", &Qv_TransformXml::olDevInfo},
    {"olDevName", &Qv_TransformXml::olNoop},
    {"olDriver", &Qv_TransformXml::olNoop},
    {"olEnvVar", &Qv_TransformXml::olEnvVar},
    {"olFootnote", &Qv_TransformXml::olFootnote},
    {"olFootnoteExplanation", &Qv_TransformXml::olFootnoteExplanation},
    {"olErrCnt", &Qv_TransformXml::olNoop},
    {"olErrCntSetup", &Qv_TransformXml::olNoop},
    {"olErrCntHold", &Qv_TransformXml::olNoop},
    {"olErrRpt", &Qv_TransformXml::olErrRpt},
    {"olExecVer", &Qv_TransformXml::olNoop},
    {"olFallFall", &Qv_TransformXml::olNoop},
    {"olFallRise", &Qv_TransformXml::olNoop},
    {"olFanCnt", &Qv_TransformXml::olNoop},
    {"olFoot", &Qv_TransformXml::olFoot},
    {"olGuarInSetup", &Qv_TransformXml::olNoop},
    {"olGuaranteed", &Qv_TransformXml::olNoop},
    {"olH2ClkTime", &Qv_TransformXml::olNoop},
    {"olHead", &Qv_TransformXml::olHead},
    {"olInstantiated", &Qv_TransformXml::olNoop},
    {"olItemCnt", &Qv_TransformXml::olNoop},
    {"olItemLimit", &Qv_TransformXml::olNoop},
    {"olLoad", &Qv_TransformXml::olNoop},
    {"olLogDel", &Qv_TransformXml::olNoop},
    {"olLogLvls", &Qv_TransformXml::olNoop},
    {"olMacList", &Qv_TransformXml::olMacList},
    {"olMacName", &Qv_TransformXml::olNoop},
    {"olMaxCombDel", &Qv_TransformXml::olNoop},
    {"olMaxDel", &Qv_TransformXml::olNoop},
    {"olMaxFreq", &Qv_TransformXml::olNoop},
    {"olMaxFromToDel", &Qv_TransformXml::olNoop},
    {"olMaxInAfterClk", &Qv_TransformXml::olNoop},
    {"olMaxNetDel", &Qv_TransformXml::olNoop},
    {"olMaxNetSkew", &Qv_TransformXml::olNoop},
    {"olMaxOff", &Qv_TransformXml::olNoop},
    {"olMaxOutBeforeClk", &Qv_TransformXml::olNoop},
    {"olMinInBeforeClk", &Qv_TransformXml::olNoop},
    {"olMinOff", &Qv_TransformXml::olNoop},
    {"olMinOutAfterClk", &Qv_TransformXml::olNoop},
    {"olMinPer", &Qv_TransformXml::olNoop},
    {"olModOffOut", &Qv_TransformXml::olModOffOut},
    {"olNet", &Qv_TransformXml::olNoop},
    {"olNetCnt", &Qv_TransformXml::olNoop},
    {"olNetDel", &Qv_TransformXml::olNetDel},
    {"olNetDelInfo", &Qv_TransformXml::olNoop},
    {"olNetRpt", &Qv_TransformXml::olDescend},
    {"olNetSkew", &Qv_TransformXml::olNetSkew},
    {"olNonDedClk", &Qv_TransformXml::olNoop},
    {"olNonDedClks", &Qv_TransformXml::olNonDedClks},
    {"olNotMet", &Qv_TransformXml::olNoop},
    {"olOff", &Qv_TransformXml::olNoop},
    {"olOffDest", &Qv_TransformXml::olNoop},
    {"olOffSrc", &Qv_TransformXml::olNoop},
    {"olPCF", &Qv_TransformXml::olNoop},
    {"olPad2Pad", &Qv_TransformXml::olPad2Pad},
    {"olPad2PadList", &Qv_TransformXml::olPad2PadList},
    {"olPathCnt", &Qv_TransformXml::olNoop},
    {"olPathDel", &Qv_TransformXml::olPathDel},
    {"olPathRpt", &Qv_TransformXml::olDescend},
    {"olPathRptBanner", &Qv_TransformXml::olPathRptBanner},
    {"olRacePathRpt", &Qv_TransformXml::olRacePathRpt},
    {"olPct", &Qv_TransformXml::olNoop},
    {"olPctLog", &Qv_TransformXml::olNoop},
    {"olPctRoute", &Qv_TransformXml::olNoop},
    {"olPinList", &Qv_TransformXml::olPinList},
    {"olPinName", &Qv_TransformXml::olNoop},
    {"olProc", &Qv_TransformXml::olNoop},
    {"olRacePath", &Qv_TransformXml::olRacePath},
    {"olReport", &Qv_TransformXml::olDescend},
    {"olReqVal", &Qv_TransformXml::olNoop},
    {"olRiseFall", &Qv_TransformXml::olNoop},
    {"olRiseRise", &Qv_TransformXml::olNoop},
    {"olRouteDel", &Qv_TransformXml::olNoop},
    {"olRptInfo", &Qv_TransformXml::olRptInfo},
    {"olSU2ClkTime", &Qv_TransformXml::olNoop},
    {"olSUH2Clk", &Qv_TransformXml::olSUH2Clk},
    {"olSUH2ClkList", &Qv_TransformXml::olSUH2ClkList},
    {"olOffsetTables", &Qv_TransformXml::olOffsetTables},
    {"olOffsetInTable", &Qv_TransformXml::olOffsetInTable},
    {"olOffInTblRow", &Qv_TransformXml::olOffInTblRow},
    {"olOffsetOutTable", &Qv_TransformXml::olOffsetOutTable},
    {"olOffOutTblRow", &Qv_TransformXml::olOffOutTblRow},
    {"olSUHTime", &Qv_TransformXml::olSUHTime},
    {"olSUHSlackTime", &Qv_TransformXml::olSUHSlackTime},
    {"olSUTime", &Qv_TransformXml::olNoop},
    {"olScore", &Qv_TransformXml::olNoop},
    {"olSig", &Qv_TransformXml::olNoop},
    {"olSigConn", &Qv_TransformXml::olSigConn},
    {"olSigList", &Qv_TransformXml::olSigList},
    {"olSigName", &Qv_TransformXml::olNoop},
    {"olSite", &Qv_TransformXml::olNoop},
    {"olSkew", &Qv_TransformXml::olNoop},
    {"olSkewNet", &Qv_TransformXml::olSkewNet},
    {"olSlack", &Qv_TransformXml::olNoop},
    {"olSlackNet", &Qv_TransformXml::olSlackNet},
    {"olSpeedGrade", &Qv_TransformXml::olNoop},
    {"olSpeedVer", &Qv_TransformXml::olNoop},
    {"olSrc", &Qv_TransformXml::olNoop},
    {"olSrcClk", &Qv_TransformXml::olNoop},
    {"olSrcSite", &Qv_TransformXml::olNoop},
    {"olStats", &Qv_TransformXml::olStats},
    {"olSum", &Qv_TransformXml::olSum},
    {"olSumRpt", &Qv_TransformXml::olDescend},
    {"olTIG", &Qv_TransformXml::olDescend},
    {"olTIGHead", &Qv_TransformXml::olTIGHead},
    {"olTIGName", &Qv_TransformXml::olNoop},
    {"olTemp", &Qv_TransformXml::olNoop},
    {"olTerseErrRpt", &Qv_TransformXml::olDescend},
    {"olTime", &Qv_TransformXml::olNoop},
    {"olTimeConst", &Qv_TransformXml::olNoop},
    {"olTimeGrp", &Qv_TransformXml::olTimeGrp},
    {"olTimeGrpName", &Qv_TransformXml::olNoop},
    {"olTimeGrpRpt", &Qv_TransformXml::olErrRpt},
    {"olTimeStamp", &Qv_TransformXml::olNoop},
    {"olTotDel", &Qv_TransformXml::olNoop},
    {"olTotPathDel", &Qv_TransformXml::olNoop},
    {"olUnconst", &Qv_TransformXml::olNoop},
    {"olUnconstLimit", &Qv_TransformXml::olNoop},
    {"olUnconstOffIn", &Qv_TransformXml::olUnconstOffIn},
    {"olUnconstOffOut", &Qv_TransformXml::olUnconstOffOut},
    {"olUnconstPath", &Qv_TransformXml::olUnconstPath},
    {"olUnmetConstCnt", &Qv_TransformXml::olUnmetConstCnt},
    {"olVerboseRpt", &Qv_TransformXml::olErrRpt},
    {"olVolt", &Qv_TransformXml::olNoop},
    {"olWarn", &Qv_TransformXml::olWarn},
    {"olInfo", &Qv_TransformXml::olInfo},
    {"olDebug", &Qv_TransformXml::olDebug},
};

// Initial size of the table; it grows as a hash table does (load factor 1).
constexpr size_t kInitialBuckets = 100;

} // namespace

// A function-local static: built on the first call, constructed only once even when threads race
// to it, and kept until the program exits. Construction leaves the table empty; filling is
// RegisterOnce's job.
HandlerRegistry &HandlerRegistry::Instance() {
  static HandlerRegistry registry;
  return registry;
}

// The table starts with 100 buckets and may hold at most one entry per bucket on average;
// kBindings has more than 100 entries, so it rehashes to more buckets at least once while Fill
// runs.
HandlerRegistry::HandlerRegistry() : m_handlers(kInitialBuckets) {
  m_handlers.max_load_factor(1.0f);
}

// std::call_once runs Fill once per process; concurrent callers wait until it has finished, and
// later calls return at once. If Fill threw, the flag would stay unset and the exception would
// reach the caller, so the next call would run Fill again.
void HandlerRegistry::RegisterOnce() {
  static std::once_flag filled;
  std::call_once(filled, [this] { Fill(); });
}

void HandlerRegistry::Fill() {
  // A second Fill on a table that already holds bindings adds nothing and leaves m_fillCount
  // unchanged.
  if (!m_handlers.empty())
    return;
  // emplace never replaces a key already present, so if a name appeared twice in kBindings its
  // earlier binding would be the one kept.
  for (const Binding &binding : kBindings)
    m_handlers.emplace(binding.name, binding.handler);
  // Reached only by a fill that inserted the bindings; the early return above is never counted.
  ++m_fillCount;
}

// An exact-key lookup that never fills the table: a name outside the vocabulary, or any name asked
// for before the table is filled, gives null. For example, "olReport" yields
// &Qv_TransformXml::olDescend, while "olReports" yields null.
ElementHandler HandlerRegistry::Find(std::string_view name) const {
  auto found = m_handlers.find(name);
  // A null result is kept by ElementNameCache as the name's handler like any other, so an unknown
  // element name is looked up here once per distinct name rather than once per node.
  return found == m_handlers.end() ? nullptr : found->second;
}
