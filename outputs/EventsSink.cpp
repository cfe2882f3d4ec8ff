#include "EventsSink.h"

#include <cstring>

#include "Escaping.h"

namespace {

// The flags of a path in their declared order, with the names under which they are listed.
struct PathFlagName {
  const char *name;
  bool (Qv_PathData::*isSet)() const;
};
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

// {"net":"...","<figure>":<value>}: the net of a record and its figure, already JSON.
void AppendNetRecord(std::string &out, const StringBase &net, const char *figure,
                     const std::string &value) {
  out += "{\"net\":";
  AppendJsonString(out, net);
  out += ",\"";
  out += figure;
  out += "\":";
  out += value;
  out += '}';
}

} // namespace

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
    std::string value;
    AppendJsonNumber(value, delay);
    AppendNetRecord(out, net, "delay", value);
  } else {
    out += "null";
  }

  out += ",\"highFanout\":";
  unsigned int fanout;
  if (path.GetHighFanoutInfo(net, fanout))
    AppendNetRecord(out, net, "fanout", std::to_string(fanout));
  else
    out += "null";
  out += '}';
}

EventsSink &EventsSink::Call(const char *name) {
  m_line += "{\"call\":\"";
  m_line += name;
  m_line += '"';
  return *this;
}

void EventsSink::Key(const char *key) {
  m_line += ",\"";
  m_line += key;
  m_line += "\":";
}

EventsSink &EventsSink::Text(const char *key, const StringBase &value) {
  Key(key);
  AppendJsonString(m_line, value);
  return *this;
}

EventsSink &EventsSink::Integer(const char *key, long long value) {
  Key(key);
  m_line += std::to_string(value);
  return *this;
}

EventsSink &EventsSink::Bool(const char *key, bool value) {
  Key(key);
  m_line += value ? "true" : "false";
  return *this;
}

EventsSink &EventsSink::Path(const char *key, const Qv_PathData &path) {
  Key(key);
  AppendJsonPath(m_line, path);
  return *this;
}

void EventsSink::Emit() {
  m_line += "}\n";
  m_out.Write(m_line);
  m_line.clear();
  m_out.CheckWritten();
}
