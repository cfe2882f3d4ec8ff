// The data-sheet tables per clock: clock to pad, clock to out, clock to setup, and the
// pad-to-pad table.
#include "DataSheetCells.h"
#include "Qv_TransformXml.h"

using namespace datasheet;

namespace {

// "Destination" fills the first 11 characters of the clock-to-out name header.
constexpr int kDestinationLabelLength = 11;

} // namespace

// Writes the "Clock <name> to Pad" title for clock-to-pad and clock-to-out lists. The index entry
// is added only when the list has an olSrc child, but the title is written either way, so an
// unnamed clock gives "Clock  to Pad".
void Qv_TransformXml::AddClockToPadTitle(Xml_Node &list) {
  StringBase clock;
  const bool named = GetChildText(list, "olSrc", clock);
  if (named)
    AddIndex(FormattedText("Clock %s to Pad", clock.c_str()), false);
  AddText("\nClock ");
  if (named)
    AddText(clock);
  AddText(" to Pad\n");
}

void Qv_TransformXml::olClk2PadList(Xml_Node &list) {
  // This must run before the ruling is built. It writes the data-sheet heading on the first table
  // and sets m_dataSheetNameWidth and m_dashes from the longest olSrc/olDest name, within 15 to 33
  // columns.
  PrepareDataSheetTable(list);
  AddClockToPadTitle(list);

  const int width = m_dataSheetNameWidth;
  // ---------------+------------+
  const StringBase ruling = m_dashes + "+------------+\n";
  AddText(ruling);
  if (m_linksEnabled) {
    // With links, the 12-column time cell holds a 9-column number plus "(R)", "(F)" or "(X)", so
    // the heading spans two lines.
    AddFormattedText("%*s| clk (edge) |\n", width, "");
    AddFormattedText("%-*s|   to PAD   |\n", width, "Destination Pad");
  } else {
    AddFormattedText("%-*s| clk to PAD |\n", width, "Destination Pad");
  }
  AddText(ruling);
  DispatchDescendants(list, "olClk2Pad");
  AddText(ruling);
}

void Qv_TransformXml::olClk2Pad(Xml_Node &row) {
  StringBase pad;
  Xml_Node timeElement;
  double time = 0.0;
  // A row without a pad name or a numeric olTime writes no line at all.
  if (!GetChildText(row, "olDest", pad) || !FindChild(row, "olTime", timeElement) ||
      !GetNodeDouble(timeElement, time))
    return;
  const int width = m_dataSheetNameWidth;
  // A pad name wider than the column keeps its last characters, where long pad names differ.
  pad = LastChars(pad, static_cast<uint32_t>(width));
  if (!m_linksEnabled) {
    // Without links, the time fills all 12 columns: 3.21 prints as "       3.210".
    AddFormattedText("%-*.*s|%12.*f|\n", width, width, pad.c_str(), kPrecision, time);
    return;
  }
  StringBase edge;
  // EdgeMarker gives 'R' for olRising and 'F' for olFalling. Any other value, including a missing
  // attribute, gives 'X'.
  GetAttribute(timeElement, "olEdge", edge);
  // dout_a         |    3.210(R)|
  AddFormattedText("%-*.*s|%9.*f(%c)|\n", width, width, pad.c_str(), kPrecision, time,
                   EdgeMarker(edge));
}

void Qv_TransformXml::olClk2OutList(Xml_Node &list) {
  // This is cleared so the first row always shows its pad. Otherwise TakeRowName would blank it
  // when it matches the last row of the previous table.
  m_lastRowName.Empty();
  // Both widths come from list attributes and are raised to at least the given minimum by
  // ReadColumnWidth.
  m_destWidth = ReadColumnWidth(list, "olDestWidth", kClockToOutPadWidth);
  m_phaseWidth = ReadColumnWidth(list, "olPhaseWidth", kInternalClockWidth);
  // ------------+------------+------------------+--------+
  const StringBase ruling =
      Repeat('-', m_destWidth) + "+------------+" + Repeat('-', m_phaseWidth) + "+--------+\n";
  PrepareDataSheetTable(list);
  AddClockToPadTitle(list);

  const int width = static_cast<int>(m_destWidth);
  const int phaseWidth = static_cast<int>(m_phaseWidth);
  AddText(ruling);
  if (m_linksEnabled) {
    AddFormattedText("%*s| clk (edge) |%*s|  Clock |\n", width, " ", phaseWidth, " ");
    // "Destination" takes 11 columns, so width minus 11 spaces fills the rest of the name column.
    // A width of 14 adds 3.
    AddFormattedText("Destination%*s| to PAD     |%-*s|  Phase |\n",
                     width - kDestinationLabelLength, " ", phaseWidth, "Internal Clock(s) ");
  } else {
    AddFormattedText("Destination%*s| clk to PAD |%-*s| Phase  |\n",
                     width - kDestinationLabelLength, " ", phaseWidth, "Internal Clock(s) ");
  }
  AddText(ruling);
  DispatchDescendants(list, "olClk2Out");
  AddText(ruling);
}

void Qv_TransformXml::olClk2Out(Xml_Node &row) {
  StringBase pad, time, edge, internalClock, phase;
  GetAttribute(row, "olOutPad", pad);
  GetAttribute(row, "olMaxTime", time);
  GetAttribute(row, "olMaxEdge", edge);
  GetAttribute(row, "olInternalClk", internalClock);
  GetAttribute(row, "olClkPhase", phase);
  // TakeRowName returns an empty name when the pad repeats the previous row's, so consecutive rows
  // for one pad show its name once.
  pad = LastChars(TakeRowName(pad), m_destWidth);
  // The time is shown as the analyser wrote it; the internal clock is never cut and widens its
  // cell when it is longer than the column.
  // dout_a      |    2.750(R)|clk_int           |  90.000|
  AddFormattedText("%-*s|%*s(%c)|%-*s|%*s|\n", static_cast<int>(m_destWidth), pad.c_str(), 9,
                   time.c_str(), EdgeMarker(edge), static_cast<int>(m_phaseWidth),
                   internalClock.c_str(), 8, phase.c_str());
}

void Qv_TransformXml::olClk2SUList(Xml_Node &list) {
  PrepareDataSheetTable(list);
  // This width is read after PrepareDataSheetTable, and only m_destWidth sizes this table's name
  // column.
  m_destWidth = ReadColumnWidth(list, "olDestWidth", kClockNameWidth);

  StringBase clock;
  if (GetChildText(list, "olDest", clock)) {
    AddIndex(FormattedText("Clock to Setup on destination clock %s", clock.c_str()), false);
    AddFormattedText("\nClock to Setup on destination clock %s\n", clock.c_str());
  }

  const int width = static_cast<int>(m_destWidth);
  // ---------------+---------+---------+---------+---------+
  const StringBase ruling =
      Repeat('-', m_destWidth) + "+---------+---------+---------+---------+\n";
  AddText(ruling);
  AddFormattedText("%-*.*s| Src:Rise| Src:Fall| Src:Rise| Src:Fall|\n", width, width, " ");
  AddFormattedText("%-*.*s|Dest:Rise|Dest:Rise|Dest:Fall|Dest:Fall|\n", width, width,
                   "Source Clock");
  AddText(ruling);
  DispatchDescendants(list, "olClk2SU");
  AddText(ruling);
}

void Qv_TransformXml::olClk2SU(Xml_Node &row) {
  StringBase clock;
  // A row without a source clock writes nothing.
  if (!GetChildText(row, "olSrc", clock))
    return;
  if (m_linksEnabled) {
    AddLinkOrTextPadded("", clock, clock, static_cast<int>(m_destWidth));
  } else {
    // Without links the whole name is kept, even when it pushes the bars of its line aside.
    AddText(clock);
    // Padding is added only to shorter names. Longer ones are never cut.
    if (clock.Length() < m_destWidth)
      AddText(Repeat(' ', m_destWidth - static_cast<uint32_t>(clock.Length())));
  }
  AddText("|");

  // The first word is the source clock's edge, the second the destination clock's.
  static constexpr const char *kEdgePairs[] = {"olRiseRise", "olFallRise", "olRiseFall",
                                               "olFallFall"};
  StringBase cells;
  // The order matches the heading columns: Rise/Rise, Fall/Rise, Rise/Fall, Fall/Fall.
  for (const char *edges : kEdgePairs) {
    double time = 0.0;
    const bool present = GetChildDouble(row, edges, time);
    // A missing edge pair still gives a blank 9-column cell with its bar, so later cells stay
    // under their headings.
    cells += ValueCell(present, time, 9);
  }
  AddText(cells + "\n");
}

void Qv_TransformXml::olPad2PadList(Xml_Node &list) {
  PrepareDataSheetTable(list);
  // Each column width is read separately, raised to at least kClockNameWidth.
  m_srcWidth = ReadColumnWidth(list, "olSrcWidth", kClockNameWidth);
  m_destWidth = ReadColumnWidth(list, "olDestWidth", kClockNameWidth);

  AddIndex("Pad to Pad", false);
  AddText("\nPad to Pad\n");

  const int sourceWidth = static_cast<int>(m_srcWidth);
  const int destWidth = static_cast<int>(m_destWidth);
  // ---------------+---------------+---------+
  const StringBase ruling =
      Repeat('-', m_srcWidth) + "+" + Repeat('-', m_destWidth) + "+---------+\n";
  AddText(ruling);
  AddFormattedText("%-*.*s|%-*.*s|  Delay  |\n", sourceWidth, sourceWidth, "Source Pad", destWidth,
                   destWidth, "Destination Pad");
  AddText(ruling);
  DispatchDescendants(list, "olPad2Pad");
  AddText(ruling);
}

void Qv_TransformXml::olPad2Pad(Xml_Node &row) {
  StringBase source, destination;
  double delay = 0.0;
  // A row lacking a source, a destination or a numeric delay is skipped.
  if (!GetChildText(row, "olSrc", source) || !GetChildText(row, "olDest", destination) ||
      !GetChildDouble(row, "olDel", delay))
    return;
  // Both names keep their ends when too wide, and the precision in the format below holds each
  // cell to its width.
  source = LastChars(source, m_srcWidth);
  destination = LastChars(destination, m_destWidth);
  const int sourceWidth = static_cast<int>(m_srcWidth);
  const int destWidth = static_cast<int>(m_destWidth);
  // A delay of 12.5 prints as "   12.500" in its 9 columns.
  AddFormattedText("%-*.*s|%-*.*s|%9.*f|\n", sourceWidth, sourceWidth, source.c_str(), destWidth,
                   destWidth, destination.c_str(), kPrecision, delay);
}
