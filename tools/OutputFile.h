// Where qv-report writes: standard output, or a file that is replaced only when the whole
// report was formatted. Writes are gathered in a buffer, never one system call per piece.
//
// A failed write (a full disk, a reader that closed the pipe) is kept and reported by Finish;
// a sink calls CheckWritten to stop the formatting at the first one rather than format the
// rest of the report for nobody. A closed pipe is such a failure, not a silent death by SIGPIPE.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

class OutputFile {
public:
  // Thrown by CheckWritten; what() is the system's description of the failure.
  class WriteError : public std::runtime_error {
  public:
    explicit WriteError(int error);
  };

  // Bytes gathered before they are written out.
  static constexpr size_t kBufferSize = 64 * 1024;

  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  void OpenStandardOutput();
  // Starts a temporary file beside `path`; false, with `error` set, when it cannot be created.
  // A `path` that exists and is not a regular file (a device such as /dev/stdout, a named pipe)
  // is written directly: it cannot be replaced, and a file renamed over it would destroy it.
  // For a symbolic link, the file it points to is replaced, or created if it does not exist
  // yet, and the link kept. Until Finish, a signal that ends the program deletes the temporary
  // file (SIGKILL excepted, which cannot be caught).
  bool OpenReplacing(const std::string &path, std::string &error);

  void Write(const char *data, size_t size) {
    m_buffer.append(data, size);
    if (m_buffer.size() >= kBufferSize)
      Flush();
  }
  void Write(const std::string &text) { Write(text.data(), text.size()); }

  // Writes out what is buffered; the first failure is kept for Finish.
  void Flush();
  // True once a write has failed; nothing more is written then.
  bool Failed() const { return m_writeError != 0; }
  // Throws WriteError once a write has failed.
  void CheckWritten() const {
    if (m_writeError)
      throw WriteError(m_writeError);
  }
  // Flushes and closes (standard output too); for a file, replaces the target with the
  // temporary file when `keep` (and everything was written), otherwise deletes the temporary
  // file. False, with `error` set, when writing failed.
  bool Finish(bool keep, std::string &error);

private:
  void RemoveTemporary();

  std::FILE *m_file = nullptr;
  bool m_isStandardOutput = false;
  std::string m_buffer;
  std::string m_targetPath;
  std::string m_temporaryPath;
  int m_writeError = 0;
};
