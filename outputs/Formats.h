// The outputs qv-report can write, one row each: the program reads its usage text, the check of
// --format and the sink it formats into from this table alone. A new output is a row here and
// its own sink.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OutputSink.h"

// What the command line tells an output beyond where to write.
struct OutputSettings {
  std::string report; // the report file as given on the command line
  size_t top = 10;    // how many worst paths a summary lists
};

struct OutputFormat {
  // The value of --format.
  const char *name;
  // What it writes, for the usage text: lines of about 40 characters (they follow the name on an
  // 80-column line), separated by '\n'.
  const char *help;
  // The sink that writes it into out.
  std::unique_ptr<OutputSink> (*make)(OutputFile &out, const OutputSettings &settings);
};

// Every format, the default first, in the order the usage text lists them.
const std::vector<OutputFormat> &OutputFormats();

// The format called name, or nullptr when there is none.
const OutputFormat *FindOutputFormat(const std::string &name);
