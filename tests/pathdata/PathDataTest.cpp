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

TEST(PathDataHandle, CopiesShareOneRecordUntilTheLastGoes) {
  Qv_PathDataImpl *record = NewRecord(5.0);
  auto *first = new Qv_PathData(record);
  EXPECT_EQ(1u, record->m_refCount);
  Qv_PathData copy(*first);
  EXPECT_EQ(2u, record->m_refCount);
  delete first;
  EXPECT_EQ(1u, record->m_refCount);
  EXPECT_EQ(5.0, copy.GetMissedGoal());
  // The last handle deletes the record; AddressSanitizer reports a leak otherwise.
}

TEST(PathDataHandle, AssignmentMovesTheShareAndDeletesAnOrphanedRecord) {
  Qv_PathDataImpl *kept = NewRecord(1.0);
  Qv_PathData a(kept);
  Qv_PathData b(NewRecord(2.0)); // its record goes with the assignment below
  b = a;
  EXPECT_EQ(2u, kept->m_refCount);
  EXPECT_EQ(1.0, b.GetMissedGoal());

  // Two handles already sharing a record: the count stays where it was.
  b = a;
  EXPECT_EQ(2u, kept->m_refCount);
}

TEST(PathDataHandle, SelfAssignmentChangesNothing) {
  Qv_PathDataImpl *record = NewRecord(3.0);
  Qv_PathData only(record);
  Qv_PathData &alias = only;
  only = alias;
  EXPECT_EQ(1u, record->m_refCount);
  EXPECT_EQ(3.0, only.GetMissedGoal());
}

TEST(PathDataHandle, AbsentRecordsEmptyTheOutputs) {
  Qv_PathData path(NewRecord(0.0));
  StringBase first("stale"), second("stale");
  double delay = 9.0;
  unsigned int fanout = 9;
  EXPECT_FALSE(path.GetCrossClockDomainInfo(first, second));
  EXPECT_EQ("", first);
  EXPECT_EQ("", second);
  first = "stale";
  EXPECT_FALSE(path.GetHighNetDelayInfo(first, delay));
  EXPECT_EQ("", first);
  EXPECT_EQ(0.0, delay);
  first = "stale";
  EXPECT_FALSE(path.GetHighFanoutInfo(first, fanout));
  EXPECT_EQ("", first);
  EXPECT_EQ(0u, fanout);
}

TEST(PathDataHandle, ANullHandleAnswersLikeAPathWithoutFacts) {
  Qv_PathData none(nullptr);
  Qv_PathData copy(none);
  copy = Qv_PathData(NewRecord(4.0));
  copy = none;
  EXPECT_FALSE(none.IsUnconstrained());
  EXPECT_EQ(0.0, none.GetLogicPortion());
  StringBase net("stale");
  double delay = 1.0;
  EXPECT_FALSE(copy.GetHighNetDelayInfo(net, delay));
  EXPECT_EQ("", net);
}

} // namespace
