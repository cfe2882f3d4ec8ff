#include "RecordStream.h"

#include <chrono>
#include <utility>

#include "Report.h"

namespace qvpy {

// The sink of the formatting thread: copies the records the stream wants into batches, and
// stops the formatting once the stream is closed, at its next call or at the next block read
// (while a large section is read, the sink may not be called for a while).
class RecordStream::Producer : public Qv_DisplayXml,
                               public Qv_RecordSink,
                               public Qv_ProgressListener {
public:
  explicit Producer(RecordStream &stream) : m_stream(stream) {}

  void AddText(const StringBase &) override { CheckOpen(); }
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override { CheckOpen(); }
  void AddPathRecord(const Qv_PathRecord &path) override {
    CheckOpen();
    if (m_stream.m_kind != Kind::Paths)
      return;
    m_batch.paths.emplace_back(path);
    if (m_batch.paths.size() == kBatchRecords)
      m_stream.Push(m_batch);
  }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override {
    CheckOpen();
    if (m_stream.m_kind != Kind::Constraints)
      return;
    m_batch.constraints.push_back(constraint);
    if (m_batch.constraints.size() == kBatchRecords)
      m_stream.Push(m_batch);
  }
  void OnProgress(unsigned long long, unsigned long long) override { CheckOpen(); }
  // Queues what is left once Format() has returned.
  void Flush() {
    if (m_batch.Size() > 0)
      m_stream.Push(m_batch);
  }

private:
  void CheckOpen() {
    if (m_stream.m_stop.load(std::memory_order_relaxed))
      throw StopFormatting();
  }

  RecordStream &m_stream;
  Batch m_batch;
};

RecordStream::RecordStream(std::string file, Kind kind) : m_file(std::move(file)), m_kind(kind) {
  m_thread = std::thread([this] { Produce(); });
}

RecordStream::~RecordStream() { Close(); }

void RecordStream::Produce() {
  bool complete = false;
  std::string message;
  try {
    Producer sink(*this);
    complete = FormatReport(m_file, sink, Switches(), message, &sink);
    sink.Flush();
  } catch (const StopFormatting &) {
    complete = false; // closed while the last batch waited for room
  } catch (const std::exception &exception) {
    complete = false;
    if (message.empty())
      message = exception.what();
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_finished = true;
  m_complete = complete;
  m_message = std::move(message);
  m_ready.notify_all();
}

void RecordStream::Push(Batch &batch) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_room.wait(lock, [this] { return m_stop || m_queue.size() < kQueuedBatches; });
  if (m_stop)
    throw StopFormatting();
  m_queue.push_back(std::move(batch));
  batch = Batch();
  batch.paths.reserve(m_kind == Kind::Paths ? kBatchRecords : 0);
  m_ready.notify_one();
}

py::object RecordStream::Next() {
  if (m_busy)
    throw std::runtime_error("the record iterator is in use by another thread");
  m_busy = true;
  struct Idle {
    bool &busy;
    ~Idle() { busy = false; }
  } idle{m_busy};
  while (!m_done && m_position == m_current.Size())
    Await();
  if (m_done)
    return py::object();
  const size_t at = m_position++;
  return m_kind == Kind::Paths ? MakePathRecord(m_current.paths[at])
                               : MakeConstraintRecord(m_current.constraints[at]);
}

void RecordStream::Await() {
  bool taken = false;
  bool finished = false;
  {
    py::gil_scoped_release release;
    std::unique_lock<std::mutex> lock(m_mutex);
    // A bounded wait: the main thread comes back for its signal handlers now and then.
    if (m_ready.wait_for(lock, std::chrono::milliseconds(100),
                         [this] { return !m_queue.empty() || m_finished; })) {
      if (!m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        m_position = 0;
        taken = true;
        m_room.notify_one();
      } else {
        finished = true;
      }
    }
  }
  if (finished) {
    Join();
    m_done = true;
    m_current = Batch();
    // A stream closed early ends quietly; a report that broke off raises, once.
    if (!m_complete && !m_stop)
      ThrowReportError(m_message);
    return;
  }
  if (!taken && PyErr_CheckSignals() != 0)
    throw py::error_already_set();
}

void RecordStream::Join() {
  py::gil_scoped_release release;
  std::lock_guard<std::mutex> lock(m_joinMutex);
  if (m_thread.joinable())
    m_thread.join();
}

void RecordStream::Close() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_room.notify_all();
  }
  Join();
  m_done = true;
  // A reader waiting in another thread still holds on to its batch.
  if (!m_busy)
    m_current = Batch();
}

} // namespace qvpy
