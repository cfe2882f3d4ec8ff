// Qv_PathData handles: sharing a record, and what the getters answer without one.
#include <gtest/gtest.h>

#include "Qv_PathData.h"
#include "Qv_PathDataImpl.h"

namespace {

Qv_PathDataImpl *NewRecord(double missedGoal) {
  Qv_PathDataImpl *record = new Qv_PathDataImpl;
  record->m_missedGoal = missedGoal;
  return record;
}

// The last handle deletes the record; AddressSanitizer reports a leak or a double delete
// otherwise.
TEST(PathDataHandle, CopiesAndAssignmentsShareOneRecord) {
  Qv_PathDataImpl *record = NewRecord(5.0);
  auto *first = new Qv_PathData(record);
  Qv_PathData copy(*first);
  EXPECT_EQ(2u, record->m_refCount);
  delete first;
  EXPECT_EQ(1u, record->m_refCount);
  EXPECT_EQ(5.0, copy.GetMissedGoal());

  Qv_PathData other(NewRecord(2.0)); // its record goes with the assignment below
  other = copy;
  EXPECT_EQ(2u, record->m_refCount);
  EXPECT_EQ(5.0, other.GetMissedGoal());
  // Handles already sharing the record, and a handle assigned to itself, keep the count.
  other = copy;
  Qv_PathData &alias = copy;
  copy = alias;
  EXPECT_EQ(2u, record->m_refCount);
  EXPECT_EQ(5.0, copy.GetMissedGoal());
}

TEST(PathDataHandle, AbsentRecordsEmptyTheOutputs) {
  Qv_PathData empty(NewRecord(0.0));
  Qv_PathData none(nullptr);
  Qv_PathData copy(none);
  copy = Qv_PathData(NewRecord(4.0));
  copy = none;
  for (const Qv_PathData *path : {&empty, &none, &copy}) {
    StringBase first("stale"), second("stale");
    double delay = 9.0;
    unsigned int fanout = 9;
    EXPECT_FALSE(path->GetCrossClockDomainInfo(first, second));
    EXPECT_EQ("", first.str() + second.str());
    first = "stale";
    EXPECT_FALSE(path->GetHighNetDelayInfo(first, delay));
    EXPECT_EQ("", first);
    EXPECT_EQ(0.0, delay);
    first = "stale";
    EXPECT_FALSE(path->GetHighFanoutInfo(first, fanout));
    EXPECT_EQ("", first);
    EXPECT_EQ(0u, fanout);
  }
  EXPECT_FALSE(none.IsUnconstrained());
  EXPECT_EQ(0.0, none.GetLogicPortion());
  EXPECT_EQ(0.0, copy.GetMissedGoal());
}

} // namespace
