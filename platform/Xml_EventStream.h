// The parse as a stream of events: what the push parser found (element starts with their
// attributes, runs of text, element ends, reading progress), written compactly into batches by the
// side that parses and read back by the side that builds the document. The two sides can then run
// on two threads, the parser reading ahead while the document's finished sections are formatted.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xml_detail {

// Bytes of events in a batch before it is handed over to the other thread (at most; a sixteenth
// of a smaller input). Each hand-over may wake it; at 512 KiB (about as much input) a 100 MiB
// report ran 8% faster than at 128 KiB, and 1 MiB gained nothing more.
constexpr size_t kEventBatchBytes = 512 * 1024;
// On one thread a batch is built as soon as it is handed over, so it stays small enough for the
// events to be read back from the processor's cache (on a 0.9 MiB report no slower than 128 KiB).
constexpr size_t kSameThreadBatchBytes = 32 * 1024;

enum EventKind : char {
  kStartEvent = 'S',
  kTextEvent = 'T',
  kEndEvent = 'E',
  kProgressEvent = 'P'
};

// A growable run of encoded events.
class EventBatch {
public:
  size_t size() const { return m_size; }
  const char *data() const { return m_data.get(); }
  char *at(size_t offset) { return m_data.get() + offset; }
  void truncate(size_t size) {
    if (size < m_size)
      m_size = size;
  }
  // Gives back the memory a batch grew to for one long text.
  void shrink();

  char *extend(size_t count) {
    if (m_capacity - m_size < count)
      grow(count);
    char *place = m_data.get() + m_size;
    m_size += count;
    return place;
  }
  template <typename T> void put(T value) {
    std::memcpy(extend(sizeof value), &value, sizeof value);
  }
  void putBytes(const char *bytes, size_t count) { std::memcpy(extend(count), bytes, count); }

private:
  void grow(size_t count);

  std::unique_ptr<char[]> m_data;
  size_t m_size = 0;
  size_t m_capacity = 0;
};

// Where filled batches go. `exchange` takes a batch of events and returns the (empty) batch to
// fill next; it may throw, which stops the parse.
class EventChannel {
public:
  virtual ~EventChannel() = default;
  virtual EventBatch *exchange(EventBatch *filled) = 0;
};

// Encodes events into batches and hands each over once it is full (and on flush()).
class EventWriter {
public:
  // A batch is handed over once it holds `handOverBytes`.
  EventWriter(EventChannel &channel, EventBatch *first, size_t handOverBytes)
      : m_channel(channel), m_batch(first), m_handOverBytes(handOverBytes) {}

  // An element's start; `attributeCount` attribute() calls follow.
  void startElement(const char *name, uint32_t attributeCount) {
    m_batch->put(kStartEvent);
    m_batch->put(name);
    m_batch->put(attributeCount);
  }
  void attribute(const char *name, const char *value, size_t length) {
    m_batch->put(name);
    m_batch->put(static_cast<uint32_t>(length));
    m_batch->putBytes(value, length);
  }
  void endOfStart() { handOverWhenFull(); }
  // A text written in pieces as the parser finds them: nothing else may be written between
  // beginText() and endText(). Dropping it (a run of white space) leaves no trace.
  void beginText() {
    m_textStart = m_batch->size();
    m_batch->put(kTextEvent);
    m_batch->put(uint32_t(0));
  }
  void appendText(const char *data, size_t length) { m_batch->putBytes(data, length); }
  void endText(bool keep) {
    if (!keep) {
      m_batch->truncate(m_textStart);
      return;
    }
    const size_t lengthAt = m_textStart + sizeof(char);
    const uint32_t length = static_cast<uint32_t>(m_batch->size() - lengthAt - sizeof(uint32_t));
    std::memcpy(m_batch->at(lengthAt), &length, sizeof length);
    handOverWhenFull();
  }
  void endElement() {
    m_batch->put(kEndEvent);
    handOverWhenFull();
  }
  void progress(uint64_t bytesRead, uint64_t fileSize) {
    m_batch->put(kProgressEvent);
    m_batch->put(bytesRead);
    m_batch->put(fileSize);
    handOverWhenFull();
  }
  // Hands over every complete event written now, between two blocks of input; a text still
  // being written goes on in the next batch.
  void handOverComplete() {
    if (m_complete == 0)
      return;
    const std::string open(m_batch->data() + m_complete, m_batch->size() - m_complete);
    m_batch->truncate(m_complete);
    m_complete = 0;
    m_batch = m_channel.exchange(m_batch);
    if (!open.empty()) {
      m_batch->putBytes(open.data(), open.size());
      m_textStart = 0;
    }
  }
  // Hands over every complete event written; an event cut short by an exception is dropped.
  void flush() {
    m_batch->truncate(m_complete);
    m_complete = 0;
    if (m_batch->size() > 0)
      m_batch = m_channel.exchange(m_batch);
  }

private:
  // Every event ends here.
  void handOverWhenFull() {
    m_complete = m_batch->size();
    if (m_complete >= m_handOverBytes)
      flush();
  }

  EventChannel &m_channel;
  EventBatch *m_batch;
  size_t m_handOverBytes;
  size_t m_complete = 0; // bytes of the batch holding whole events
  size_t m_textStart = 0;
};

// Reads one batch's events back, in order.
class EventReader {
public:
  explicit EventReader(const EventBatch &batch)
      : m_next(batch.data()), m_end(batch.data() + batch.size()) {}

  bool atEnd() const { return m_next == m_end; }
  template <typename T> T get() {
    T value;
    std::memcpy(&value, m_next, sizeof value);
    m_next += sizeof value;
    return value;
  }
  // Bytes written after their 32-bit length: their address in the batch, and their length.
  const char *getBytes(size_t &length) {
    length = get<uint32_t>();
    const char *bytes = m_next;
    m_next += length;
    return bytes;
  }

private:
  const char *m_next;
  const char *m_end;
};

// Hands batches from the parsing thread to the building thread through a small fixed set of
// batches, so the parser reads ahead at most that far and memory stays bounded.
class ThreadedEventChannel : public EventChannel {
public:
  static constexpr size_t kBatches = 4;

  ThreadedEventChannel();

  // Parsing side: what to do rather than wait for a free batch; it answers false when it has
  // nothing to do. Set before the parsing side starts.
  void setIdleWork(std::function<bool()> work) { m_idleWork = std::move(work); }
  // Parsing side: the first batch to fill.
  EventBatch *firstBatch();
  // Parsing side: queues the filled batch and waits for a free one. Throws Cancelled once the
  // building side has stopped.
  EventBatch *exchange(EventBatch *filled) override;
  // Parsing side: no more batches; `error` is why, or null at the end of the input.
  void finish(std::exception_ptr error);

  // Building side: the next filled batch, or null after the last one.
  EventBatch *next();
  // Building side: gives a batch read to the end back for filling.
  void recycle(EventBatch *batch);
  // Building side: stops the parsing side at its next exchange.
  void cancel();
  // Building side, after the last batch: the parsing side's error, if any.
  std::exception_ptr error() const { return m_error; }

  struct Cancelled {};

private:
  std::mutex m_mutex;
  // Each side waits on its own condition and is woken only when it waits: most hand-overs
  // find the other side busy.
  std::condition_variable m_parserWakes, m_builderWakes;
  bool m_parserWaits = false, m_builderWaits = false;
  std::vector<std::unique_ptr<EventBatch>> m_batches;
  std::vector<EventBatch *> m_free;
  std::deque<EventBatch *> m_filled;
  bool m_finished = false;
  bool m_cancelled = false;
  std::exception_ptr m_error;
  std::function<bool()> m_idleWork;
};

} // namespace xml_detail
