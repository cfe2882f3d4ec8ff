// Where qv-report writes: standard output, or a file that is replaced only when the whole
// report was formatted. Writes are gathered in a buffer, never one system call per piece.
#pragma once

#include <cstdio>
#include <string>

class OutputFile {
public:
  // Bytes gathered before they are written out.
  static constexpr size_t kBufferSize = 64 * 1024;

  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  void OpenStandardOutput();
  // Starts a temporary file beside `path` (a device or pipe is written in place); false, with
  // `error` set, when it cannot be created.
  bool OpenReplacing(const std::string &path, std::string &error);

  void Write(const char *data, size_t size) {
    m_buffer.append(data, size);
    if (m_buffer.size() >= kBufferSize)
      Flush();
  }
  void Write(const std::string &text) { Write(text.data(), text.size()); }

  // Writes out what is buffered; the first failure is kept for Finish.
  void Flush();
  // Flushes; for a file, replaces the target with the temporary file when `keep` (and
  // everything was written), otherwise deletes the temporary file. False, with `error` set,
  // when writing failed.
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
