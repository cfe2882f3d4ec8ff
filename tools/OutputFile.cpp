#include "OutputFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file to delete when a signal ends the program: a fixed buffer, because the
// signal handler may only call async-signal-safe functions, and a lock-free flag that says
// whether it holds a name, because the handler may run on any thread.
char g_interruptedTemporary[4096];
std::atomic<bool> g_hasTemporary{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flag");

// Every signal whose default action ends the program and that a handler can catch, except those
// that mean a fault of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// SIGSYS): those keep their default action, core dump and sanitizer reports intact. Nothing can
// catch SIGKILL: it leaves the temporary file behind, and the target as it was.
const int kTerminatingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void RemoveTemporaryAndDie(int signal) {
  if (g_hasTemporary.load())
    ::unlink(g_interruptedTemporary);
  // Ended by the same signal, as if there had been no handler, so that the exit status says so.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

template <typename Visit> void ForEachTerminatingSignal(Visit visit) {
  for (const int signal : kTerminatingSignals)
    visit(signal);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    visit(signal);
#endif
}

// Installs the handler that deletes the temporary file. A signal that is ignored stays ignored:
// the caller asked for that (nohup, a background job), and SIGPIPE is ignored on purpose below.
void RemoveTemporaryOnSignals() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = RemoveTemporaryAndDie;
  sigfillset(&action.sa_mask);
  ForEachTerminatingSignal([&](int signal) {
    struct sigaction previous;
    if (::sigaction(signal, nullptr, &previous) == 0 && !(previous.sa_flags & SA_SIGINFO) &&
        previous.sa_handler == SIG_DFL)
      ::sigaction(signal, &action, nullptr);
  });
}

// Holds back the signals above while the temporary file is created and its name recorded, so
// that no signal finds the one without the other. There is one thread then: the formatting and
// its parser thread have not started.
class SignalsHeldBack {
public:
  SignalsHeldBack() {
    sigset_t signals;
    sigemptyset(&signals);
    ForEachTerminatingSignal([&](int signal) { sigaddset(&signals, signal); });
    ::pthread_sigmask(SIG_BLOCK, &signals, &m_previous);
  }
  ~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
  SignalsHeldBack(const SignalsHeldBack &) = delete;
  SignalsHeldBack &operator=(const SignalsHeldBack &) = delete;

private:
  sigset_t m_previous;
};

// Without this a reader that closes the pipe early kills the program without a word; ignored, a
// closed pipe fails the write with EPIPE, which is reported like any other write failure.
void ReportClosedPipes() { std::signal(SIGPIPE, SIG_IGN); }

// What `path` names once the symbolic links at its end are followed, when that does not exist
// yet (a dangling link): the file to create. A relative link is relative to the directory that
// holds it. False, with `error` set, for a loop of links.
bool FollowDanglingLinks(std::string path, std::string &target, std::string &error) {
  // As many links as the system itself follows in one path.
  constexpr int kMostLinks = 40;
  for (int link = 0; link < kMostLinks; ++link) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      target = path;
      return true;
    }
    std::string pointsTo(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.c_str(), &pointsTo[0], pointsTo.size());
    if (size < 0 || static_cast<size_t>(size) >= pointsTo.size()) {
      error = std::strerror(size < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    pointsTo.resize(static_cast<size_t>(size));
    const size_t slash = path.rfind('/');
    if (pointsTo[0] == '/' || slash == std::string::npos)
      path = pointsTo;
    else
      path = path.substr(0, slash + 1) + pointsTo;
  }
  error = std::strerror(ELOOP);
  return false;
}

} // namespace

OutputFile::WriteError::WriteError(int error) : std::runtime_error(std::strerror(error)) {}

OutputFile::~OutputFile() {
  if (m_file && !m_isStandardOutput) {
    // A temporary file that was never finished is deleted; a device or pipe is only closed.
    std::fclose(m_file);
    RemoveTemporary();
  }
}

void OutputFile::OpenStandardOutput() {
  ReportClosedPipes();
  m_file = stdout;
  m_isStandardOutput = true;
  m_buffer.reserve(kBufferSize * 2);
}

bool OutputFile::OpenReplacing(const std::string &path, std::string &error) {
  ReportClosedPipes();
  m_targetPath = path;
  struct stat existing;
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
      error = std::strerror(errno);
      return false;
    }
    m_buffer.reserve(kBufferSize * 2);
    return true;
  }
  // A symbolic link stays a link: what it points to is replaced, or created when it does not
  // exist yet, never written through the link in place.
  struct stat link;
  if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
      error = std::strerror(errno);
      return false;
    }
    m_targetPath = resolved;
    std::free(resolved);
  } else if (!exists && errno != ENOENT) {
    error = std::strerror(errno); // a loop of links, a directory that cannot be searched
    return false;
  } else if (!exists && !FollowDanglingLinks(path, m_targetPath, error)) {
    return false;
  }
  std::string pattern = m_targetPath + ".XXXXXX";
  if (pattern.size() >= sizeof g_interruptedTemporary) {
    error = std::strerror(ENAMETOOLONG);
    return false;
  }
  RemoveTemporaryOnSignals();
  SignalsHeldBack heldBack;
  const int fd = ::mkstemp(&pattern[0]);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::memcpy(g_interruptedTemporary, pattern.c_str(), pattern.size() + 1);
  g_hasTemporary = true;
  m_temporaryPath = pattern;
  // mkstemp creates the file private; give it the permissions the target has, or would get.
  // Only those: a set-user-ID, set-group-ID or sticky bit is not handed on to new content.
  mode_t mode;
  if (exists) {
    mode = existing.st_mode & 0777;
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
    RemoveTemporary();
    return false;
  }
  m_buffer.reserve(kBufferSize * 2);
  return true;
}

void OutputFile::Flush() {
  if (m_buffer.empty() || !m_file)
    return;
  errno = 0;
  if (!m_writeError && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
    m_writeError = errno ? errno : EIO;
  m_buffer.clear();
  if (!m_writeError && std::fflush(m_file) != 0)
    m_writeError = errno ? errno : EIO;
}

bool OutputFile::Finish(bool keep, std::string &error) {
  Flush();
  if (!m_file)
    return true;
  // Closed, not only flushed, standard output too: some file systems report a failed write
  // only when the file is closed (a quota on a network disk).
  errno = 0;
  if (std::fclose(m_file) != 0 && !m_writeError)
    m_writeError = errno ? errno : EIO;
  m_file = nullptr;
  if (!m_temporaryPath.empty()) {
    if (keep && !m_writeError && std::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) == 0) {
      // The name is gone with the rename; a signal until it is forgotten deletes nothing.
      g_hasTemporary = false;
      m_temporaryPath.clear();
    } else {
      if (keep && !m_writeError)
        m_writeError = errno;
      RemoveTemporary();
    }
  }
  if (m_writeError) {
    error = std::strerror(m_writeError);
    return false;
  }
  return true;
}

void OutputFile::RemoveTemporary() {
  if (!m_temporaryPath.empty())
    ::unlink(m_temporaryPath.c_str());
  g_hasTemporary = false;
  m_temporaryPath.clear();
}
