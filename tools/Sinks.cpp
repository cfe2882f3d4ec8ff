/*
 * Turns each call the report library makes on EventsSink into one JSON object on its own line.
 * Each method builds the object in m_line and then calls Emit, which writes the line to the
 * OutputFile and throws at the first failed write. Strings go through AppendJsonString: printable
 * ASCII and valid UTF-8 are copied as they are, and every other byte is escaped on its own.
 * Utf8SequenceLength decides what counts as valid UTF-8. Numbers go through AppendJsonNumber, and
 * classified paths go through AppendJsonPath.
 */
#include "Sinks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Reads data[0] unconditionally, so the caller must pass available >= 1. For example, C3 A9 has a
// lead in C2..DF, so the length is 2 and the bits start at 0x03; then (0x03 << 6) | 0x29 = 0xE9,
// which is at least 0x80, so the result is 2.
size_t Utf8SequenceLength(const unsigned char *data, size_t available) {
  const unsigned char lead = data[0];
  size_t length;
  unsigned int minimum;
  unsigned int codePoint;
  if (lead < 0x80)
    return 1;
  // 0xC0 and 0xC1 are left out because they can only start two-byte forms of code points below
  // 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the buffer gives 0, so the caller escapes its lead byte
  // alone.
  if (available < length)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((data[i] & 0xC0) != 0x80)
      return 0;
    codePoint = (codePoint << 6) | (data[i] & 0x3F);
  }
  // This rejects overlong forms, surrogates and values past U+10FFFF. For example, E0 80 80
  // decodes to 0, which is below 0x800, and ED A0 80 decodes to 0xD800, a surrogate.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

namespace {

void AppendByteEscape(std::string &out, unsigned char byte) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

void AppendBool(std::string &out, bool value) { out += value ? "true" : "false"; }

// The flags of a path in their declared order, with the names under which they are listed.
struct PathFlagName {
  const char *name;
  bool (Qv_PathData::*isSet)() const;
};
// AppendJsonPath lists the set flags in the order of this table.
const PathFlagName kPathFlagNames[] = {
    {"PassThruCE", &Qv_PathData::IsPassThruCE},
    {"StateMachine", &Qv_PathData::IsStateMachine},
    {"PassThruTBUF", &Qv_PathData::IsPassThruTBUF},
    {"LongCarryChain", &Qv_PathData::IsLongCarryChain},
    {"ZeroPaths", &Qv_PathData::IsZeroPaths},
    {"NetNameHasReset", &Qv_PathData::IsNetNameHasReset},
    {"HoldTimeViolated", &Qv_PathData::IsHoldTimeViolated},
    {"PassThruBUFGMUX", &Qv_PathData::IsPassThruBUFGMUX},
    {"SourcePad", &Qv_PathData::IsSourcePad},
    {"SourceFF", &Qv_PathData::IsSourceFF},
    {"DestinationPad", &Qv_PathData::IsDestinationPad},
    {"DestinationFF", &Qv_PathData::IsDestinationFF},
    {"Setup", &Qv_PathData::IsSetup},
    {"Period", &Qv_PathData::IsPeriod},
    {"Unconstrained", &Qv_PathData::IsUnconstrained},
    {"OffsetIn", &Qv_PathData::IsOffsetIn},
    {"OffsetOut", &Qv_PathData::IsOffsetOut},
    {"SameClock", &Qv_PathData::IsSameClock},
    {"LargeSkew", &Qv_PathData::IsLargeSkew},
    {"SmallRequirement", &Qv_PathData::IsSmallRequirement},
    {"RoundingError", &Qv_PathData::IsRoundingError},
    {"LargeClockUncertainty", &Qv_PathData::IsLargeClockUncertainty},
    {"PassThruIOBTristateEnable", &Qv_PathData::IsPassThruIOBTristateEnable},
};

} // namespace

void AppendJsonString(std::string &out, const char *data, size_t size) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
  out += '"';
  // Each pass copies a run of plain bytes and then handles at most one byte or sequence that needs
  // attention.
  for (size_t i = 0; i < size;) {
    // Report text is almost all printable ASCII: copy such runs whole.
    size_t run = i;
    while (run < size && bytes[run] >= 0x20 && bytes[run] < 0x80 && bytes[run] != '"' &&
           bytes[run] != '\\')
      ++run;
    if (run > i) {
      out.append(data + i, run - i);
      i = run;
      // The loop stops here so that bytes[size] is never read. DEL (0x7F) is copied within the
      // run.
      if (i == size)
        break;
    }
    const unsigned char c = bytes[i];
    switch (c) {
    case '"':
      out += "\\\"";
      ++i;
      continue;
    case '\\':
      out += "\\\\";
      ++i;
      continue;
    case '\n':
      out += "\\n";
      ++i;
      continue;
    case '\r':
      out += "\\r";
      ++i;
      continue;
    case '\t':
      out += "\\t";
      ++i;
      continue;
    default:
      break;
    }
    // Only control bytes without a short escape reach this point.
    if (c < 0x20) {
      AppendByteEscape(out, c);
      ++i;
      continue;
    }
    // Only bytes of 0x80 and above reach this point; a lead byte that starts no valid sequence is
    // escaped, and decoding resumes at the next byte.
    const size_t length = Utf8SequenceLength(bytes + i, size - i);
    if (length == 0) {
      AppendByteEscape(out, c);
      ++i;
      continue;
    }
    out.append(data + i, length);
    i += length;
  }
  out += '"';
}

void AppendJsonNumber(std::string &out, double value) {
  // JSON has no literal for these values, so they are written as strings.
  if (std::isnan(value)) {
    out += "\"nan\"";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "\"-inf\"" : "\"inf\"";
    return;
  }
  char text[32];
  // Seventeen significant digits are enough to read back the same double; for example, 0.1 is
  // written as 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  out += text;
}

void AppendJsonPath(std::string &out, const Qv_PathData &path) {
  out += "{\"flags\":[";
  bool first = true;
  for (const PathFlagName &flag : kPathFlagNames) {
    if (!(path.*flag.isSet)())
      continue;
    if (!first)
      out += ',';
    first = false;
    AppendJsonString(out, flag.name, std::strlen(flag.name));
  }
  out += "],\"logicPortion\":";
  AppendJsonNumber(out, path.GetLogicPortion());
  out += ",\"missedGoal\":";
  AppendJsonNumber(out, path.GetMissedGoal());

  out += ",\"crossClock\":";
  StringBase source, destination;
  if (path.GetCrossClockDomainInfo(source, destination)) {
    out += '[';
    AppendJsonString(out, source);
    out += ',';
    AppendJsonString(out, destination);
    out += ']';
  } else {
    out += "null";
  }

  out += ",\"highNetDelay\":";
  StringBase net;
  double delay;
  if (path.GetHighNetDelayInfo(net, delay)) {
    out += "{\"net\":";
    AppendJsonString(out, net);
    out += ",\"delay\":";
    AppendJsonNumber(out, delay);
    out += '}';
  } else {
    out += "null";
  }

  out += ",\"highFanout\":";
  unsigned int fanout;
  if (path.GetHighFanoutInfo(net, fanout)) {
    out += "{\"net\":";
    AppendJsonString(out, net);
    out += ",\"fanout\":";
    out += std::to_string(fanout);
    out += '}';
  } else {
    out += "null";
  }
  out += '}';
}

// m_line is cleared before CheckWritten may throw, so a failed line is never prefixed to the next
// call's object.
void EventsSink::Emit() {
  m_line += '\n';
  m_out.Write(m_line);
  m_line.clear();
  m_out.CheckWritten();
}

void EventsSink::AddText(const StringBase &text) {
  m_line += "{\"call\":\"AddText\",\"text\":";
  AppendJsonString(m_line, text);
  m_line += '}';
  Emit();
}

void EventsSink::AddLink(const StringBase &target, const StringBase &text,
                         const StringBase &object) {
  m_line += "{\"call\":\"AddLink\",\"target\":";
  AppendJsonString(m_line, target);
  m_line += ",\"text\":";
  AppendJsonString(m_line, text);
  m_line += ",\"object\":";
  AppendJsonString(m_line, object);
  m_line += '}';
  Emit();
}

void EventsSink::AddIndex(const StringBase &text, bool flag) {
  m_line += "{\"call\":\"AddIndex\",\"text\":";
  AppendJsonString(m_line, text);
  m_line += ",\"flag\":";
  AppendBool(m_line, flag);
  m_line += '}';
  Emit();
}

void EventsSink::AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) {
  m_line += "{\"call\":\"AddMessageIndex\",\"text\":";
  AppendJsonString(m_line, text);
  m_line += ",\"type\":";
  // The message type is written as its integer value.
  m_line += std::to_string(static_cast<int>(type));
  m_line += '}';
  Emit();
}

void EventsSink::BeginSubtopic(const StringBase &title, int level, bool flag) {
  m_line += "{\"call\":\"BeginSubtopic\",\"title\":";
  AppendJsonString(m_line, title);
  m_line += ",\"level\":";
  m_line += std::to_string(level);
  m_line += ",\"flag\":";
  AppendBool(m_line, flag);
  m_line += '}';
  Emit();
}

void EventsSink::AddImprovementWizard(const Qv_PathData &path) {
  m_line += "{\"call\":\"AddImprovementWizard\",\"path\":";
  AppendJsonPath(m_line, path);
  m_line += '}';
  Emit();
}
