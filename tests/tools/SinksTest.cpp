#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Sinks.h"

namespace {

std::string Json(const std::string &bytes) {
  std::string out;
  AppendJsonString(out, bytes.data(), bytes.size());
  return out;
}

std::string Number(double value) {
  std::string out;
  AppendJsonNumber(out, value);
  return out;
}

TEST(JsonString, KeepsValidUtf8AndEscapesEverythingElse) {
  EXPECT_EQ("\"plain %s%n\"", Json("plain %s%n"));
  EXPECT_EQ("\"a\\\"b\\\\c\\nd\\te\\u0001\"", Json("a\"b\\c\nd\te\x01"));
  EXPECT_EQ("\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"",
            Json("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
  // A lone continuation byte, a truncated sequence, an overlong form, a surrogate.
  EXPECT_EQ("\"\\u0080x\\u00e2\\u0082\"", Json("\x80x\xe2\x82"));
  EXPECT_EQ("\"\\u00c0\\u0080\"", Json("\xc0\x80"));
  EXPECT_EQ("\"\\u00ed\\u00a0\\u0080\"", Json("\xed\xa0\x80"));
  EXPECT_EQ("\"nul\\u0000\"", Json(std::string("nul\0", 4)));
}

TEST(JsonNumber, RoundTripsAndNamesNonFiniteValues) {
  EXPECT_EQ("12.5", Number(12.5));
  EXPECT_EQ("0.10000000000000001", Number(0.1));
  EXPECT_EQ("\"nan\"", Number(std::nan("")));
  EXPECT_EQ("\"inf\"", Number(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("\"-inf\"", Number(-std::numeric_limits<double>::infinity()));
}

} // namespace
