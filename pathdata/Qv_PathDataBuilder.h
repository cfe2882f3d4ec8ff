// Qv_PathDataBuilder: walks one path element of the report and classifies it. A builder lives for
// one path; the record it builds goes to the sink wrapped in a Qv_PathData.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "Qv_PathDataImpl.h"
#include "StringBase.h"
#include "Xml_Node.h"

class Qv_PathDataBuilder {
public:
  // Facts worth a record of their own: a net slower than this (ns), a fanout larger than this.
  static constexpr double kHighNetDelay = 3.0;
  static constexpr int32_t kHighFanout = 20;
  // More carry stages than this make a long carry chain.
  static constexpr int32_t kLongCarryChain = 30;
  // Requirements below these (ns) are small, or so small that they are probably a rounding
  // artefact of the constraint.
  static constexpr double kSmallRequirement = 2.0;
  static constexpr double kRoundingError = 0.01;
  // Clock skew and uncertainty above this (ns) are large.
  static constexpr double kLargeClockSpread = 1.0;

  Qv_PathDataBuilder();
  ~Qv_PathDataBuilder();
  Qv_PathDataBuilder(const Qv_PathDataBuilder &) = delete;
  Qv_PathDataBuilder &operator=(const Qv_PathDataBuilder &) = delete;

  // The classification of a failing or unconstrained path; null for a passing constrained path
  // and for elements that are no path.
  std::unique_ptr<Qv_PathDataImpl> Build(Xml_Node &path);

private:
  using Handler = void (Qv_PathDataBuilder::*)(Xml_Node &);

  // Orders the table by name and lets it be searched with the element's own name, without
  // copying it.
  struct NameLess {
    using is_transparent = void;
    bool operator()(const StringBase &a, const StringBase &b) const { return a.str() < b.str(); }
    bool operator()(const StringBase &a, const char *b) const {
      return std::strcmp(a.c_str(), b) < 0;
    }
    bool operator()(const char *a, const StringBase &b) const {
      return std::strcmp(a, b.c_str()) < 0;
    }
  };

  // Path kinds: each starts from a clean state.
  void OffsetInPath(Xml_Node &path);
  void OffsetOutPath(Xml_Node &path);
  void ConstrainedPath(Xml_Node &path);
  void RacePath(Xml_Node &path);
  void UnconstrainedPath(Xml_Node &path);
  void UnconstrainedOffsetOutPath(Xml_Node &path);
  void UnconstrainedOffsetInPath(Xml_Node &path);
  // The detail of a path (olDetPath, olDataPath) and its delay lines.
  void PathDetail(Xml_Node &detail);
  void DelayLine(Xml_Node &line);

  void Reset();
  bool IsFailing() const { return m_slack < 0.0; }
  bool IsExamined() const { return IsFailing() || (m_flags & PathFlag::Unconstrained) != 0; }
  void RunHandler(Xml_Node &element);
  void RunChildHandlers(Xml_Node &parent);
  // requirementName null: the path kind has no requirement.
  void ReadSlackAndRequirement(Xml_Node &path, const char *requirementName);
  void ReadEndpointKinds(Xml_Node &path);
  void ExamineSite(const StringBase &site);
  void ExamineNet(Xml_Node &line);
  void ExamineStateMachine(Xml_Node &line);
  void ApplyClockRule(Qv_PathDataImpl &record) const;

  using HandlerTable = std::map<StringBase, Handler, NameLess>;
  // Built once per process: every builder reads the same immutable table, so classifying a
  // path costs no table construction.
  static const HandlerTable &Handlers();
  const HandlerTable &m_handlers;
  StringBase m_sourceClock;
  StringBase m_destClock;
  StringBase m_maxNetDelayNet;
  double m_maxNetDelay = 0.0;
  StringBase m_maxFanoutNet;
  int32_t m_maxFanout = 0;
  Qv_PathFlags m_flags = 0;
  double m_logicPortion = 0.0;
  double m_missedGoal = 0.0;
  double m_slack = 0.0;
  int32_t m_carryCount = 0;
};
