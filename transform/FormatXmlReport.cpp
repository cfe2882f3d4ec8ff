// The exported classes: the report object and the library's own sink and options defaults.
#include "Port_MsgMan.h"
#include "Qv_DisplayXml.h"
#include "Qv_FormatOptions.h"
#include "Qv_FormatXmlReport.h"
#include "Qv_Records.h"
#include "Qv_TransformXml.h"

// Every method below forwards to the one Qv_TransformXml made here, which the destructor deletes;
// the implementation is given the display and the address of options.
Qv_FormatXmlReport::Qv_FormatXmlReport(const StringBase &fileName, Qv_DisplayXml *display,
                                       const Qv_FormatOptions &options)
    : m_impl(new Qv_TransformXml(fileName, display, &options)) {}

Qv_FormatXmlReport::~Qv_FormatXmlReport() { delete m_impl; }

bool Qv_FormatXmlReport::Format() { return m_impl->Format(); }

void Qv_FormatXmlReport::SetMessageHandler(Qv_MessageHandler *handler) {
  m_impl->SetMessageHandler(handler);
}

void Qv_FormatXmlReport::SetProgressListener(Qv_ProgressListener *listener) {
  m_impl->SetProgressListener(listener);
}

void Qv_FormatXmlReport::SetMaxSectionMemory(unsigned long long bytes) {
  m_impl->SetMaxSectionMemory(bytes);
}

Qv_DisplayXml::~Qv_DisplayXml() = default;

// The default sink prints text through Port_MsgDispatcher as a Text message, so a sink that
// overrides nothing still shows the report's text.
void Qv_DisplayXml::AddText(const StringBase &text) {
  Port_MsgDispatcher::printMsg(Port_MsgMan::Text, text);
}

// The target and object are dropped and only the visible text is kept; it goes through the virtual
// AddText, so an override of AddText receives link text too.
void Qv_DisplayXml::AddLink(const StringBase &, const StringBase &text, const StringBase &) {
  AddText(text);
}

// Index, subtopic and wizard events are ignored by default; a sink overrides the ones it wants.
void Qv_DisplayXml::AddIndex(const StringBase &, bool) {}
void Qv_DisplayXml::AddMessageIndex(const StringBase &, Port_MsgMan::MsgType) {}
void Qv_DisplayXml::AppendIndex(const StringBase &, bool) {}
void Qv_DisplayXml::BeginSubtopic(const StringBase &, int, bool) {}
void Qv_DisplayXml::AddImprovementWizard(const Qv_PathData &) {}

Qv_FormatOptions::~Qv_FormatOptions() = default;
// By default nothing is hidden: each option answers false.
bool Qv_FormatOptions::IsHidePhysicalResources() const { return false; }
bool Qv_FormatOptions::IsHideStatistics() const { return false; }
bool Qv_FormatOptions::IsHideLocationColumn() const { return false; }

// Every record method does nothing by default, so a record sink overrides only the records it
// needs.
Qv_RecordSink::~Qv_RecordSink() = default;
void Qv_RecordSink::AddHeaderRecord(const Qv_HeaderRecord &) {}
void Qv_RecordSink::AddConstraintRecord(const Qv_ConstraintRecord &) {}
void Qv_RecordSink::AddPathRecord(const Qv_PathRecord &) {}
void Qv_RecordSink::EndReport(const Qv_ReportTotals &, bool) {}
