// libFuzzer target: any byte string through the whole formatter. Nothing may crash, hang, leak
// or read out of bounds; a parse failure is an ordinary outcome.
#include <cstddef>
#include <cstdint>

#include "Qv_TransformXml.h"

namespace {

class DiscardingSink : public Qv_DisplayXml {
public:
  size_t bytes = 0;
  void AddText(const StringBase &text) override { bytes += text.Length(); }
  void AddLink(const StringBase &target, const StringBase &text,
               const StringBase &object) override {
    bytes += target.Length() + text.Length() + object.Length();
  }
};

class QuietMessages : public Qv_MessageHandler {
public:
  void HandleMessage(const Qv_Message &) override {}
};

// The last input byte picks the options, so both table layouts are explored.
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
  DiscardingSink sink;
  QuietMessages messages;
  FuzzOptions options(size ? data[size - 1] : 0);
  Qv_TransformXml formatter("fuzz.xml", &sink, &options);
  formatter.SetMessageHandler(&messages);
  formatter.FormatMemory(reinterpret_cast<const char *>(data), size, "fuzz.xml");
  return 0;
}
