#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "TextFormat.h"

namespace {

template <typename... Args> std::string Printf(const char *format, Args... args) {
  char buffer[2048];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  return std::string(buffer, n < 0 ? 0 : static_cast<size_t>(n));
}

template <typename... Args> std::string Ours(const char *format, Args... args) {
  std::string out = ">";
  AppendFormat(out, format, args...);
  return out.substr(1);
}

#define EXPECT_AS_PRINTF(...) EXPECT_EQ(Printf(__VA_ARGS__), Ours(__VA_ARGS__))

} // namespace

TEST(TextFormat, WritesTheReportsConversionsAsPrintfDoes) {
  EXPECT_AS_PRINTF("    %-*.*s", 21, 21, "SLICE_X3Y7.CLK");
  EXPECT_AS_PRINTF("    %-*.*s|", 4, 4, "a much longer site name");
  EXPECT_AS_PRINTF("%c%7.*f%c  ", 'e', 3, -0.25, ' ');
  EXPECT_AS_PRINTF("%s (fanout=%d)", "net", -2147483647 - 1);
  EXPECT_AS_PRINTF("%9.3f(R)|%12.*f|%.1f%%", 1234567.0005, 3, -0.0, 99.95);
  EXPECT_AS_PRINTF("%lld %ld %u %zu %5.3d|%x|%#o", -9223372036854775807ll - 1, 42l, 4000000000u,
                   size_t(7), 12, 255u, 8u);
  EXPECT_AS_PRINTF("%*s|%-*s|%*d", -6, "ab", -3, "x", -4, 7);
  EXPECT_AS_PRINTF("%+d % d %+.2f % .2f %05d %-05d %08.3f %-8.3f|", 5, 5, 1.5, 1.5, -42, -42, -1.5,
                   2.25);
  EXPECT_AS_PRINTF("%f %e %g %G %a %10.4e", 1e300, 12345.678, 0.0001234, 1e-20, 1.0, -3.5);
  EXPECT_AS_PRINTF("%.0f %.0f %.0f %.0f %.1f", 0.5, 1.5, 2.5, -0.5, 0.05);
  EXPECT_AS_PRINTF("%.60f|%.61f", 1.0 / 3, 2.0 / 3);
  EXPECT_AS_PRINTF("%f", std::numeric_limits<double>::max());
  EXPECT_AS_PRINTF("[%7.3f] [%-7.3f] [%07.3f] [%+f]", std::nan(""), -std::nan(""),
                   std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity());
  EXPECT_AS_PRINTF("%s|%.3s|%10.2s|%-4c|%3c", "", "abcdef", "xyz", 'q', 'r');
  EXPECT_AS_PRINTF("%%s%%n%%d 100%% done");
  EXPECT_AS_PRINTF("%hd %hhu", 70000, 300);
}

TEST(TextFormat, LeavesUnknownConversionsAsText) {
  // Undefined for printf; kept visible rather than guessed at, and never a store through %n.
  EXPECT_EQ("x %y and %n", Ours("x %y and %n"));
  EXPECT_EQ("tail %", Ours("tail %"));
}

TEST(TextFormat, RandomFixedPointNumbersRoundAsPrintf) {
  std::mt19937_64 random(20261208);
  std::uniform_int_distribution<int> precision(0, 20), width(0, 14), flags(0, 7);
  std::uniform_real_distribution<double> small(-1000.0, 1000.0);
  for (int i = 0; i < 20000; ++i) {
    double value = small(random);
    // Every fourth value sits exactly on a decimal tie, which printf rounds by the binary value.
    if (i % 4 == 0)
      value = std::round(value * 1000.0) / 1000.0 + 0.0005;
    if (i % 5 == 0)
      value = std::ldexp(value, static_cast<int>(random() % 200) - 120);
    std::string format = "%";
    const int f = flags(random);
    if (f & 1)
      format += '-';
    if (f & 2)
      format += '0';
    if (f & 4)
      format += '+';
    format += "*.*f";
    const int w = width(random), p = precision(random);
    ASSERT_EQ(Printf(format.c_str(), w, p, value), Ours(format.c_str(), w, p, value))
        << format << " " << w << " " << p << " " << value;
  }
}

TEST(TextFormat, CutsNeverSplitACharacter) {
  // "é" is two bytes, "€" three, "𝄞" four: a cut falling inside one leaves it out whole, and the
  // field is padded to its width in bytes.
  const struct {
    const char *format;
    int width, precision;
    const char *text, *shown;
  } prefixes[] = {
      {"[%-*.*s]", 6, 5, "abcdé!", "[abcd  ]"},          // the cut at 5 would split é
      {"[%-*.*s]", 6, 6, "abcdé!", "[abcdé]"},           // é fits
      {"[%-*.*s]", 4, 4, "a€bc", "[a€]"},                // no room for half of €
      {"[%-*.*s]", 4, 3, "𝄞", "[    ]"},                 // four bytes do not fit in three
      {"[%-*.*s]", 6, 5, "abcdefg", "[abcde ]"},         // ASCII as printf cuts it
      {"[%-*.*s]", 4, 3, "ab\xa9\xa9\xa9", "[ab\xa9 ]"}, // broken UTF-8: cut where asked
  };
  for (const auto &c : prefixes)
    EXPECT_EQ(c.shown, Ours(c.format, c.width, c.precision, c.text)) << c.text;
  // The last bytes of a name: the character the cut would split goes.
  const struct {
    const char *text;
    size_t count;
    const char *kept;
  } suffixes[] = {{"TILE_6_11.QQéééé", 5, "éé"},
                  {"TILE_6_11.QQéééé", 6, "ééé"},
                  {"a€b", 3, "b"},
                  {"a€b", 4, "€b"},
                  {"short", 9, "short"},
                  {"abcdef", 3, "def"},
                  {"x\xa9\xa9\xa9\xa9y", 3, "\xa9\xa9y"}};
  for (const auto &c : suffixes)
    EXPECT_EQ(c.kept, LastChars(c.text, c.count).str()) << c.text << " " << c.count;
}
