// Test support: a sink that records every call, and a helper that runs an inline report
// through the real transform.
#pragma once

#include <string>
#include <vector>

#include "Qv_DisplayXml.h"
#include "Qv_FormatOptions.h"
#include "Qv_Messages.h"
#include "Qv_PathData.h"
#include "Xml_NotifyingParser.h"

struct SinkCall {
  enum Kind { Text, Link, Index, MessageIndex, Subtopic, Wizard } kind;
  std::string text;   // text, link text, index text, subtopic title
  std::string target; // link target
  std::string object; // link object
  bool flag = false;  // index and subtopic flag
  int number = 0;     // subtopic level or message type
};

class RecordingSink : public Qv_DisplayXml {
public:
  void AddText(const StringBase &text) override { Record(SinkCall::Text, text.str()); }
  void AddLink(const StringBase &target, const StringBase &text,
               const StringBase &object) override {
    SinkCall &call = Record(SinkCall::Link, text.str());
    call.target = target.str();
    call.object = object.str();
  }
  void AddIndex(const StringBase &text, bool flag) override {
    Record(SinkCall::Index, text.str()).flag = flag;
  }
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) override {
    Record(SinkCall::MessageIndex, text.str()).number = static_cast<int>(type);
  }
  void BeginSubtopic(const StringBase &title, int level, bool flag) override {
    SinkCall &call = Record(SinkCall::Subtopic, title.str());
    call.number = level;
    call.flag = flag;
  }

  // Keeps a copy of the classification, as a sink that shows it later would.
  void AddImprovementWizard(const Qv_PathData &path) override {
    Record(SinkCall::Wizard, "");
    paths.push_back(path);
  }

  // The plain report: every text and link text in call order.
  std::string Text() const {
    std::string text;
    for (const SinkCall &call : calls) {
      if (call.kind == SinkCall::Text || call.kind == SinkCall::Link)
        text += call.text;
    }
    return text;
  }
  std::vector<SinkCall> Calls(SinkCall::Kind kind) const {
    std::vector<SinkCall> matching;
    for (const SinkCall &call : calls) {
      if (call.kind == kind)
        matching.push_back(call);
    }
    return matching;
  }

  std::vector<SinkCall> calls;
  std::vector<Qv_PathData> paths; // one per Wizard call

protected:
  SinkCall &Record(SinkCall::Kind kind, const std::string &text) {
    calls.push_back(SinkCall{kind, text, "", "", false, 0});
    return calls.back();
  }
};

class TestOptions : public Qv_FormatOptions {
public:
  bool hidePhysicalResources = false;
  bool hideStatistics = false;
  bool hideLocationColumn = false;
  mutable int statisticsQuestions = 0;
  bool IsHidePhysicalResources() const override { return hidePhysicalResources; }
  bool IsHideStatistics() const override {
    ++statisticsQuestions;
    return hideStatistics;
  }
  bool IsHideLocationColumn() const override { return hideLocationColumn; }
};

class RecordingMessages : public Qv_MessageHandler {
public:
  void HandleMessage(const Qv_Message &message) override { messages.push_back(message); }
  std::vector<Qv_Message> messages;
};

struct FormatResult {
  bool ok = false;
  RecordingSink sink;
  std::vector<Qv_Message> messages;
  std::string Text() const { return sink.Text(); }
};

// Formats `xml` (a whole report document) with a fresh formatter.
FormatResult
FormatXml(const std::string &xml, const Qv_FormatOptions &options = TestOptions(),
          Xml_NotifyingParser::Threading threading = Xml_NotifyingParser::Threading::Automatic);
// Formats `xml` into `sink` with a fresh formatter, handed to the parser in blocks of
// `blockSize` bytes; false on a parse failure.
bool FormatXmlInto(
    const std::string &xml, Qv_DisplayXml &sink, const Qv_FormatOptions &options = TestOptions(),
    std::vector<Qv_Message> *messages = nullptr,
    Xml_NotifyingParser::Threading threading = Xml_NotifyingParser::Threading::Automatic,
    size_t blockSize = Xml_NotifyingParser::kChunkSize);

// The switches a report's header (olHead) sets for every later section: links for a physical
// design, minimum paths listed beside maximum ones, advanced analysis, the device family.
struct ReportSwitches {
  bool links = false;
  bool minPaths = false;
  bool advanced = false;
  std::string family; // a family of the device table, e.g. "eskar"; empty for none
};

// Formats `xml` (a whole report document) with a header setting `switches` put first inside its
// olReport, the way a real report sets them; what the header itself wrote is dropped from the
// recorded calls, so the sink holds only what the sections of `xml` wrote.
FormatResult FormatWithSwitches(const std::string &xml, const ReportSwitches &switches,
                                const Qv_FormatOptions &options = TestOptions());
