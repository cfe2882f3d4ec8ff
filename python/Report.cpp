/*
 * Checks that the report path given from Python can be opened, then runs the library's formatter
 * with the module's switches, message handler and progress listener. OpenableReport() needs the
 * GIL and raises OSError before any formatting starts; FormatReport() touches no Python.
 * DeferredError carries a Python exception out of library callbacks. A catch block hands the
 * exception to it, it keeps the first one and throws StopFormatting, and the caller re-raises it
 * through RaiseIfAny() once Format() has returned.
 */
#include "Report.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Qv_FormatXmlReport.h"
#include "Qv_Messages.h"

namespace qvpy {

namespace {

class SwitchOptions : public Qv_FormatOptions {
public:
  explicit SwitchOptions(const Switches &switches) : m_switches(switches) {}
  bool IsHidePhysicalResources() const override { return m_switches.hidePhysicalResources; }
  bool IsHideStatistics() const override { return m_switches.hideStatistics; }
  bool IsHideLocationColumn() const override { return m_switches.hideLocationColumn; }

private:
  Switches m_switches;
};

// Keeps the first message: the one that says why the formatting failed.
class FirstMessage : public Qv_MessageHandler {
public:
  explicit FirstMessage(std::string &text) : m_text(text) {}
  void HandleMessage(const Qv_Message &message) override {
    // Later messages are ignored, so the reported text is the first cause.
    if (m_text.empty())
      m_text = message.text.str();
  }

private:
  std::string &m_text;
};

[[noreturn]] void ThrowOsError(int error, const py::handle &path) {
  // Setting errno lets CPython pick the OSError subclass (ENOENT gives FileNotFoundError) and
  // attach the original path object as filename.
  errno = error;
  PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path.ptr());
  throw py::error_already_set();
}

} // namespace

std::string OpenableReport(const py::handle &path) {
  // os.fsencode takes str (encoded as the file system does), bytes and os.PathLike, and raises
  // TypeError for anything else.
  const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
  std::string file = encoded;
  // A C call would stop at the NUL and open a different, shorter name.
  if (file.find('\0') != std::string::npos)
    throw py::value_error("the report's file name holds a NUL byte");
  int error = 0;
  {
    py::gil_scoped_release release; // a file on a slow mount may take a while
    struct stat status;
    if (::stat(file.c_str(), &status) != 0) {
      error = errno;
    } else if (S_ISDIR(status.st_mode)) {
      error = EISDIR;
    } else if (S_ISREG(status.st_mode)) {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0)
        error = errno;
      else
        ::close(fd);
    }
  }
  if (error)
    ThrowOsError(error, path);
  return file;
}

bool FormatReport(const std::string &file, Qv_DisplayXml &sink, const Switches &switches,
                  std::string &message, Qv_ProgressListener *progress) {
  SwitchOptions options(switches);
  FirstMessage messages(message);
  Qv_FormatXmlReport report(file.c_str(), &sink, options);
  report.SetMessageHandler(&messages);
  report.SetProgressListener(progress);
  return report.Format();
}

void DeferredError::KeepAndStop() {
  if (!m_error)
    m_error = std::current_exception();
  throw StopFormatting();
}

void DeferredError::OnProgress(unsigned long long bytesRead, unsigned long long) {
  // With the 8 MiB interval, checks happen at or after 8 MiB and then 8 MiB past each check. A
  // read at 9 MiB sets the next check at 17 MiB.
  if (bytesRead - m_checkedAt < kSignalInterval)
    return;
  m_checkedAt = bytesRead;
  py::gil_scoped_acquire acquire;
  if (PyErr_CheckSignals() == 0)
    return;
  try {
    // Throwing turns the pending Python error into a C++ exception, so KeepAndStop() has a handled
    // exception to capture.
    throw py::error_already_set();
  } catch (...) {
    KeepAndStop();
  }
}

void DeferredError::RaiseIfAny() {
  if (!m_error)
    return;
  std::exception_ptr error = m_error;
  // m_error is cleared before the rethrow, so a second call raises nothing.
  m_error = nullptr;
  std::rethrow_exception(error);
}

} // namespace qvpy
