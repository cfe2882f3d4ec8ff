// --format events: one compact JSON object per sink call (JSON Lines), in call order, its keys
// those of the call's arguments in their order.
#pragma once

#include <string>

#include "OutputSink.h"
#include "Qv_PathData.h"

class EventsSink : public OutputSink {
public:
  explicit EventsSink(OutputFile &out) : m_out(out) {}
  void AddText(const StringBase &text) override { Call("AddText").Text("text", text).Emit(); }
  void AddLink(const StringBase &target, const StringBase &text,
               const StringBase &object) override {
    Call("AddLink").Text("target", target).Text("text", text).Text("object", object).Emit();
  }
  void AddIndex(const StringBase &text, bool flag) override {
    Call("AddIndex").Text("text", text).Bool("flag", flag).Emit();
  }
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) override {
    Call("AddMessageIndex").Text("text", text).Integer("type", static_cast<int>(type)).Emit();
  }
  void BeginSubtopic(const StringBase &title, int level, bool flag) override {
    Call("BeginSubtopic").Text("title", title).Integer("level", level).Bool("flag", flag).Emit();
  }
  void AddImprovementWizard(const Qv_PathData &path) override {
    Call("AddImprovementWizard").Path("path", path).Emit();
  }

private:
  // The line of one call: Call opens its object, each argument adds its key and value, Emit
  // closes the object and writes the line.
  EventsSink &Call(const char *name);
  EventsSink &Text(const char *key, const StringBase &value);
  EventsSink &Integer(const char *key, long long value);
  EventsSink &Bool(const char *key, bool value);
  EventsSink &Path(const char *key, const Qv_PathData &path);
  void Emit();
  void Key(const char *key);

  OutputFile &m_out;
  std::string m_line;
};
