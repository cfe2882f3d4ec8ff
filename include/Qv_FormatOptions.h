// Qv_FormatOptions: the caller's switches for parts of the report. The library's own
// implementation answers false to every question, which gives the full report; derive from it
// and override a question to leave that part out.
//
// The report object keeps a reference to the options, not a copy: they belong to the caller and
// must outlive it. The questions are asked by the report object's constructor or during
// Format(), on the thread that calls it (see each question), and must not throw.
#pragma once

#include "Qv_Export.h"

class QV_EXPORT Qv_FormatOptions {
public:
  Qv_FormatOptions() = default;
  Qv_FormatOptions(const Qv_FormatOptions &) = default;
  Qv_FormatOptions &operator=(const Qv_FormatOptions &) = default;
  virtual ~Qv_FormatOptions();

  // Path delay tables show logical instead of physical resource names. Read once, when the
  // report object is constructed.
  virtual bool IsHidePhysicalResources() const;
  // The "Design statistics:" block is left out. Asked each time statistics are formatted.
  virtual bool IsHideStatistics() const;
  // Path delay tables leave out the location column. Read once, at construction.
  virtual bool IsHideLocationColumn() const;
};
