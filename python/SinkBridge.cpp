/*
 * Forwards the library's display and record callbacks to a Python sink object. The constructor
 * looks up each sink method once and keeps it only when the subclass overrides it. Each callback
 * then does nothing when its kept method is null, except a link, which falls back to AddText.
 * Every call goes through Call, which refuses to run once an earlier method has raised, takes the
 * GIL, builds the argument tuple under it and hands any exception to the shared DeferredError.
 */
#include "SinkBridge.h"

namespace qvpy {

SinkBridge::SinkBridge(const py::object &sink, DeferredError &error) : m_error(error) {
  m_addText = Override(sink, "add_text");
  m_addLink = Override(sink, "add_link");
  m_addIndex = Override(sink, "add_index");
  m_addMessageIndex = Override(sink, "add_message_index");
  m_beginSubtopic = Override(sink, "begin_subtopic");
  m_addImprovementWizard = Override(sink, "add_improvement_wizard");
  m_addPathRecord = Override(sink, "add_path_record");
}

// getattr throws when the sink lacks the name, so the constructor fails at once for an object
// without the full Sink interface. An inherited method is bound from the Sink class's own
// function, so its __func__ is that very object. A callable without __func__, such as one set on
// the instance, is always kept.
py::object SinkBridge::Override(const py::object &sink, const char *name) {
  py::object method = py::getattr(sink, name);
  if (!PyCallable_Check(method.ptr()))
    throw py::type_error(std::string("the sink's ") + name + " is not callable");
  // A method bound from Sink's own function is the default, which does nothing (add_link's
  // hands the text on, as AddLink below does).
  const py::object base = py::getattr(SinkClass(), name);
  if (py::hasattr(method, "__func__") && py::object(method.attr("__func__")).is(base))
    return py::object();
  return method;
}

template <typename MakeArguments>
void SinkBridge::Call(const py::object &method, MakeArguments make) {
  // Once a method has raised, no other is called, should the library call again.
  if (m_error.Stopping())
    throw StopFormatting();
  // The arguments are made only after the GIL is taken, since building str and tuple objects needs
  // it.
  py::gil_scoped_acquire acquire;
  try {
    // PyObject_CallObject returns a new reference, or null with the Python error set;
    // error_already_set fetches that error for the catch below.
    PyObject *result = PyObject_CallObject(method.ptr(), make().ptr());
    if (!result)
      throw py::error_already_set();
    Py_DECREF(result);
  } catch (...) {
    m_error.KeepAndStop();
  }
}

void SinkBridge::AddText(const StringBase &text) {
  if (m_addText)
    Call(m_addText, [&] { return py::make_tuple(Text(text.str())); });
}

void SinkBridge::AddLink(const StringBase &target, const StringBase &text,
                         const StringBase &object) {
  if (m_addLink)
    Call(m_addLink,
         [&] { return py::make_tuple(Text(target.str()), Text(text.str()), Text(object.str())); });
  else
    AddText(text);
}

void SinkBridge::AddIndex(const StringBase &text, bool flag) {
  if (m_addIndex)
    Call(m_addIndex, [&] { return py::make_tuple(Text(text.str()), flag); });
}

void SinkBridge::AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) {
  if (m_addMessageIndex)
    Call(m_addMessageIndex,
         [&] { return py::make_tuple(Text(text.str()), MakeMessageType(static_cast<int>(type))); });
}

void SinkBridge::BeginSubtopic(const StringBase &title, int level, bool flag) {
  if (m_beginSubtopic)
    Call(m_beginSubtopic, [&] { return py::make_tuple(Text(title.str()), level, flag); });
}

void SinkBridge::AddImprovementWizard(const Qv_PathData &path) {
  if (m_addImprovementWizard)
    Call(m_addImprovementWizard,
         [&] { return py::make_tuple(MakePathData(CopyPathData(path, true))); });
}

void SinkBridge::AddPathRecord(const Qv_PathRecord &path) {
  if (m_addPathRecord)
    Call(m_addPathRecord, [&] { return py::make_tuple(MakePathRecord(PathRow(path))); });
}

} // namespace qvpy
