// Qv_PathData: the classification of one failing or unconstrained timing path, as a sink
// receives it in Qv_DisplayXml::AddImprovementWizard. Each predicate answers one fact that points
// at a likely cause of the failure; a GUI can turn them into advice.
//
//   void MySink::AddImprovementWizard(const Qv_PathData &path) {
//     StringBase net;
//     unsigned int fanout;
//     if (path.IsLongCarryChain()) ...
//     if (path.GetHighFanoutInfo(net, fanout)) ...
//     m_kept.push_back(path); // copies share the record and keep it alive
//   }
//
// A handle is a cheap reference-counted view of a read-only record. The count is a plain integer:
// a handle and all its copies belong to one thread at a time.
#pragma once

#include "Qv_Export.h"
#include "StringBase.h"

class Qv_PathDataImpl;
struct Qv_PathRecord;

class QV_EXPORT Qv_PathData {
public:
  // Takes a share of the record. Only the library creates records.
  explicit Qv_PathData(Qv_PathDataImpl *impl);
  Qv_PathData(const Qv_PathData &other);
  Qv_PathData &operator=(const Qv_PathData &other);
  // The last handle of a record deletes it.
  ~Qv_PathData();

  // Percentage of the path delay spent in logic; 0 when the report gives none or the path is
  // unconstrained.
  double GetLogicPortion() const;
  // By how many percent of its requirement the path misses it; 0 without a requirement.
  double GetMissedGoal() const;

  // The path runs through a clock-enable pin.
  bool IsPassThruCE() const;
  // The path runs through a tristate buffer.
  bool IsPassThruTBUF() const;
  // The path runs through a global clock multiplexer.
  bool IsPassThruBUFGMUX() const;
  // The path runs through the tristate enable of an I/O block.
  bool IsPassThruIOBTristateEnable() const;
  // The path runs through the logic of a state machine.
  bool IsStateMachine() const;
  // More than 30 carry stages on the path.
  bool IsLongCarryChain() const;
  // Never set by the current classification.
  bool IsNetNameHasReset() const;
  // Never set by the current classification.
  bool IsZeroPaths() const;
  // A delay line of the path violates a hold time.
  bool IsHoldTimeViolated() const;
  // The path belongs to no timing constraint.
  bool IsUnconstrained() const;
  bool IsOffsetIn() const;
  bool IsOffsetOut() const;
  // End-point kinds of an unconstrained path.
  bool IsSourcePad() const;
  bool IsDestinationPad() const;
  bool IsSourceFF() const;
  bool IsDestinationFF() const;
  // The unconstrained path ends in a setup check.
  bool IsSetup() const;
  // Source and destination clocks have the same name.
  bool IsSameClock() const;
  // The path is checked against a clock period.
  bool IsPeriod() const;
  // Clock skew above 1 ns.
  bool IsLargeSkew() const;
  // Requirement below 2 ns.
  bool IsSmallRequirement() const;
  // Requirement below 0.01 ns, probably a rounding artefact.
  bool IsRoundingError() const;
  // Clock uncertainty above 1 ns.
  bool IsLargeClockUncertainty() const;

  // The two clock names when they differ. Returns false, with both strings emptied, when the
  // path does not cross clock domains (or a clock is unknown).
  bool GetCrossClockDomainInfo(StringBase &source, StringBase &destination) const;
  // The slowest net of the path when its delay exceeds 3 ns. Returns false, with the name
  // emptied and the delay 0, otherwise.
  bool GetHighNetDelayInfo(StringBase &net, double &delay) const;
  // The net of the largest fanout when it exceeds 20. Returns false, with the name emptied and
  // the fanout 0, otherwise.
  bool GetHighFanoutInfo(StringBase &net, unsigned int &fanout) const;

  // The listing of the path as far as it had been written when the path was classified (its
  // headline, end points, requirement, delays, clocks: Qv_Records.h), so that advice can name
  // the path and its figures. Returns false, leaving `listing` as it was, when the sink does
  // not take records (it does not derive from Qv_RecordSink). Its classification is null.
  bool GetPathRecord(Qv_PathRecord &listing) const;

private:
  Qv_PathDataImpl *m_impl;
};
