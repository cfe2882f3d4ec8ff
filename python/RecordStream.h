// qvreport.paths() and qvreport.constraints(): the records of a report, one by one, while the
// report is formatted on a thread of the stream's own.
//
// That thread formats with a sink that copies each record into a batch (no Python, no GIL);
// full batches wait in a queue of a few, and when the queue is full the thread waits for the
// reader, so memory stays bounded whatever the size of the report. The reader, next() on the
// Python side, turns the records of the batch it holds into Python objects; it waits for the
// next batch with the GIL released (waking now and then to run signal handlers, so Ctrl-C
// works). Closing the stream (close(), leaving a with block, or the iterator being dropped)
// tells the thread to stop: its sink throws at its next call, Format() returns, and the thread
// has been joined when close() returns. A report that breaks off yields the records delivered
// before the failure, then raises ReportError.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Qv_Records.h"
#include "Values.h"

namespace qvpy {

class RecordStream {
public:
  enum class Kind { Paths, Constraints };

  // Starts formatting `file` at once.
  RecordStream(std::string file, Kind kind);
  // Closes the stream. Needs the GIL (like everything else here).
  ~RecordStream();
  RecordStream(const RecordStream &) = delete;
  RecordStream &operator=(const RecordStream &) = delete;

  // The next record, or a null object at the end. Raises ReportError once, after the last
  // record, when the report broke off, and RuntimeError when another thread is in Next().
  py::object Next();
  // Stops the formatting and joins its thread; the stream then ends. Idempotent.
  void Close();

private:
  class Producer;
  struct Batch {
    std::vector<PathRow> paths;
    std::vector<Qv_ConstraintRecord> constraints;
    size_t Size() const { return paths.size() + constraints.size(); }
  };
  static constexpr size_t kBatchRecords = 256;
  static constexpr size_t kQueuedBatches = 4;

  // The formatting thread.
  void Produce();
  // Queues a full batch, waiting for room; throws StopFormatting once the stream is closed.
  void Push(Batch &batch);
  // Waits a while for the next batch (without the GIL). At the end, joins the thread and raises
  // ReportError if the report broke off.
  void Await();
  // Joins the thread, without the GIL; from Close() and Await(), whichever comes first.
  void Join();

  const std::string m_file;
  const Kind m_kind;

  // Shared with the formatting thread, under m_mutex.
  std::mutex m_mutex;
  std::condition_variable m_ready; // a batch was queued, or the formatting ended
  std::condition_variable m_room;  // a batch was taken, or the stream is closing
  std::deque<Batch> m_queue;
  bool m_finished = false;
  bool m_complete = false;
  std::string m_message;
  std::atomic<bool> m_stop{false}; // read by the sink on every call, without the lock

  std::mutex m_joinMutex;
  std::thread m_thread;

  // The reader's side, under the GIL.
  Batch m_current;
  size_t m_position = 0;
  bool m_done = false;
  bool m_busy = false;
};

} // namespace qvpy
