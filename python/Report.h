// Formatting one report for the module: the report file named by a Python argument, the
// switches of the keyword arguments, and the library's message when formatting fails.
#pragma once

#include <pybind11/pybind11.h>

#include <exception>
#include <string>

#include "Qv_DisplayXml.h"
#include "Qv_FormatOptions.h"
#include "Qv_Messages.h"

namespace qvpy {

namespace py = pybind11;

// The keyword arguments that leave parts of the report out.
struct Switches {
  bool hidePhysicalResources = false;
  bool hideLocationColumn = false;
  bool hideStatistics = false;
};

// The file name of a str, bytes or os.PathLike argument, as the file system takes it. A file
// that cannot be opened raises the OSError of its cause (FileNotFoundError, PermissionError,
// IsADirectoryError) here, before anything is formatted: a regular file is opened once to see
// (a pipe is not, since its writer could see its reader gone). Needs the GIL.
std::string OpenableReport(const py::handle &path);

// Formats `file` into `sink` on the calling thread, telling `progress` (if not null) of the
// reading; no Python is touched, so the caller may have released the GIL. Returns true when the
// whole report was formatted, else false with the library's message in `message`.
bool FormatReport(const std::string &file, Qv_DisplayXml &sink, const Switches &switches,
                  std::string &message, Qv_ProgressListener *progress = nullptr);

// Thrown by a sink to stop the formatting: the library catches it and Format() returns false.
struct StopFormatting {};

// A Python error raised where it cannot pass, inside a sink call of the library: kept, while
// the formatting is stopped, and raised unchanged once Format() has returned. An exception never
// unwinds through the library's frames but the module's own StopFormatting.
//
// It is also the formatting's progress listener, so that a Ctrl-C reaches a long formatting that
// runs no Python code: every 8 MiB read, it takes the GIL and runs the pending signal handlers
// (the main thread's; elsewhere that costs a GIL round trip now and then), and one that raises
// stops the formatting like a sink's exception.
class DeferredError : public Qv_ProgressListener {
public:
  // In a catch block: keeps the exception being handled (the first one only) and stops the
  // formatting.
  [[noreturn]] void KeepAndStop();
  // An exception is kept: the formatting is being stopped.
  bool Stopping() const { return static_cast<bool>(m_error); }
  void OnProgress(unsigned long long bytesRead, unsigned long long fileSize) override;
  // After Format() has returned: raises the kept exception, if any.
  void RaiseIfAny();

private:
  static constexpr unsigned long long kSignalInterval = 8ull << 20;
  std::exception_ptr m_error;
  unsigned long long m_checkedAt = 0; // bytes read at the last check
};

} // namespace qvpy
