#include "HandlerRegistry.h"

#include <mutex>

namespace {

struct Binding {
  const char *name;
  Qv_TransformXml::ElementHandler handler;
};

// Every element of the report's vocabulary, in registration order.
const Binding kBindings[] = {
    {"ol2Phase", &Qv_TransformXml::olNoop},
    {"olAbsSlack", &Qv_TransformXml::olNoop},
    {"olActVal", &Qv_TransformXml::olNoop},
    {"olBEL", &Qv_TransformXml::olNoop},
    {"olBlock", &Qv_TransformXml::olNoop},
    {"olBELList", &Qv_TransformXml::olNoop},
    {"olBlockList", &Qv_TransformXml::olNoop},
    {"olBELName", &Qv_TransformXml::olNoop},
    {"olBlockName", &Qv_TransformXml::olNoop},
    {"olBlocked", &Qv_TransformXml::olNoop},
    {"olBody", &Qv_TransformXml::olDescend},
    {"olClientInfo", &Qv_TransformXml::olNoop},
    {"olClk2Pad", &Qv_TransformXml::olNoop},
    {"olClk2PadList", &Qv_TransformXml::olNoop},
    {"olClk2Out", &Qv_TransformXml::olNoop},
    {"olClk2OutList", &Qv_TransformXml::olNoop},
    {"olClk2SU", &Qv_TransformXml::olNoop},
    {"olClk2SUList", &Qv_TransformXml::olNoop},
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
    {"olCompList", &Qv_TransformXml::olNoop},
    {"olCompName", &Qv_TransformXml::olNoop},
    {"olConnCnt", &Qv_TransformXml::olNoop},
    {"olConst", &Qv_TransformXml::olNoop},
    {"olConstCov", &Qv_TransformXml::olNoop},
    {"olConstHead", &Qv_TransformXml::olNoop},
    {"olConstList", &Qv_TransformXml::olNoop},
    {"olConstListItem", &Qv_TransformXml::olNoop},
    {"olConstSummaryTable", &Qv_TransformXml::olNoop},
    {"olConstStats", &Qv_TransformXml::olNoop},
    {"olConstSummary", &Qv_TransformXml::olNoop},
    {"olConstName", &Qv_TransformXml::olNoop},
    {"olConstOffIn", &Qv_TransformXml::olConstOffIn},
    {"olConstOffOut", &Qv_TransformXml::olConstOffOut},
    {"olConstPath", &Qv_TransformXml::olConstPath},
    {"olCopyright", &Qv_TransformXml::olNoop},
    {"olCycles", &Qv_TransformXml::olNoop},
    {"olDataDel", &Qv_TransformXml::olNoop},
    {"olDataDest", &Qv_TransformXml::olNoop},
    {"olDataPath", &Qv_TransformXml::olDataPath},
    {"olDataSheet", &Qv_TransformXml::olNoop},
    {"olDataSrc", &Qv_TransformXml::olNoop},
    {"olDel", &Qv_TransformXml::olNoop},
    {"olDelConst", &Qv_TransformXml::olNoop},
    {"olDelInfo", &Qv_TransformXml::olNoop},
    {"olDelNet", &Qv_TransformXml::olNoop},
    {"olDelType", &Qv_TransformXml::olNoop},
    {"olDerating", &Qv_TransformXml::olNoop},
    {"olDesign", &Qv_TransformXml::olNoop},
    {"olDest", &Qv_TransformXml::olNoop},
    {"olDestClk", &Qv_TransformXml::olNoop},
    {"olDetNet", &Qv_TransformXml::olNoop},
    {"olDetPath", &Qv_TransformXml::olDetPath},
    {"olDetSkewNet", &Qv_TransformXml::olNoop},
    {"olDevInfo", &Qv_TransformXml::olNoop},
    {"olDevName", &Qv_TransformXml::olNoop},
    {"olDriver", &Qv_TransformXml::olNoop},
    {"olEnvVar", &Qv_TransformXml::olNoop},
    {"olFootnote", &Qv_TransformXml::olNoop},
    {"olFootnoteExplanation", &Qv_TransformXml::olNoop},
    {"olErrCnt", &Qv_TransformXml::olNoop},
    {"olErrCntSetup", &Qv_TransformXml::olNoop},
    {"olErrCntHold", &Qv_TransformXml::olNoop},
    {"olErrRpt", &Qv_TransformXml::olNoop},
    {"olExecVer", &Qv_TransformXml::olNoop},
    {"olFallFall", &Qv_TransformXml::olNoop},
    {"olFallRise", &Qv_TransformXml::olNoop},
    {"olFanCnt", &Qv_TransformXml::olNoop},
    {"olFoot", &Qv_TransformXml::olNoop},
    {"olGuarInSetup", &Qv_TransformXml::olNoop},
    {"olGuaranteed", &Qv_TransformXml::olNoop},
    {"olH2ClkTime", &Qv_TransformXml::olNoop},
    {"olHead", &Qv_TransformXml::olNoop},
    {"olInstantiated", &Qv_TransformXml::olNoop},
    {"olItemCnt", &Qv_TransformXml::olNoop},
    {"olItemLimit", &Qv_TransformXml::olNoop},
    {"olLoad", &Qv_TransformXml::olNoop},
    {"olLogDel", &Qv_TransformXml::olNoop},
    {"olLogLvls", &Qv_TransformXml::olNoop},
    {"olMacList", &Qv_TransformXml::olNoop},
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
    {"olNetDel", &Qv_TransformXml::olNoop},
    {"olNetDelInfo", &Qv_TransformXml::olNoop},
    {"olNetRpt", &Qv_TransformXml::olDescend},
    {"olNetSkew", &Qv_TransformXml::olNoop},
    {"olNonDedClk", &Qv_TransformXml::olNoop},
    {"olNonDedClks", &Qv_TransformXml::olNoop},
    {"olNotMet", &Qv_TransformXml::olNoop},
    {"olOff", &Qv_TransformXml::olNoop},
    {"olOffDest", &Qv_TransformXml::olNoop},
    {"olOffSrc", &Qv_TransformXml::olNoop},
    {"olPCF", &Qv_TransformXml::olNoop},
    {"olPad2Pad", &Qv_TransformXml::olNoop},
    {"olPad2PadList", &Qv_TransformXml::olNoop},
    {"olPathCnt", &Qv_TransformXml::olNoop},
    {"olPathDel", &Qv_TransformXml::olPathDel},
    {"olPathRpt", &Qv_TransformXml::olDescend},
    {"olPathRptBanner", &Qv_TransformXml::olPathRptBanner},
    {"olRacePathRpt", &Qv_TransformXml::olRacePathRpt},
    {"olPct", &Qv_TransformXml::olNoop},
    {"olPctLog", &Qv_TransformXml::olNoop},
    {"olPctRoute", &Qv_TransformXml::olNoop},
    {"olPinList", &Qv_TransformXml::olNoop},
    {"olPinName", &Qv_TransformXml::olNoop},
    {"olProc", &Qv_TransformXml::olNoop},
    {"olRacePath", &Qv_TransformXml::olRacePath},
    {"olReport", &Qv_TransformXml::olDescend},
    {"olReqVal", &Qv_TransformXml::olNoop},
    {"olRiseFall", &Qv_TransformXml::olNoop},
    {"olRiseRise", &Qv_TransformXml::olNoop},
    {"olRouteDel", &Qv_TransformXml::olNoop},
    {"olRptInfo", &Qv_TransformXml::olNoop},
    {"olSU2ClkTime", &Qv_TransformXml::olNoop},
    {"olSUH2Clk", &Qv_TransformXml::olNoop},
    {"olSUH2ClkList", &Qv_TransformXml::olNoop},
    {"olOffsetTables", &Qv_TransformXml::olNoop},
    {"olOffsetInTable", &Qv_TransformXml::olNoop},
    {"olOffInTblRow", &Qv_TransformXml::olNoop},
    {"olOffsetOutTable", &Qv_TransformXml::olNoop},
    {"olOffOutTblRow", &Qv_TransformXml::olNoop},
    {"olSUHTime", &Qv_TransformXml::olNoop},
    {"olSUHSlackTime", &Qv_TransformXml::olNoop},
    {"olSUTime", &Qv_TransformXml::olNoop},
    {"olScore", &Qv_TransformXml::olNoop},
    {"olSig", &Qv_TransformXml::olNoop},
    {"olSigConn", &Qv_TransformXml::olNoop},
    {"olSigList", &Qv_TransformXml::olNoop},
    {"olSigName", &Qv_TransformXml::olNoop},
    {"olSite", &Qv_TransformXml::olNoop},
    {"olSkew", &Qv_TransformXml::olNoop},
    {"olSkewNet", &Qv_TransformXml::olNoop},
    {"olSlack", &Qv_TransformXml::olNoop},
    {"olSlackNet", &Qv_TransformXml::olNoop},
    {"olSpeedGrade", &Qv_TransformXml::olNoop},
    {"olSpeedVer", &Qv_TransformXml::olNoop},
    {"olSrc", &Qv_TransformXml::olNoop},
    {"olSrcClk", &Qv_TransformXml::olNoop},
    {"olSrcSite", &Qv_TransformXml::olNoop},
    {"olStats", &Qv_TransformXml::olNoop},
    {"olSum", &Qv_TransformXml::olNoop},
    {"olSumRpt", &Qv_TransformXml::olDescend},
    {"olTIG", &Qv_TransformXml::olDescend},
    {"olTIGHead", &Qv_TransformXml::olNoop},
    {"olTIGName", &Qv_TransformXml::olNoop},
    {"olTemp", &Qv_TransformXml::olNoop},
    {"olTerseErrRpt", &Qv_TransformXml::olDescend},
    {"olTime", &Qv_TransformXml::olNoop},
    {"olTimeConst", &Qv_TransformXml::olNoop},
    {"olTimeGrp", &Qv_TransformXml::olNoop},
    {"olTimeGrpName", &Qv_TransformXml::olNoop},
    {"olTimeGrpRpt", &Qv_TransformXml::olNoop},
    {"olTimeStamp", &Qv_TransformXml::olNoop},
    {"olTotDel", &Qv_TransformXml::olNoop},
    {"olTotPathDel", &Qv_TransformXml::olNoop},
    {"olUnconst", &Qv_TransformXml::olNoop},
    {"olUnconstLimit", &Qv_TransformXml::olNoop},
    {"olUnconstOffIn", &Qv_TransformXml::olUnconstOffIn},
    {"olUnconstOffOut", &Qv_TransformXml::olUnconstOffOut},
    {"olUnconstPath", &Qv_TransformXml::olUnconstPath},
    {"olUnmetConstCnt", &Qv_TransformXml::olNoop},
    {"olVerboseRpt", &Qv_TransformXml::olNoop},
    {"olVolt", &Qv_TransformXml::olNoop},
    {"olWarn", &Qv_TransformXml::olNoop},
    {"olInfo", &Qv_TransformXml::olNoop},
    {"olDebug", &Qv_TransformXml::olNoop},
};

// Initial size of the table; it grows as a hash table does (load factor 1).
constexpr size_t kInitialBuckets = 100;

} // namespace

HandlerRegistry &HandlerRegistry::Instance() {
  static HandlerRegistry registry;
  return registry;
}

HandlerRegistry::HandlerRegistry() : m_handlers(kInitialBuckets) {
  m_handlers.max_load_factor(1.0f);
}

void HandlerRegistry::RegisterOnce() {
  static std::once_flag filled;
  std::call_once(filled, [this] { Fill(); });
}

void HandlerRegistry::Fill() {
  if (!m_handlers.empty())
    return;
  for (const Binding &binding : kBindings)
    m_handlers.emplace(binding.name, binding.handler);
  ++m_fillCount;
}

Qv_TransformXml::ElementHandler HandlerRegistry::Find(std::string_view name) const {
  auto found = m_handlers.find(name);
  return found == m_handlers.end() ? nullptr : found->second;
}

void Qv_TransformXml::Dispatch(Xml_Node &element) {
  if (!element.isElement())
    return;
  ElementHandler handler = HandlerRegistry::Instance().Find(element.name());
  if (handler)
    (this->*handler)(element);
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
