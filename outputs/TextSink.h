// --format text: the plain report, every text and link text in call order.
#pragma once

#include "OutputSink.h"

class TextSink : public OutputSink {
public:
  explicit TextSink(OutputFile &out) : m_out(out) {}
  void AddText(const StringBase &text) override;
  void AddLink(const StringBase &target, const StringBase &text, const StringBase &object) override;

private:
  OutputFile &m_out;
};
