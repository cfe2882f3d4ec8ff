// The offset tables: per input offset constraint the setup and hold requirements and slacks of
// each source pad, per output offset constraint the slack and relative skew of each pad. They
// sit beside the other data-sheet tables but never write or consume the data-sheet heading.
#include "DataSheetCells.h"
#include "Qv_TransformXml.h"

using namespace datasheet;

void Qv_TransformXml::olOffsetTables(Xml_Node &tables) {
  // The tables themselves were formatted and dropped as they completed; whatever is left is
  // passed on.
  olDescend(tables);
}

void Qv_TransformXml::AddOffsetConstraintName(Xml_Node &table, bool failing) {
  StringBase name;
  if (!GetChildText(table, "olConstName", name))
    return;
  AddText(name);
  AddIndex(name, failing);
  AddText("\n");
}

void Qv_TransformXml::olOffsetInTable(Xml_Node &table) {
  m_lastRowName.Empty();
  m_destWidth = ReadColumnWidth(table, "olDestWidth", kOffsetInSourceWidth, kOffsetInSourceCap);

  double setupSlack = 0.0, holdSlack = 0.0;
  const bool hasSetupSlack = GetAttributeDouble(table, "olWorstSetupSlack", setupSlack);
  const bool hasHoldSlack = GetAttributeDouble(table, "olWorstHoldSlack", holdSlack);
  const bool failing = (hasSetupSlack && setupSlack < 0) || (hasHoldSlack && holdSlack < 0);

  AddText("\n");
  AddOffsetConstraintName(table, failing);

  double window = 0.0;
  const bool hasWindow = GetAttributeDouble(table, "olWorstWindow", window);
  if (hasWindow)
    AddFormattedText("Worst Case Data Window %.*f; ", kPrecision, window);
  // How far the clock would have to move to sit in the middle of the worst data window.
  if (hasSetupSlack && hasHoldSlack)
    AddFormattedText("Ideal Clock Offset To Actual Clock %.*f; ", kPrecision,
                     (holdSlack - setupSlack) / 2);
  if (hasWindow || (hasSetupSlack && hasHoldSlack))
    AddText("\n");

  const int width = static_cast<int>(m_destWidth);
  // ------------+------------+------------+---------+---------+-------------+
  const StringBase ruling =
      Repeat('-', m_destWidth) + "+------------+------------+---------+---------+-------------+\n";
  AddText(ruling);
  AddFormattedText("%*s|            |            |  Setup  |   Hold  |Source Offset|\n", width,
                   " ");
  AddFormattedText("%-*s|   Setup    |    Hold    |  Slack  |  Slack  |  To Center  |\n", width,
                   "Source    ");
  AddText(ruling);
  DispatchDescendants(table, "olOffInTblRow");
  AddText(ruling);

  // Summary     |       2.000|      -0.500|   -0.500|    1.500|             |
  double worstSetup = 0.0, worstHold = 0.0;
  const bool hasWorstSetup = GetAttributeDouble(table, "olWorstSetup", worstSetup);
  const bool hasWorstHold = GetAttributeDouble(table, "olWorstHold", worstHold);
  AddFormattedText("%-*s|            |            |         |         |             |\n", width,
                   "Worst Case");
  AddFormattedText("%-*s|", width, "Summary");
  AddText(ValueCell(hasWorstSetup, worstSetup, 12) + ValueCell(hasWorstHold, worstHold, 12) +
          ValueCell(hasSetupSlack, setupSlack, 9) + ValueCell(hasHoldSlack, holdSlack, 9) +
          "             |\n");
  AddText(ruling);
}

void Qv_TransformXml::olOffInTblRow(Xml_Node &row) { FormatSourceRow(row, "olSUHSlackTime"); }

void Qv_TransformXml::olSUHSlackTime(Xml_Node &subRow) {
  // DIN0        |    2.000(R)|   -0.500(R)|   -0.500|    1.500|       -1.000|
  AddSetupHoldCell(subRow, "olSU2ClkTime", true);
  AddSetupHoldCell(subRow, "olH2ClkTime", true);
  double setupSlack = 0.0, holdSlack = 0.0;
  const bool hasSetupSlack = GetAttributeDouble(subRow, "olSetupSlack", setupSlack);
  const bool hasHoldSlack = GetAttributeDouble(subRow, "olHoldSlack", holdSlack);
  StringBase cells =
      ValueCell(hasSetupSlack, setupSlack, 9) + ValueCell(hasHoldSlack, holdSlack, 9);
  // How far the pad's data window sits from the clock: positive when setup has more room.
  if (hasSetupSlack && hasHoldSlack)
    cells += ValueCell(true, (setupSlack - holdSlack) / 2, 13);
  AddText(cells + "\n");
}

void Qv_TransformXml::olOffsetOutTable(Xml_Node &table) {
  m_lastRowName.Empty();
  m_destWidth = ReadColumnWidth(table, "olDestWidth", kOffsetOutPadWidth, kOffsetOutPadCap);

  double minSlack = 0.0;
  const bool hasMinSlack = GetAttributeDouble(table, "olMinSlack", minSlack);
  AddText("\n");
  AddOffsetConstraintName(table, hasMinSlack && minSlack < 0);

  double maxSlack = 0.0, skew = 0.0;
  const bool hasMaxSlack = GetAttributeDouble(table, "olMaxSlack", maxSlack);
  const bool hasSkew = GetAttributeDouble(table, "olRelSkew", skew);
  if (hasMaxSlack)
    AddFormattedText("Largest slack: %.*f ns; ", kPrecision, maxSlack);
  if (hasMinSlack)
    AddFormattedText("Smallest slack: %.*f ns; ", kPrecision, minSlack);
  if (hasSkew)
    AddFormattedText("Relative Skew: %.*f ns; ", kPrecision, skew);
  if (hasMaxSlack || hasMinSlack || hasSkew)
    AddText("\n");

  // -----------------------------------------------+-------------+-------------+
  const StringBase ruling = Repeat('-', m_destWidth) + "+-------------+-------------+\n";
  AddText(ruling);
  AddFormattedText("%-*s|    Slack    |Relative Skew|\n", static_cast<int>(m_destWidth),
                   "PAD       ");
  AddText(ruling);
  DispatchDescendants(table, "olOffOutTblRow");
  AddText(ruling);
}

void Qv_TransformXml::olOffOutTblRow(Xml_Node &row) {
  // Unlike the offset-in rows, every row names its pad, repeated or not.
  StringBase pad;
  GetAttribute(row, "olOutPad", pad);
  pad = LastChars(pad, m_destWidth);
  double slack = 0.0, skew = 0.0;
  const bool hasSlack = GetAttributeDouble(row, "olSlack", slack);
  const bool hasSkew = GetAttributeDouble(row, "olRelSkew", skew);
  AddFormattedText("%-*s|", static_cast<int>(m_destWidth), pad.c_str());
  AddText(ValueCell(hasSlack, slack, 13) + ValueCell(hasSkew, skew, 13) + "\n");
}
