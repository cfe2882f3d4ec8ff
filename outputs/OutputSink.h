// What every output of qv-report is: a sink of the library that writes into an OutputFile.
//
// The sinks throw OutputFile::WriteError once the output fails: the library stops formatting
// and Format() returns false, and the program reports the write failure.
#pragma once

#include "OutputFile.h"
#include "Qv_DisplayXml.h"

class OutputSink : public Qv_DisplayXml {
public:
  // Called once formatting is over, complete true when the whole report was formatted. An
  // output that writes something after the report (the end of a page, a summary) does it here;
  // it must not throw, since the program reports a failed write itself afterwards.
  virtual void Finish(bool complete) { (void)complete; }
};
