#include "OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file to delete if the program is interrupted; a fixed buffer because the signal
// handler may only call async-signal-safe functions.
char g_interruptedTemporary[4096];

void RemoveTemporaryAndDie(int signal) {
  if (g_interruptedTemporary[0])
    ::unlink(g_interruptedTemporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

} // namespace

OutputFile::~OutputFile() {
  if (m_file && !m_isStandardOutput) {
    std::fclose(m_file);
    RemoveTemporary();
  }
}

void OutputFile::OpenStandardOutput() {
  // A reader that goes away (`qv-report ... | head`) is a write error like any other, reported
  // and ending in exit 1, rather than a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  m_file = stdout;
  m_isStandardOutput = true;
  m_buffer.reserve(kBufferSize * 2);
}

bool OutputFile::OpenReplacing(const std::string &path, std::string &error) {
  // A device or a pipe (-o /dev/stdout, a named pipe) is written in place: a temporary file
  // renamed over it would replace the device itself.
  struct stat target;
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
      error = std::strerror(errno);
      return false;
    }
    std::signal(SIGPIPE, SIG_IGN);
    m_buffer.reserve(kBufferSize * 2);
    return true;
  }
  m_targetPath = path;
  std::string pattern = path + ".XXXXXX";
  if (pattern.size() >= sizeof g_interruptedTemporary) {
    error = "output path too long";
    return false;
  }
  const int fd = ::mkstemp(&pattern[0]);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkstemp creates the file private; give it the mode the target has, or would get.
  struct stat existing;
  mode_t mode;
  if (::stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  m_file = ::fdopen(fd, "wb");
  if (!m_file) {
    error = std::strerror(errno);
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  }
  m_temporaryPath = pattern;
  std::memcpy(g_interruptedTemporary, pattern.c_str(), pattern.size() + 1);
  std::signal(SIGINT, RemoveTemporaryAndDie);
  std::signal(SIGTERM, RemoveTemporaryAndDie);
  std::signal(SIGHUP, RemoveTemporaryAndDie);
  m_buffer.reserve(kBufferSize * 2);
  return true;
}

void OutputFile::Flush() {
  if (m_buffer.empty() || !m_file)
    return;
  if (!m_writeError && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
    m_writeError = errno ? errno : EIO;
  m_buffer.clear();
  if (!m_writeError && std::fflush(m_file) != 0)
    m_writeError = errno ? errno : EIO;
}

bool OutputFile::Finish(bool keep, std::string &error) {
  Flush();
  if (m_isStandardOutput) {
    if (m_writeError)
      error = std::strerror(m_writeError);
    return !m_writeError;
  }
  if (!m_file)
    return true;
  if (std::fclose(m_file) != 0 && !m_writeError)
    m_writeError = errno ? errno : EIO;
  m_file = nullptr;
  if (keep && !m_writeError && !m_temporaryPath.empty() &&
      std::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0)
    m_writeError = errno;
  if (!keep || m_writeError)
    RemoveTemporary();
  g_interruptedTemporary[0] = '\0';
  m_temporaryPath.clear();
  if (m_writeError) {
    error = std::strerror(m_writeError);
    return false;
  }
  return true;
}

void OutputFile::RemoveTemporary() {
  if (!m_temporaryPath.empty())
    ::unlink(m_temporaryPath.c_str());
  m_temporaryPath.clear();
  g_interruptedTemporary[0] = '\0';
}
