// Test support: what a sink of qv-report writes, captured through a real OutputFile.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "OutputFile.h"

// Runs `write` with an OutputFile on a temporary file and returns what was written.
inline std::string CaptureOutput(const std::function<void(OutputFile &)> &write) {
  char directory[] = "/tmp/qv_sink_output_XXXXXX";
  if (!mkdtemp(directory))
    return "(no temporary directory)";
  const std::string target = std::string(directory) + "/out";
  {
    OutputFile out;
    std::string error;
    if (!out.OpenReplacing(target, error))
      return "(cannot open: " + error + ")";
    write(out);
    if (!out.Finish(true, error))
      return "(cannot write: " + error + ")";
  }
  std::ifstream in(target, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(target.c_str());
  rmdir(directory);
  return text.str();
}
