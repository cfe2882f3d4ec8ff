#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Escaping.h"

namespace {

std::string Json(const std::string &bytes) {
  std::string out;
  AppendJsonString(out, bytes);
  return out;
}

std::string Number(double value) {
  std::string out;
  AppendJsonNumber(out, value);
  return out;
}

std::string Escaped(const std::string &bytes, bool quote = false) {
  std::string out;
  AppendHtmlEscaped(out, bytes, quote);
  return out;
}

TEST(JsonString, KeepsValidUtf8AndEscapesEverythingElse) {
  EXPECT_EQ("\"plain %s%n\"", Json("plain %s%n"));
  EXPECT_EQ("\"a\\\"b\\\\c\\nd\\te\\u0001\\r\"", Json("a\"b\\c\nd\te\x01\r"));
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

TEST(HtmlEscape, KeepsTextAndNeutralisesMarkupAndBrokenBytes) {
  EXPECT_EQ("a &lt;b&gt; &amp;amp; \"q\" caf\xc3\xa9", Escaped("a <b> &amp; \"q\" caf\xc3\xa9"));
  EXPECT_EQ("&quot;q&quot;", Escaped("\"q\"", true));
  // A browser folds CR LF into LF unless the CR is a reference.
  EXPECT_EQ("line&#13;\n", Escaped("line\r\n"));
  // NUL, a lone continuation byte, a cut sequence and a surrogate become U+FFFD, one each.
  EXPECT_EQ(
      "\xef\xbf\xbd|\xef\xbf\xbdx|\xef\xbf\xbd\xef\xbf\xbd|\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
      Escaped(std::string("\0|\x80x|\xe2\x82|\xed\xa0\x80", 11)));
}

// What a browser's script counts in the escaped text: a four-byte sequence is a surrogate pair,
// a broken byte one U+FFFD, a reference one character.
TEST(HtmlEscape, Utf16LengthIsWhatTheBrowserReads) {
  EXPECT_EQ(0u, HtmlTextUtf16Length("", 0));
  EXPECT_EQ(7u, HtmlTextUtf16Length("a<&\r\n\xc3\xa9\xe4\xb8\xad", 10));
  EXPECT_EQ(3u, HtmlTextUtf16Length("\xf0\x9d\x84\x9e\x80", 5));
  EXPECT_EQ(2u, HtmlTextUtf16Length("\xe2\x82", 2));
}

} // namespace
