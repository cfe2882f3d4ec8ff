/*
 * Grows event batches and hands them between a parsing thread and a building thread. The parser
 * takes firstBatch(), then calls exchange() for each full batch, then finish(). The builder loops
 * on next(), reads each batch, gives it back with recycle(), and may cancel(). The four batches
 * move between m_free, m_filled and the two sides under one mutex, which bounds how far the parser
 * reads ahead.
 */
#include "Xml_EventStream.h"

#include <algorithm>

namespace xml_detail {

namespace {
// A batch that grew beyond this for one long text gives the memory back once read.
constexpr size_t kKeptBatchCapacity = 4 * kEventBatchBytes;
} // namespace

void EventBatch::grow(size_t count) {
  // For example, the first 16 bytes on an empty batch allocate 512 KiB + 1024 bytes, and later
  // growth at least doubles.
  const size_t capacity = std::max({m_capacity * 2, m_size + count, kEventBatchBytes + 1024});
  std::unique_ptr<char[]> data(new char[capacity]);
  if (m_size)
    std::memcpy(data.get(), m_data.get(), m_size);
  m_data = std::move(data);
  m_capacity = capacity;
}

void EventBatch::shrink() {
  // A buffer up to four batch sizes is kept for reuse; a larger one is freed.
  if (m_capacity > kKeptBatchCapacity) {
    m_data.reset();
    m_capacity = 0;
  }
  m_size = 0;
}

ThreadedEventChannel::ThreadedEventChannel() {
  for (size_t i = 0; i < kBatches; ++i) {
    m_batches.emplace_back(new EventBatch);
    m_free.push_back(m_batches.back().get());
  }
}

EventBatch *ThreadedEventChannel::firstBatch() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Taken before any exchange, while all four batches are free.
  EventBatch *batch = m_free.back();
  m_free.pop_back();
  return batch;
}

EventBatch *ThreadedEventChannel::exchange(EventBatch *filled) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Checked before queueing, so a stopped builder is handed nothing more.
  if (m_cancelled)
    throw Cancelled();
  m_filled.push_back(filled);
  if (m_builderWaits)
    m_builderWakes.notify_one();
  while (!m_cancelled && m_free.empty()) {
    // Runs unlocked so the builder can recycle meanwhile; when it did work, the free list is
    // checked again before waiting.
    if (m_idleWork) {
      lock.unlock();
      const bool worked = m_idleWork();
      lock.lock();
      if (worked)
        continue;
    }
    m_parserWaits = true;
    m_parserWakes.wait(lock);
    m_parserWaits = false;
  }
  if (m_cancelled)
    throw Cancelled();
  EventBatch *batch = m_free.back();
  m_free.pop_back();
  return batch;
}

void ThreadedEventChannel::finish(std::exception_ptr error) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_finished = true;
  // next() returns null only once m_filled is drained after this, so the builder reads every
  // queued batch before seeing the error.
  m_error = std::move(error);
  m_builderWakes.notify_one();
}

EventBatch *ThreadedEventChannel::next() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_finished && m_filled.empty()) {
    m_builderWaits = true;
    m_builderWakes.wait(lock);
    m_builderWaits = false;
  }
  if (m_filled.empty())
    return nullptr;
  EventBatch *batch = m_filled.front();
  m_filled.pop_front();
  return batch;
}

void ThreadedEventChannel::recycle(EventBatch *batch) {
  // Shrunk outside the lock, since the batch now belongs to neither list.
  batch->shrink();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_free.push_back(batch);
  if (m_parserWaits)
    m_parserWakes.notify_one();
}

void ThreadedEventChannel::cancel() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_cancelled = true;
  // Wakes only the parser, which throws Cancelled at its next exchange.
  m_parserWakes.notify_one();
}

} // namespace xml_detail
