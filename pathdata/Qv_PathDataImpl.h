// The record behind Qv_PathData handles: one classified path. Created only by
// Qv_PathDataBuilder, shared by the handles, deleted by the last of them.
#pragma once

#include <cstdint>
#include <memory>

#include "Qv_Records.h"
#include "StringBase.h"

// The classification facts, one bit each, in the order sinks list them.
namespace PathFlag {
constexpr uint32_t PassThruCE = 1u << 0;
constexpr uint32_t StateMachine = 1u << 1;
constexpr uint32_t PassThruTBUF = 1u << 2;
constexpr uint32_t LongCarryChain = 1u << 3;
constexpr uint32_t ZeroPaths = 1u << 4;
constexpr uint32_t NetNameHasReset = 1u << 5;
constexpr uint32_t HoldTimeViolated = 1u << 6;
constexpr uint32_t PassThruBUFGMUX = 1u << 7;
constexpr uint32_t SourcePad = 1u << 8;
constexpr uint32_t SourceFF = 1u << 9;
constexpr uint32_t DestinationPad = 1u << 10;
constexpr uint32_t DestinationFF = 1u << 11;
constexpr uint32_t Setup = 1u << 12;
constexpr uint32_t Period = 1u << 13;
constexpr uint32_t Unconstrained = 1u << 14;
constexpr uint32_t OffsetIn = 1u << 15;
constexpr uint32_t OffsetOut = 1u << 16;
constexpr uint32_t SameClock = 1u << 17;
constexpr uint32_t LargeSkew = 1u << 18;
constexpr uint32_t SmallRequirement = 1u << 19;
constexpr uint32_t RoundingError = 1u << 20;
constexpr uint32_t LargeClockUncertainty = 1u << 21;
constexpr uint32_t PassThruIOBTristateEnable = 1u << 22;
} // namespace PathFlag
using Qv_PathFlags = uint32_t;

struct Qv_CrossClockInfo {
  StringBase sourceClock;
  StringBase destinationClock;
};

struct Qv_HighNetDelayInfo {
  StringBase net;
  double delay = 0.0; // ns
};

struct Qv_HighFanoutInfo {
  StringBase net;
  uint32_t fanout = 0;
};

class Qv_PathDataImpl {
public:
  Qv_PathDataImpl() = default;
  Qv_PathDataImpl(const Qv_PathDataImpl &) = delete;
  Qv_PathDataImpl &operator=(const Qv_PathDataImpl &) = delete;

  bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }

  uint32_t m_refCount = 0; // handles sharing the record; plain, one thread at a time
  Qv_PathFlags m_flags = 0;
  double m_logicPortion = 0.0; // percent of the path delay spent in logic
  double m_missedGoal = 0.0;   // percent of the requirement by which the path misses it
  std::unique_ptr<Qv_CrossClockInfo> m_crossClock;
  std::unique_ptr<Qv_HighNetDelayInfo> m_highNetDelay;
  std::unique_ptr<Qv_HighFanoutInfo> m_highFanout;
  // The listing of the path as far as it was written when the path was classified; null when
  // the sink takes no records.
  std::unique_ptr<Qv_PathRecord> m_listing;
};
