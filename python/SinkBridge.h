// qvreport.run(): the library's sink calls, handed to the methods of a qvreport.Sink subclass.
#pragma once

#include "Qv_DisplayXml.h"
#include "Qv_Records.h"
#include "Report.h"
#include "Values.h"

namespace qvpy {

// Calls the Python sink's methods; runs on the thread that called run(), which formats with the
// GIL released: each call takes the GIL for its duration. Only the methods the subclass
// overrides are called (a link goes to add_text when add_link is not overridden), so a sink
// that wants the text alone is not handed records it would throw away.
//
// An exception a method raises is kept in `error` and stops the formatting (the library sees
// StopFormatting); run() raises it once Format() has returned.
class SinkBridge : public Qv_DisplayXml, public Qv_RecordSink {
public:
  // Needs the GIL; so does the destructor.
  SinkBridge(const py::object &sink, DeferredError &error);

  void AddText(const StringBase &text) override;
  void AddLink(const StringBase &target, const StringBase &text, const StringBase &object) override;
  void AddIndex(const StringBase &text, bool flag) override;
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) override;
  void BeginSubtopic(const StringBase &title, int level, bool flag) override;
  void AddImprovementWizard(const Qv_PathData &path) override;
  void AddPathRecord(const Qv_PathRecord &path) override;

private:
  // The bound method when the sink's class overrides `name`, else null.
  py::object Override(const py::object &sink, const char *name);
  // Takes the GIL, makes the arguments and calls `method`; keeps what it raises.
  template <typename MakeArguments> void Call(const py::object &method, MakeArguments make);

  DeferredError &m_error;
  py::object m_addText, m_addLink, m_addIndex, m_addMessageIndex, m_beginSubtopic,
      m_addImprovementWizard, m_addPathRecord;
};

} // namespace qvpy
