#include "Progress.h"

#include <chrono>
#include <cmath>

namespace {

// Erases the current terminal line: back to its start, then clear to its end.
const char kEraseLine[] = "\r\033[K";

} // namespace

std::string FormatSize(unsigned long long bytes) {
  static const char *const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%llu B", bytes);
    return text;
  }
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // Switch units before the rounded figure would read "1024.0".
  while (value >= 1023.95 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
    value /= 1024;
    ++unit;
  }
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string FormatDuration(double seconds) {
  // Rounded up, so that the time left reads "1 s" until the very end rather than "0 s".
  const double whole = std::ceil(seconds > 0 ? seconds : 0);
  // A rate measured in the first instants can promise centuries; say no more than 99 hours.
  const unsigned long total = whole < 99 * 3600 ? static_cast<unsigned long>(whole) : 99 * 3600;
  char text[32];
  if (total < 60)
    std::snprintf(text, sizeof text, "%lu s", total);
  else if (total < 3600)
    std::snprintf(text, sizeof text, "%lu min %02lu s", total / 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lu h %02lu min", total / 3600, total % 3600 / 60);
  return text;
}

std::string ProgressBar::Line(unsigned long long bytesRead, unsigned long long fileSize,
                              double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(bytesRead) / seconds : 0;
  std::string line;
  if (fileSize == 0) {
    line = FormatSize(bytesRead) + " read";
  } else {
    if (bytesRead > fileSize) // the file grew while it was read
      bytesRead = fileSize;
    const double fraction = static_cast<double>(bytesRead) / static_cast<double>(fileSize);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char percent[16];
    std::snprintf(percent, sizeof percent, "] %3d%%  ", static_cast<int>(fraction * 100));
    line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + percent +
           FormatSize(bytesRead) + " of " + FormatSize(fileSize);
  }
  if (rate <= 0)
    return line;
  line += "  " + FormatSize(static_cast<unsigned long long>(rate)) + "/s";
  if (fileSize != 0)
    line += "  " + FormatDuration(static_cast<double>(fileSize - bytesRead) / rate) + " left";
  return line;
}

ProgressBar::Clock ProgressBar::SteadyClock() {
  return [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

ProgressBar::ProgressBar(std::FILE *stream, Clock clock)
    : m_stream(stream), m_clock(std::move(clock)), m_start(m_clock()), m_lastDrawn(m_start) {}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::OnProgress(unsigned long long bytesRead, unsigned long long fileSize) {
  const double now = m_clock();
  if (now - m_lastDrawn < kRedrawInterval)
    return;
  m_lastDrawn = now;
  m_drawn = true;
  const std::string line = Line(bytesRead, fileSize, now - m_start);
  std::fprintf(m_stream, "\r%s\033[K", line.c_str());
  std::fflush(m_stream);
}

void ProgressBar::Clear() {
  if (!m_drawn)
    return;
  m_drawn = false;
  std::fputs(kEraseLine, m_stream);
  std::fflush(m_stream);
}
