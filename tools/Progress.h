// The progress bar qv-report draws on standard error while it reads a large report:
//
//   [########............]  42%  430.1 MiB of 1.0 GiB  85.3 MiB/s  7 s left
//
// It is redrawn in place (carriage return, erase to the end of the line), at most a few times a
// second however often the library reports, and erased when formatting ends, so that nothing of
// it is left on the terminal. The clock and the stream are injected so that tests can drive it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "Qv_Messages.h"

class ProgressBar : public Qv_ProgressListener {
public:
  // Seconds from any fixed origin; must not go backwards.
  using Clock = std::function<double()>;

  // Shortest time between two drawings; also how long formatting runs before the first one, so
  // that a rate can be shown and a quick run draws nothing.
  static constexpr double kRedrawInterval = 0.25;
  // Cells of the bar between its brackets.
  static constexpr int kBarWidth = 20;

  explicit ProgressBar(std::FILE *stream = stderr, Clock clock = SteadyClock());
  // Erases the bar.
  ~ProgressBar() override;
  ProgressBar(const ProgressBar &) = delete;
  ProgressBar &operator=(const ProgressBar &) = delete;

  void OnProgress(unsigned long long bytesRead, unsigned long long fileSize) override;
  // Erases the bar if it is drawn, so that a message can be written on a clean line; the next
  // report draws it again.
  void Clear();

  // The line for `bytesRead` of `fileSize` (0 when the size is unknown: then no bar, percentage
  // or time left) after `seconds` of reading.
  static std::string Line(unsigned long long bytesRead, unsigned long long fileSize,
                          double seconds);
  // The monotonic clock of the running program.
  static Clock SteadyClock();

private:
  std::FILE *m_stream;
  Clock m_clock;
  double m_start;
  double m_lastDrawn;
  bool m_drawn = false;
};

// A byte count for people: "512 B", "1.5 KiB", "430.1 MiB", "1.0 GiB".
std::string FormatSize(unsigned long long bytes);
// A duration in whole seconds, rounded up: "7 s", "2 min 05 s", "1 h 03 min".
std::string FormatDuration(double seconds);
