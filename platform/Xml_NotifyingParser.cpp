// The parser's public side and its thread hand-over: reads the input (a file in blocks, or memory),
// and decides whether libxml2 runs on this thread or a second one, with the tree builder and every
// notification always on the caller's thread.
#include "Xml_NotifyingParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "Xml_DocumentData.h"
#include "Xml_EventStream.h"
#include "Xml_ParseSession.h"
#include "Xml_TreeBuilder.h"

namespace xml_detail {

namespace {

// Closes a file descriptor on every way out.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0)
      ::close(fd);
  }
};

// Builds each batch as soon as it is handed over, on the parsing thread itself.
class SameThreadChannel : public EventChannel {
public:
  explicit SameThreadChannel(TreeBuilder &builder) : m_builder(builder) {}
  EventBatch *exchange(EventBatch *filled) override {
    // Emptied whether or not building succeeds: after a failure nothing of it is built again.
    struct Emptier {
      EventBatch *batch;
      ~Emptier() { batch->shrink(); }
    } emptier{filled};
    m_builder.build(*filled);
    return filled;
  }

private:
  TreeBuilder &m_builder;
};

bool worthASecondThread(uint64_t inputSize, Xml_NotifyingParser::Threading threading) {
  switch (threading) {
  case Xml_NotifyingParser::Threading::SameThread:
    return false;
  case Xml_NotifyingParser::Threading::SeparateThread:
    return true;
  case Xml_NotifyingParser::Threading::Automatic:
    break;
  }
  // A small input is parsed before a thread would have started; size 0 is an input of unknown
  // size (a pipe).
  return std::thread::hardware_concurrency() != 1 &&
         (inputSize == 0 || inputSize >= Xml_NotifyingParser::kSecondThreadInputSize);
}

} // namespace

} // namespace xml_detail

using xml_detail::EventBatch;
using xml_detail::EventWriter;
using xml_detail::ParseSession;

Xml_NotifyingParser::Xml_NotifyingParser() = default;
Xml_NotifyingParser::~Xml_NotifyingParser() = default;

Xml_Document Xml_NotifyingParser::getDocument() const {
  return m_document ? Xml_Document(&m_document->documentNode) : Xml_Document();
}

void Xml_NotifyingParser::run(const Input &input, uint64_t inputSize) {
  m_document.reset(new xml_detail::DocumentData);
  xml_detail::TreeBuilder builder(*this, *m_document);
  if (xml_detail::worthASecondThread(inputSize, m_threading)) {
    // The parser reads ahead on its own thread while this one builds and formats; every
    // notification stays on the caller's thread.
    xml_detail::ThreadedEventChannel channel;
    // The parser's time spent waiting for this thread goes into memory for the nodes: the kernel's
    // zeroing of fresh pages was most of this thread's time in a section of 100,000 paths, which
    // now builds in 1.45 instead of 1.70 s (alternating runs).
    channel.setIdleWork([this] { return m_document->nodes.prepareBlock(); });
    // A few batches could hold all of a smaller input, and the threads would take turns: a 1 MiB
    // report ran 20% slower in two 512 KiB batches than in 128 KiB ones, and in sixteenths it runs
    // 3% faster than in 128 KiB ones.
    const size_t batchBytes =
        inputSize == 0
            ? xml_detail::kEventBatchBytes
            : static_cast<size_t>(std::clamp<uint64_t>(
                  inputSize / 16, xml_detail::kSameThreadBatchBytes, xml_detail::kEventBatchBytes));
    std::thread parser;
    try {
      parser = std::thread([&] {
        EventWriter events(channel, channel.firstBatch(), batchBytes);
        const std::exception_ptr error = parseInto(events, input);
        try {
          events.flush(); // what came before an error is formatted as usual
        } catch (...) {
          // Cancelled: the building side has stopped and reports its own failure.
        }
        channel.finish(error);
      });
    } catch (const std::system_error &) {
      // No thread to be had: parse on this one.
      runOnThisThread(input, builder);
      return;
    }
    try {
      while (EventBatch *batch = channel.next()) {
        builder.build(*batch);
        channel.recycle(batch);
      }
    } catch (...) {
      channel.cancel();
      parser.join();
      throw;
    }
    parser.join();
    if (channel.error())
      std::rethrow_exception(channel.error());
    return;
  }
  runOnThisThread(input, builder);
}

std::exception_ptr Xml_NotifyingParser::parseInto(EventWriter &events, const Input &input) {
  try {
    ParseSession session(events, *m_document, m_limits);
    input(session);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

void Xml_NotifyingParser::runOnThisThread(const Input &input, xml_detail::TreeBuilder &builder) {
  xml_detail::SameThreadChannel channel(builder);
  EventBatch batch;
  EventWriter events(channel, &batch, xml_detail::kSameThreadBatchBytes);
  const std::exception_ptr error = parseInto(events, input);
  // What came before an error is built first; a failure while building it is what is reported.
  events.flush();
  if (error)
    std::rethrow_exception(error);
}

void Xml_NotifyingParser::parse(const char *fileName) {
  const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw Xml_Exception(error, std::strerror(error));
  }
  xml_detail::FileCloser closer{fd};
  struct stat status;
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const uint64_t fileSize = regular ? uint64_t(status.st_size) : 0;

  run(
      [&](ParseSession &session) {
        std::unique_ptr<char[]> buffer(new char[kChunkSize]);
        uint64_t bytesRead = 0;
        for (;;) {
          // From a pipe, what has arrived is formatted while the writer is still at work.
          if (!regular)
            session.handOverParsed();
          const ssize_t count = ::read(fd, buffer.get(), kChunkSize);
          if (count < 0) {
            if (errno == EINTR)
              continue;
            const int error = errno;
            throw Xml_Exception(error, std::strerror(error));
          }
          if (count == 0)
            break;
          session.feed(buffer.get(), size_t(count), false);
          bytesRead += uint64_t(count);
          session.progress(bytesRead, fileSize);
        }
        session.feed(nullptr, 0, true);
      },
      fileSize);
}

void Xml_NotifyingParser::parseMemory(const char *data, size_t size, size_t chunkSize) {
  if (chunkSize == 0)
    chunkSize = 1;
  run(
      [&](ParseSession &session) {
        for (size_t offset = 0; offset < size; offset += chunkSize) {
          const size_t count = size - offset < chunkSize ? size - offset : chunkSize;
          session.feed(data + offset, count, false);
        }
        session.feed(nullptr, 0, true);
      },
      size == 0 ? 1 : size);
}
