// --format paths: one JSON object per path listing (JSON Lines), written as each listing ends;
// the keys of outputs/PathFields.cpp, in their order.
#pragma once

#include <string>

#include "OutputSink.h"
#include "Qv_Records.h"

class PathsSink : public OutputSink, public Qv_RecordSink {
public:
  explicit PathsSink(OutputFile &out) : m_out(out) {}
  // The report text is not written (the library's default would print it).
  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}
  void AddPathRecord(const Qv_PathRecord &path) override;

private:
  OutputFile &m_out;
  std::string m_line;
};
