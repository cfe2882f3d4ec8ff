// Reads one report of a comparison: the library streams it into a sink that hands its records to
// the Comparison and drops the text.
#pragma once

#include <string>

#include "Comparison.h"

// Adds the records of `file` to `comparison` as the report of `side`. False when the report
// could not be read or parsed to its end; `error` then holds the library's message.
bool ReadReport(const std::string &file, Side side, Comparison &comparison, std::string &error);
