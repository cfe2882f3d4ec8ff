// Qv_FormatXmlReport: formats one timing-report XML file into a Qv_DisplayXml sink.
//
//   MySink sink;
//   Qv_FormatOptions options;
//   Qv_FormatXmlReport report("design.xml", &sink, options);
//   bool complete = report.Format();
#pragma once

#include "Qv_DisplayXml.h"
#include "Qv_Export.h"
#include "Qv_FormatOptions.h"
#include "Qv_Messages.h"
#include "Qv_PathData.h"
#include "StringBase.h"

class Qv_FormatXmlReportImpl;

class QV_EXPORT Qv_FormatXmlReport {
public:
  // The sink and the options must outlive this object. The file is not opened here.
  Qv_FormatXmlReport(const StringBase &fileName, Qv_DisplayXml *display,
                     const Qv_FormatOptions &options);
  ~Qv_FormatXmlReport();
  Qv_FormatXmlReport(const Qv_FormatXmlReport &) = delete;
  Qv_FormatXmlReport &operator=(const Qv_FormatXmlReport &) = delete;

  // Parses the file and hands the report to the sink, section by section. Returns true when the
  // whole file was formatted; false when it could not be read or parsed, after the error has
  // been issued as a message. Text delivered before a failure stays delivered.
  bool Format();

  // Where this report's error messages go; null (the default) writes one line on standard
  // error. The handler must outlive this object.
  void SetMessageHandler(Qv_MessageHandler *handler);
  // Told of the reading progress during Format(); null for none.
  void SetProgressListener(Qv_ProgressListener *listener);

private:
  Qv_FormatXmlReportImpl *m_impl;
};
