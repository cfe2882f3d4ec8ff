// The progress bar: the figures it shows, how often it draws, and that it leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Progress.h"

namespace {

constexpr unsigned long long kMiB = 1024 * 1024;
constexpr unsigned long long kGiB = 1024 * kMiB;

TEST(ProgressFigures, SizesSwitchUnitBeforeReading1024AndDurationsRoundUp) {
  EXPECT_EQ("1023 B", FormatSize(1023));
  EXPECT_EQ("1.5 KiB", FormatSize(1536));
  EXPECT_EQ("1.0 MiB", FormatSize(kMiB - 1)); // not "1024.0 KiB"
  EXPECT_EQ("430.1 MiB", FormatSize(static_cast<unsigned long long>(430.1 * kMiB)));
  EXPECT_EQ("16.0 EiB", FormatSize(~0ull));

  EXPECT_EQ("0 s", FormatDuration(-3));
  EXPECT_EQ("1 s", FormatDuration(0.01)); // "0 s left" only at the very end
  EXPECT_EQ("1 min 00 s", FormatDuration(59.5));
  EXPECT_EQ("2 min 05 s", FormatDuration(125));
  EXPECT_EQ("1 h 02 min", FormatDuration(3725));
  EXPECT_EQ("99 h 00 min", FormatDuration(1e12)); // a rate measured too early
}

TEST(ProgressFigures, LineShowsBarShareSizesRateAndTimeLeft) {
  const unsigned long long read = static_cast<unsigned long long>(430.1 * kMiB);
  const double seconds = read / (85.3 * kMiB);
  EXPECT_EQ("[########............]  42%  430.1 MiB of 1.0 GiB  85.3 MiB/s  7 s left",
            ProgressBar::Line(read, kGiB, seconds));
  EXPECT_EQ("[####################] 100%  1.0 GiB of 1.0 GiB  512.0 MiB/s  0 s left",
            ProgressBar::Line(kGiB, kGiB, 2));
  // Nothing measured yet: no rate and no time left rather than a division by zero.
  EXPECT_EQ("[....................]   0%  0 B of 1.0 KiB", ProgressBar::Line(0, 1024, 0));
  // A file that grew while it was read stops at a full bar.
  EXPECT_EQ("[####################] 100%  2.0 KiB of 2.0 KiB  1.0 KiB/s  0 s left",
            ProgressBar::Line(3072, 2048, 3));
  // A size that is not known (a pipe): what was read and how fast.
  EXPECT_EQ("5.0 MiB read  2.5 MiB/s", ProgressBar::Line(5 * kMiB, 0, 2));
}

// A progress bar drawing into memory, on a clock the test sets.
class DrawnProgress : public ::testing::Test {
protected:
  void SetUp() override {
    m_stream = open_memstream(&m_text, &m_size);
    ASSERT_NE(nullptr, m_stream);
  }
  void TearDown() override {
    std::fclose(m_stream);
    std::free(m_text);
  }
  std::string Drawn() {
    std::fflush(m_stream);
    return std::string(m_text, m_size);
  }
  ProgressBar::Clock Clock() {
    return [this] { return m_now; };
  }
  static std::string At(unsigned long long read, unsigned long long size, double seconds) {
    return "\r" + ProgressBar::Line(read, size, seconds) + "\033[K";
  }

  double m_now = 100;
  std::FILE *m_stream = nullptr;
  char *m_text = nullptr;
  size_t m_size = 0;
};

TEST_F(DrawnProgress, DrawsAtMostFourTimesASecondAndErasesItselfForMessagesAndAtTheEnd) {
  std::string expected;
  {
    ProgressBar bar(m_stream, Clock());
    // A quick run draws nothing at all, and so has nothing to erase.
    m_now = 100.1;
    bar.OnProgress(10 * kMiB, 100 * kMiB);
    bar.Clear();
    EXPECT_EQ("", Drawn());

    m_now = 100.3;
    bar.OnProgress(20 * kMiB, 100 * kMiB);
    expected += At(20 * kMiB, 100 * kMiB, 0.3);
    EXPECT_EQ(expected, Drawn());

    // The library reports every 64 KiB: over one second, only four of those reports are drawn.
    for (int step = 1; step <= 1000; ++step) {
      m_now = 100.3 + step * 0.001;
      bar.OnProgress(20 * kMiB + step * 65536ull, 100 * kMiB);
      if (step % 250 == 0)
        expected += At(20 * kMiB + step * 65536ull, 100 * kMiB, m_now - 100);
    }
    EXPECT_EQ(expected, Drawn());

    // Erased once for a message; the next report draws it again.
    bar.Clear();
    bar.Clear();
    expected += "\r\033[K";
    m_now = 102;
    bar.OnProgress(90 * kMiB, 100 * kMiB);
    expected += At(90 * kMiB, 100 * kMiB, 2);
    EXPECT_EQ(expected, Drawn());
  }
  EXPECT_EQ(expected + "\r\033[K", Drawn());
}

} // namespace
