// libFuzzer target: any byte string through the whole formatter into the events sink (which
// escapes every text into JSON). Nothing may crash, hang, leak or read out of bounds; a parse
// failure is an ordinary outcome.
#include <cstddef>
#include <cstdint>
#include <string>

#include "EventsSink.h"
#include "OutputFile.h"
#include "Qv_TransformXml.h"

namespace {

class QuietMessages : public Qv_MessageHandler {
public:
  void HandleMessage(const Qv_Message &) override {}
};

// The last input byte picks the combination of the three options, so every table layout is
// explored, and how the input is parsed: on a second thread (bit 3), in blocks of 7 bytes
// (bit 4), so texts and tags are cut between blocks.
class FuzzOptions : public Qv_FormatOptions {
public:
  explicit FuzzOptions(uint8_t bits) : m_bits(bits) {}
  bool IsHidePhysicalResources() const override { return m_bits & 1; }
  bool IsHideStatistics() const override { return m_bits & 2; }
  bool IsHideLocationColumn() const override { return m_bits & 4; }

private:
  uint8_t m_bits;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Never opened: the events are built and escaped, then dropped when the buffer fills.
  OutputFile discard;
  EventsSink sink(discard);
  QuietMessages messages;
  const uint8_t choice = size ? data[size - 1] : 0;
  FuzzOptions options(choice);
  Qv_TransformXml formatter("fuzz.xml", &sink, &options);
  formatter.SetMessageHandler(&messages);
  formatter.setThreading((choice & 8) ? Xml_NotifyingParser::Threading::SeparateThread
                                      : Xml_NotifyingParser::Threading::SameThread);
  formatter.FormatMemory(reinterpret_cast<const char *>(data), size, "fuzz.xml",
                         (choice & 16) ? 7 : Xml_NotifyingParser::kChunkSize);
  std::string error;
  discard.Finish(true, error);
  return 0;
}
