/*
 * Builds the synthetic reports as text: Header opens the document, Constraint yields one
 * constraint's banner and path report, and Footer closes it. Write and Make run the same loop,
 * appending constraints until the text plus the footer reaches the target, so sizes from one match
 * the other. Every varying number is derived from the constraint, path or row index, so a given
 * target always yields the same report.
 */
#include "ReportGenerator.h"

namespace {

// Three decimals, so 1.634 prints as "1.634" and 4.0 as "4.000".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

} // namespace

std::string ReportGenerator::Header() const {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<olReport>\n"
         "<olHead><olExecVer>Quorvanelometer (bench build)</olExecVer>"
         "<olCopyright>Copyright (c) 2026 Synthetic Loads.</olCopyright>"
         "<olCmdLine>qvtime -v 8 bench.ncd bench.pcf</olCmdLine><olDesign>bench.ncd</olDesign>"
         "<olPCF>bench.pcf</olPCF><olDevInfo arch=\"fenwya\"><olDevName>fenwya60</olDevName>"
         "<olSpeedGrade>-3</olSpeedGrade></olDevInfo>"
         "<olRptInfo olRptLvl=\"olVerbose\" olReportMinPaths=\"true\"><olItemLimit>8</olItemLimit>"
         "</olRptInfo></olHead>\n<olBody>\n";
}

// The item count cycles over 3..999, the setup error count over 0..2 and the minimum period over
// 3.500..3.950 in steps of 0.050; index 13 gives 16 paths, 1 error and 3.650.
std::string ReportGenerator::Constraint(uint64_t index) const {
  const std::string id = std::to_string(index);
  std::string xml;
  xml += "<olConstHead><olConstName>TS_bench_" + id + " = PERIOD TIMEGRP \"grp_" + id +
         "\" 4 ns HIGH 50%</olConstName><olItemCnt>" + std::to_string(index % 997 + 3) +
         " paths</olItemCnt><olErrCntSetup>" + std::to_string(index % 3) +
         "</olErrCntSetup><olMinPer>" + Number(3.5 + (index % 10) * 0.05) +
         "</olMinPer></olConstHead>\n";
  xml += "<olPathRpt>\n";
  for (int p = 0; p < m_pathsPerConstraint; ++p) {
    const std::string src = "core_" + id + "/stage_" + std::to_string(p) + "/q_reg";
    const std::string dest = "core_" + id + "/stage_" + std::to_string(p + 1) + "/d_reg";
    // Slack steps through -0.274..0.548 in units of 0.137, so some paths fail: index 0, path 0
    // gives (0 - 2) * 0.137 = -0.274, and a total delay of 4.274.
    const double slack = ((static_cast<int>(index) + p) % 7 - 2) * 0.137;
    xml += "<olConstPath olDataPathType=\"olDataPathMaxDelay\"><olSlack>" + Number(slack) +
           "</olSlack><olSrc BELType=\"FF\">" + src + "</olSrc><olDest BELType=\"FF\">" + dest +
           "</olDest><olDelConst>4.000</olDelConst><olTotPathDel>" + Number(4.0 - slack) +
           "</olTotPathDel><olClkSkew>0.041</olClkSkew><olClkUncert>0.035</olClkUncert>"
           "<olDetPath maxSiteLen=\"14\"><olLogLvls>" +
           std::to_string(m_rowsPerPath / 2) +
           "</olLogLvls><olSrcClk olEdge=\"olRising\" olArriveTime=\"0.000\">clk_core</olSrcClk>"
           "<olDestClk olEdge=\"olRising\" olArriveTime=\"4.000\">clk_core</olDestClk>"
           "<olSrc>" +
           src + "</olSrc><olDest>" + dest + "</olDest>";
    for (int r = 0; r < m_rowsPerPath; ++r) {
      // Rows alternate: even rows are logic with a BEL, odd rows are nets with a fan-out count.
      const bool net = r % 2 == 1;
      xml +=
          "<olPathDel><olSite>SLICE_X" + std::to_string(r * 3 + p) + "Y" +
          std::to_string(index % 200) + "</olSite><olDelType>" + std::string(net ? "net" : "Tilo") +
          "</olDelType>" +
          (net ? "<olFanCnt>" + std::to_string(r + 2) + "</olFanCnt>" : std::string()) +
          "<olDelInfo>" + Number(0.1 + r * 0.031) + "</olDelInfo><olComp>" +
          (net ? "core_" + id + "/n_" + std::to_string(r)
               : "core_" + id + "/lut_" + std::to_string(r)) +
          "</olComp>" +
          (net ? std::string() : "<olBEL>core_" + id + "/lut_" + std::to_string(r) + "/o</olBEL>") +
          "</olPathDel>";
    }
    xml += "<olTotDel>" + Number(4.0 - slack) +
           "</olTotDel><olLogDel>1.250</olLogDel>"
           "<olRouteDel>" +
           Number(2.75 - slack) +
           "</olRouteDel><olPctLog>31.3</olPctLog>"
           "<olPctRoute>68.7</olPctRoute></olDetPath></olConstPath>\n";
  }
  xml += "</olPathRpt>\n";
  // A warning follows every sixteenth constraint, starting with the first (index 0).
  if (index % 16 == 0)
    xml += "<olWarn>WARNING:Timing:4411 - Constraint TS_bench_" + id +
           " covers paths through a gated clock; its requirement may be optimistic for the "
           "stages behind the gate.</olWarn>\n";
  return xml;
}

std::string ReportGenerator::Footer() const {
  return "</olBody>\n<olFoot><olTimestamp>Tue Dec  8 12:00:00 2026</olTimestamp></olFoot>\n"
         "</olReport>\n";
}

// The check precedes each constraint, so the output overshoots the target by under one constraint.
// A target no larger than header plus footer yields no constraints at all, while one byte more
// yields exactly one, which is how the single large section benchmark sizes its report.
uint64_t ReportGenerator::Write(std::FILE *out, uint64_t targetBytes) const {
  uint64_t written = 0;
  auto put = [&](const std::string &text) {
    std::fwrite(text.data(), 1, text.size(), out);
    written += text.size();
  };
  put(Header());
  const std::string footer = Footer();
  for (uint64_t index = 0; written + footer.size() < targetBytes; ++index)
    put(Constraint(index));
  put(footer);
  return written;
}

// Keeps the same loop as Write, so in-memory and file reports of one target are byte for byte
// alike.
std::string ReportGenerator::Make(uint64_t targetBytes) const {
  std::string xml = Header();
  const std::string footer = Footer();
  for (uint64_t index = 0; xml.size() + footer.size() < targetBytes; ++index)
    xml += Constraint(index);
  return xml + footer;
}
