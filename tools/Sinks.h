// The sinks behind qv-report's output formats.
#pragma once

#include <string>

#include "OutputFile.h"
#include "Qv_DisplayXml.h"
#include "Qv_PathData.h"

// The sinks throw OutputFile::WriteError once the output fails: the library stops formatting
// and Format() returns false, and the program reports the write failure.

// --format text: the plain report, every text and link text in call order.
class TextSink : public Qv_DisplayXml {
public:
  explicit TextSink(OutputFile &out) : m_out(out) {}
  void AddText(const StringBase &text) override {
    m_out.Write(text.c_str(), text.Length());
    m_out.CheckWritten();
  }
  void AddLink(const StringBase &, const StringBase &text, const StringBase &) override {
    m_out.Write(text.c_str(), text.Length());
    m_out.CheckWritten();
  }

private:
  OutputFile &m_out;
};

// --format events: one JSON object per sink call (JSON Lines).
class EventsSink : public Qv_DisplayXml {
public:
  explicit EventsSink(OutputFile &out) : m_out(out) {}
  void AddText(const StringBase &text) override;
  void AddLink(const StringBase &target, const StringBase &text, const StringBase &object) override;
  void AddIndex(const StringBase &text, bool flag) override;
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) override;
  void BeginSubtopic(const StringBase &title, int level, bool flag) override;
  void AddImprovementWizard(const Qv_PathData &path) override;

private:
  void Emit(); // writes m_line and a line break
  OutputFile &m_out;
  std::string m_line;
};

// Length of the valid UTF-8 sequence starting at data[0], or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char *data, size_t available);

// JSON text of the bytes: valid UTF-8 as it is, other bytes as \u00XX of their value.
void AppendJsonString(std::string &out, const char *data, size_t size);
inline void AppendJsonString(std::string &out, const StringBase &text) {
  AppendJsonString(out, text.c_str(), text.Length());
}
// A number that reads back to the same double; not-finite values as the strings "nan", "inf",
// "-inf".
void AppendJsonNumber(std::string &out, double value);
// The JSON object describing a classified path: its set flags by name in declared order, the two
// percentages, and the cross-clock, high-net-delay and high-fanout records (null when absent).
void AppendJsonPath(std::string &out, const Qv_PathData &path);
