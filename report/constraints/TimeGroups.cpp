// Smaller pieces of the constraint part of the report: the table of timegroups, the report
// containers, the banner of an ignored-paths constraint and the box of connections that close
// logic loops.
#include "Qv_TransformXml.h"
#include "ReportText.h"

using report::kDashRule;
using report::kEqualsRule;
using report::LastChars;
using report::Plural;

namespace {

// Columns of a logic-loop row: signal, driver and load.
constexpr int kSignalColumn = 32;
constexpr int kPinColumn = 16;

} // namespace

void Qv_TransformXml::olTimeGrp(Xml_Node &element) {
  if (m_firstTimeGroup) {
    BeginSubtopic("Table of Timegroups", 0, false);
    AddText("\n\nTable of Timegroups:\n-------------------\n");
    m_firstTimeGroup = false;
  }
  // The index gets an entry even for a timegroup without a name, as the analyser listed it.
  StringBase name;
  const bool named = GetChildText(element, "olTimeGrpName", name);
  AddIndex(name, false);
  if (named)
    AddFormattedText("TimeGroup %s:\n", name.c_str());

  // The member lists.
  Xml_NodeList children = element.getChildNodes();
  for (Xml_Node child : children) {
    if (child.isElement() && !child.hasName("olTimeGrpName"))
      Dispatch(child);
  }
  AddText("\n");
}

void Qv_TransformXml::olErrRpt(Xml_Node &element) {
  // Sections inside (timegroups, banners, path reports) were formatted and dropped as they
  // completed; only what is left is passed on.
  olDescend(element);
}

void Qv_TransformXml::olTIGHead(Xml_Node &element) {
  AddText(StringBase("\n\n") + kEqualsRule);
  StringBase name;
  if (GetChildText(element, "olTIGName", name))
    AddFormattedText("Timing constraint: %s\n", name.c_str());

  //             12 paths instantiated, 12 paths blocked.
  int instantiated = 0, blocked = 0;
  if (GetChildInt(element, "olInstantiated", instantiated) &&
      GetChildInt(element, "olBlocked", blocked)) {
    AddFormattedText("            %d path%s instantiated, %d path%s blocked.\n", instantiated,
                     Plural(instantiated), blocked, Plural(blocked));
  }
  AddText(kDashRule);
}

void Qv_TransformXml::olCycles(Xml_Node &element) {
  int count = 0;
  GetAttributeInt(element, "olNum", count);
  AddFormattedText("%d logic loop%s found and disabled.\n", count, Plural(count));

  AddText("\n  ----------------------------------------------------------------------\n");
  AddText(" ! Warning: The following connections close logic loops, and some paths !\n");
  AddText(" !          through these connections may not be analyzed.              !\n");
  AddText(" !                                                                      !\n");
  AddText(" ! Signal                            Driver            Load             !\n");
  AddText(" ! --------------------------------  ----------------  ---------------- !\n");
  DispatchDescendants(element, "olSigConn");
  AddText("  ---------------------------------------------------------------------- \n\n");
}

void Qv_TransformXml::olSigConn(Xml_Node &element) {
  // ! ctl/state_q<2>                    ctl/state_q<2>    ctl/next_d<3>    !
  AddText(" ! ");
  StringBase signal;
  if (GetChildText(element, "olSig", signal)) {
    if (m_linksEnabled) {
      AddLinkOrTextPadded("net", signal, signal, kSignalColumn);
    } else {
      // Without links the whole name is written, even when it overruns its column.
      AddText(signal);
      const size_t width = kSignalColumn;
      AddText(
          StringBase(' ', signal.Length() < width ? width - signal.Length() : 0, StringBase::npos));
    }
  }

  // Long pin names differ at their ends, so a name too wide for its column keeps its end.
  StringBase driver, load;
  GetChildText(element, "olDriver", driver);
  GetChildText(element, "olLoad", load);
  driver = LastChars(driver, kPinColumn);
  load = LastChars(load, kPinColumn);
  AddFormattedText("  %-*s  %-*s !\n", kPinColumn, driver.c_str(), kPinColumn, load.c_str());
}
