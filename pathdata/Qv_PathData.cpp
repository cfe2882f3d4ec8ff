// The exported handle on a classified path: sharing, and the read-only queries.
#include "Qv_PathData.h"

#include "Qv_PathDataImpl.h"

namespace {

// A handle made from a null pointer (which the library never does) answers like a path with no
// facts instead of crashing the sink.
bool HasFlag(const Qv_PathDataImpl *impl, Qv_PathFlags flag) { return impl && impl->Has(flag); }

// Each handle adds one to the record's count when it is made or assigned. A null handle counts
// nothing, so every Share is matched by one Release in the destructor or on reassignment.
void Share(Qv_PathDataImpl *impl) {
  if (impl)
    ++impl->m_refCount;
}

// Whichever handle brings the count to zero deletes the record, so the last handle alive owns it.
// For example, a handle and its copy give a count of 2; destroying one leaves 1, and destroying
// the other reaches 0 and frees the record.
void Release(Qv_PathDataImpl *impl) {
  if (impl && --impl->m_refCount == 0)
    delete impl;
}

} // namespace

// Counts this handle as one more owner of impl, which may be null.
Qv_PathData::Qv_PathData(Qv_PathDataImpl *impl) : m_impl(impl) { Share(m_impl); }

// The copy points at the same record and bumps its count; the path facts themselves are not
// duplicated.
Qv_PathData::Qv_PathData(const Qv_PathData &other) : m_impl(other.m_impl) { Share(m_impl); }

// Assigning a handle to itself returns at once and leaves the count as it was.
Qv_PathData &Qv_PathData::operator=(const Qv_PathData &other) {
  if (this == &other)
    return *this;
  // Share the new record before releasing the old one, so that a record held by both handles
  // never passes through a count of zero.
  Share(other.m_impl);
  Release(m_impl);
  m_impl = other.m_impl;
  return *this;
}

// Gives up this handle's share; the record dies here only if no other handle holds it.
Qv_PathData::~Qv_PathData() { Release(m_impl); }

// The builder fills these two values only for failing paths, so a passing path answers 0.0 just
// like a null handle.
double Qv_PathData::GetLogicPortion() const { return m_impl ? m_impl->m_logicPortion : 0.0; }
double Qv_PathData::GetMissedGoal() const { return m_impl ? m_impl->m_missedGoal : 0.0; }

// Each Is query tests one flag bit of the record and answers false for a null handle.
bool Qv_PathData::IsPassThruCE() const { return HasFlag(m_impl, PathFlag::PassThruCE); }
bool Qv_PathData::IsPassThruTBUF() const { return HasFlag(m_impl, PathFlag::PassThruTBUF); }
bool Qv_PathData::IsPassThruBUFGMUX() const { return HasFlag(m_impl, PathFlag::PassThruBUFGMUX); }
bool Qv_PathData::IsPassThruIOBTristateEnable() const {
  return HasFlag(m_impl, PathFlag::PassThruIOBTristateEnable);
}
bool Qv_PathData::IsStateMachine() const { return HasFlag(m_impl, PathFlag::StateMachine); }
bool Qv_PathData::IsLongCarryChain() const { return HasFlag(m_impl, PathFlag::LongCarryChain); }
bool Qv_PathData::IsNetNameHasReset() const { return HasFlag(m_impl, PathFlag::NetNameHasReset); }
bool Qv_PathData::IsZeroPaths() const { return HasFlag(m_impl, PathFlag::ZeroPaths); }
bool Qv_PathData::IsHoldTimeViolated() const { return HasFlag(m_impl, PathFlag::HoldTimeViolated); }
bool Qv_PathData::IsUnconstrained() const { return HasFlag(m_impl, PathFlag::Unconstrained); }
bool Qv_PathData::IsOffsetIn() const { return HasFlag(m_impl, PathFlag::OffsetIn); }
bool Qv_PathData::IsOffsetOut() const { return HasFlag(m_impl, PathFlag::OffsetOut); }
bool Qv_PathData::IsSourcePad() const { return HasFlag(m_impl, PathFlag::SourcePad); }
bool Qv_PathData::IsDestinationPad() const { return HasFlag(m_impl, PathFlag::DestinationPad); }
bool Qv_PathData::IsSourceFF() const { return HasFlag(m_impl, PathFlag::SourceFF); }
bool Qv_PathData::IsDestinationFF() const { return HasFlag(m_impl, PathFlag::DestinationFF); }
bool Qv_PathData::IsSetup() const { return HasFlag(m_impl, PathFlag::Setup); }
bool Qv_PathData::IsSameClock() const { return HasFlag(m_impl, PathFlag::SameClock); }
bool Qv_PathData::IsPeriod() const { return HasFlag(m_impl, PathFlag::Period); }
bool Qv_PathData::IsLargeSkew() const { return HasFlag(m_impl, PathFlag::LargeSkew); }
bool Qv_PathData::IsSmallRequirement() const { return HasFlag(m_impl, PathFlag::SmallRequirement); }
bool Qv_PathData::IsRoundingError() const { return HasFlag(m_impl, PathFlag::RoundingError); }
bool Qv_PathData::IsLargeClockUncertainty() const {
  return HasFlag(m_impl, PathFlag::LargeClockUncertainty);
}

// Both outputs are emptied when there is no cross-clock fact, so a caller reusing strings never
// sees an earlier path's clocks. The builder sets this fact only when both clocks are known and
// differ.
bool Qv_PathData::GetCrossClockDomainInfo(StringBase &source, StringBase &destination) const {
  const Qv_CrossClockInfo *info = m_impl ? m_impl->m_crossClock.get() : nullptr;
  if (!info) {
    source.Empty();
    destination.Empty();
    return false;
  }
  source = info->sourceClock;
  destination = info->destinationClock;
  return true;
}

// Present only for failing paths whose largest net delay exceeded kHighNetDelay; otherwise the
// outputs are reset to an empty name and 0.0.
bool Qv_PathData::GetHighNetDelayInfo(StringBase &net, double &delay) const {
  const Qv_HighNetDelayInfo *info = m_impl ? m_impl->m_highNetDelay.get() : nullptr;
  if (!info) {
    net.Empty();
    delay = 0.0;
    return false;
  }
  net = info->net;
  delay = info->delay;
  return true;
}

// Same pattern as the net delay query, with fanout 0 when the path has no high-fanout net.
bool Qv_PathData::GetHighFanoutInfo(StringBase &net, unsigned int &fanout) const {
  const Qv_HighFanoutInfo *info = m_impl ? m_impl->m_highFanout.get() : nullptr;
  if (!info) {
    net.Empty();
    fanout = 0;
    return false;
  }
  net = info->net;
  fanout = info->fanout;
  return true;
}

// Unlike the queries above, this leaves listing untouched when it returns false; on success the
// caller gets a copy of the stored record.
bool Qv_PathData::GetPathRecord(Qv_PathRecord &listing) const {
  if (!m_impl || !m_impl->m_listing)
    return false;
  listing = *m_impl->m_listing;
  return true;
}
