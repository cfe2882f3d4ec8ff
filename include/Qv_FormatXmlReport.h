// Qv_FormatXmlReport: formats one timing-report XML file into a Qv_DisplayXml sink.
//
//   MySink sink;
//   Qv_FormatOptions options;
//   Qv_FormatXmlReport report("design.xml", &sink, options);
//   bool complete = report.Format();
//
// Ownership: the report object owns nothing of the caller's. The sink, the options and any
// message handler or progress listener are the caller's, must outlive the report object, and
// are never deleted by it.
//
// Threads: Format() runs on the calling thread and calls the sink, the options, the message
// handler and the progress listener on that thread only, before it returns. For a report of 1 MiB
// or more (or of unknown size), on a machine with more than one processor, it parses the XML on
// one helper thread of its own meanwhile; that thread has ended when Format() returns. Separate
// report objects (with separate sinks) may format on separate threads at the same time; one
// report object must not be used from two threads at once.
//
// Errors: nothing throws out of Format() (unless a message handler throws). A report that cannot
// be read or parsed, or a sink or progress listener that throws, ends the formatting: one error
// message is issued (see SetMessageHandler) and Format() returns false.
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
  // The sink and the options must outlive this object; `display` must not be null. The file
  // name is copied. The file is not opened here, so a missing file is reported by Format().
  Qv_FormatXmlReport(const StringBase &fileName, Qv_DisplayXml *display,
                     const Qv_FormatOptions &options);
  ~Qv_FormatXmlReport();
  Qv_FormatXmlReport(const Qv_FormatXmlReport &) = delete;
  Qv_FormatXmlReport &operator=(const Qv_FormatXmlReport &) = delete;

  // Reads the file in blocks and hands the report to the sink as it goes, section by section,
  // so memory stays bounded however large the file. Returns true when the whole file was
  // formatted; false when it could not be read or parsed, or a sink call threw, after the error
  // has been issued as a message. Text delivered before a failure stays delivered. Every call
  // starts from the state the object was created in: formatting again, after a complete or a
  // failed run, delivers the same report again.
  bool Format();

  // Where this report's error messages go; null (the default) writes one line on standard
  // error. The handler is not owned and must outlive this object; it should not throw, since
  // an exception it throws leaves Format().
  void SetMessageHandler(Qv_MessageHandler *handler);
  // Told of the reading progress during Format(); null (the default) for none. The listener is
  // not owned and must outlive this object.
  void SetProgressListener(Qv_ProgressListener *listener);
  // The most memory one section of the report may take while it is read (its nodes, texts and
  // attributes); a report whose section takes more fails with a message. 0 for no limit; the
  // default is 4 GiB, which admits sections of about a gigabyte of XML (a section takes three to
  // four times its XML) but stops one of millions of empty elements before the machine does.
  void SetMaxSectionMemory(unsigned long long bytes);

private:
  Qv_FormatXmlReportImpl *m_impl;
};
