// The hidden implementation behind Qv_FormatXmlReport.
#pragma once

#include "Qv_DisplayXml.h"
#include "Qv_FormatOptions.h"
#include "Qv_Messages.h"
#include "StringBase.h"
#include "Xml_NotifyingParser.h"

// Holds the input name, the sink and the options shared by every formatter; a derived class
// supplies Format and reads these fields.
class Qv_FormatXmlReportImpl {
public:
  Qv_FormatXmlReportImpl(const StringBase &fileName, Qv_DisplayXml *display,
                         const Qv_FormatOptions *options)
      : m_fileName(fileName), m_display(display), m_options(options) {}
  // Virtual, so a formatter deleted through this base also runs the derived destructor.
  virtual ~Qv_FormatXmlReportImpl() = default;
  Qv_FormatXmlReportImpl(const Qv_FormatXmlReportImpl &) = delete;
  Qv_FormatXmlReportImpl &operator=(const Qv_FormatXmlReportImpl &) = delete;

  // Qv_TransformXml implements it, returning false when the report could not be read or parsed.
  virtual bool Format() = 0;

  // Stores the pointer only, so the handler must outlive the formatter's use of it.
  void SetMessageHandler(Qv_MessageHandler *handler) { m_messageHandler = handler; }
  void SetProgressListener(Qv_ProgressListener *listener) { m_progressListener = listener; }
  // Until this is called, the limit is the parser's whole-document limit.
  void SetMaxSectionMemory(unsigned long long bytes) { m_maxSectionMemory = bytes; }

protected:
  StringBase m_fileName;
  Qv_DisplayXml *m_display;                          // not owned
  const Qv_FormatOptions *m_options;                 // not owned
  Qv_MessageHandler *m_messageHandler = nullptr;     // not owned; null: standard error
  Qv_ProgressListener *m_progressListener = nullptr; // not owned
  unsigned long long m_maxSectionMemory = Xml_NotifyingParser::kMaxDocumentBytes; // 0: none
};
