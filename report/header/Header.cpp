// The report header: the description block that opens the report (producer, command line,
// design, device, report level, environment), the producing program's settings and the
// derating parameters. The header also decides the switches that later sections read: links,
// the device architecture, minimum paths and advanced analysis.
#include "Architecture.h"
#include "Qv_TransformXml.h"
#include "ReportText.h"

using report::kDashRule;

namespace {

// Labels of the description block are padded to this width so that their values line up.
constexpr size_t kLabelWidth = 26;

struct ReportLevel {
  const char *attribute;
  const char *name;
};

// The values of olRptLvl and how the report level line names them.
constexpr ReportLevel kReportLevels[] = {
    {"olSum", "summary report"},       {"olVerbose", "verbose report"},
    {"olErr", "error report"},         {"olTerseErr", "terse error report"},
    {"olTimeGrp", "timegroup report"},
};

const char *ReportLevelName(const StringBase &attribute) {
  for (const ReportLevel &level : kReportLevels) {
    if (attribute == level.attribute)
      return level.name;
  }
  return "";
}

// The plural suffix of "item": a limit of 0 or 1 reads "item".
const char *ItemSuffix(int count) { return count < 2 ? "" : "s"; }

// Only physical designs have objects a viewer can navigate to.
bool IsPhysicalDesign(const StringBase &designFile) {
  return designFile.GetIndexOfString(".ncd", StringBase::kExact) != StringBase::npos ||
         designFile.GetIndexOfString(".xdm", StringBase::kExact) != StringBase::npos;
}

} // namespace

void Qv_TransformXml::olHead(Xml_Node &element) {
  m_headerRecord = Qv_HeaderRecord();
  AddIndex("Timing Report Description", false);
  AddText(kDashRule);

  StringBase version, copyright, commandLine;
  const bool hasVersion = GetChildText(element, "olExecVer", version);
  if (GetChildText(element, "olCopyright", copyright)) {
    if (hasVersion)
      AddFormattedText("%s\n%s\n", version.c_str(), copyright.c_str());
    else
      AddFormattedText("Varnholt Orlendo, Version unknown\n%s\n", copyright.c_str());
  }
  if (GetChildText(element, "olCmdLine", commandLine))
    AddFormattedText("\n%s", commandLine.c_str());
  AddText("\n");

  // Design file:              lantern.ncd
  AddText("Design file:              ");
  StringBase design;
  GetChildText(element, "olDesign", design);
  m_linksEnabled = IsPhysicalDesign(design);
  if (!design.IsEmpty())
    m_headerRecord.design = design.str();
  if (m_linksEnabled)
    AddLinkOrText("design", design, design);
  else
    AddText(design);
  AddText("\n");

  StringBase constraintFile;
  if (GetChildText(element, "olPCF", constraintFile))
    AddFormattedText("Physical constraint file: %s\n", constraintFile.c_str());

  // The parts of the header may sit at any depth; each kind is written as a group.
  for (const char *part : {"olDevInfo", "olRptInfo", "olEnvVar"})
    DispatchDescendants(element, part);

  AddText(kDashRule);
  AddText("\n");
  if (m_records)
    m_records->AddHeaderRecord(m_headerRecord);
}

void Qv_TransformXml::olDevInfo(Xml_Node &element) {
  StringBase device;
  GetChildText(element, "olDevName", device);

  StringBase architecture;
  if (!GetAttribute(element, "arch", architecture))
    architecture = ArchitectureOfDevice(device);
  m_architecture = NormaliseArchitecture(architecture);

  // Device,speed:             eskarb120,-2 (PRELIMINARY 1.04)
  StringBase speedGrade, speedVersion;
  GetChildText(element, "olSpeedGrade", speedGrade);
  if (!device.IsEmpty())
    m_headerRecord.device = device.str();
  if (!speedGrade.IsEmpty())
    m_headerRecord.speed = speedGrade.str();
  if (GetChildText(element, "olSpeedVer", speedVersion))
    AddFormattedText("Device,speed:             %s,%s (%s)\n", device.c_str(), speedGrade.c_str(),
                     speedVersion.c_str());
  else
    AddFormattedText("Device,speed:             %s,%s\n", device.c_str(), speedGrade.c_str());
}

void Qv_TransformXml::olRptInfo(Xml_Node &element) {
  StringBase attribute;
  const char *levelName = "";
  if (GetAttribute(element, "olRptLvl", attribute))
    levelName = ReportLevelName(attribute);
  if (*levelName)
    m_headerRecord.reportKind = levelName;
  // Both switches only ever turn on: a later header cannot take back what an earlier one set.
  if (GetAttribute(element, "olAdvRpt", attribute) && attribute == "TRUE")
    m_advancedReport = true;
  if (GetAttribute(element, "olReportMinPaths", attribute) && attribute == "true")
    m_reportMinPaths = true;

  // Report level:             verbose report, limited to 3 items per constraint
  int limit = 0;
  if (GetChildInt(element, "olItemLimit", limit))
    AddFormattedText("Report level:             %s, limited to %d item%s per constraint\n",
                     levelName, limit, ItemSuffix(limit));
  else
    AddFormattedText("Report level:             %s\n", levelName);

  Xml_Node unconstrained;
  if (!FindChild(element, "olUnconst", unconstrained))
    return;
  if (GetChildInt(element, "olUnconstLimit", limit))
    AddFormattedText("                          unconstrained path report, limited to %d item%s\n",
                     limit, ItemSuffix(limit));
  else
    AddText("                          unconstrained path report\n");
}

void Qv_TransformXml::olEnvVar(Xml_Node &element) {
  StringBase name, description;
  GetAttribute(element, "name", name);
  GetAttribute(element, "description", description);

  // A name longer than the column is kept whole and runs straight into its description.
  StringBase line = name;
  if (name.Length() < kLabelWidth)
    line += StringBase(' ', kLabelWidth - name.Length(), StringBase::npos);
  line += description;

  if (m_firstEnvVar) {
    m_firstEnvVar = false;
    AddText("\nEnvironment Variable      Effect \n");
    AddText("--------------------      ------ \n");
  }
  AddText(line);
  AddText("\n");
}

void Qv_TransformXml::olClientInfo(Xml_Node &element) {
  StringBase client;
  GetChildText(element, "olClientName", client);

  // The first item's value carries the whole settings block, line breaks included.
  Xml_Node attributes, item;
  StringBase settings;
  if (!FindChild(element, "olAttrList", attributes) ||
      !FindChild(attributes, "olAttrListItem", item) || !GetChildText(item, "olValue", settings))
    return;

  if (client == "Quorvanelometer") {
    BeginSubtopic("Quorvanelometer Settings:", 0, false);
    AddText("Quorvanelometer Settings:\n");
    AddText("-------------------------\n");
  }
  AddText(settings);
}

void Qv_TransformXml::olDerating(Xml_Node &element) {
  AddText("\nDerating parameters");
  AddText("\n-------------------\n");

  // Process:    nominal
  // Temperature:   85 C
  // Voltage:    0.950 V
  StringBase process;
  if (GetChildText(element, "olProc", process))
    AddFormattedText("Process: %10s\n", process.c_str());
  double temperature = 0;
  if (GetChildDouble(element, "olTemp", temperature))
    AddFormattedText("Temperature: %4.0f C\n", temperature);
  double voltage = 0;
  if (GetChildDouble(element, "olVolt", voltage))
    AddFormattedText("Voltage: %8.*f V\n", report::kPrecision, voltage);
  AddText("\n");
}
