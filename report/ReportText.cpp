/*
 * Implements two shared text helpers: a run of one repeated character, and the delay accuracy
 * marker.
 */
#include "ReportText.h"

#include <cstring>

namespace report {

StringBase Repeat(char c, size_t count) { return StringBase(c, count, StringBase::npos); }

char AccuracyMarker(const char *accuracy) {
  if (!accuracy)
    return ' ';
  if (std::strcmp(accuracy, "olEst") == 0)
    return 'e';
  return std::strcmp(accuracy, "olApprox") == 0 ? '~' : ' ';
}

} // namespace report
