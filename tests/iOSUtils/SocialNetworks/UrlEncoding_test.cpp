// The percent-encodings of text and bytes: which characters stand, how escapes decode, and how a
// photo's bytes look in a form body and in a base string.
#include "iOSUtils/SocialNetworks/NSData_URLEncode.h"
#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct UrlEncodingTextCase {
  std::string text;
  std::string encoded;
  std::string encodedWithPlus;
};

std::vector<uint8_t> urlEncodingBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(UrlEncoding, TextKeepsOnlyTheUnreservedSetAndEscapesUtf8Bytes) {
  const std::vector<UrlEncodingTextCase> cases = {
      {"", "", ""},
      {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b", "a+b"},
      {"a+b", "a%2Bb", "a+b"},
      {"%/?#[]&=", "%25%2F%3F%23%5B%5D%26%3D", "%25%2F%3F%23%5B%5D%26%3D"},
      {"!*'();:@$,", "%21%2A%27%28%29%3B%3A%40%24%2C", "%21%2A%27%28%29%3B%3A%40%24%2C"},
      // Outside ASCII every UTF-8 byte is escaped, with upper-case digits.
      {"\xC3\xA9", "%C3%A9", "%C3%A9"},
      {"\xE2\x82\xAC 1", "%E2%82%AC%201", "%E2%82%AC+1"},
      {std::string("a\0b", 3), "a%00b", "a%00b"},
      {"\x7F", "%7F", "%7F"},
  };
  for (const UrlEncodingTextCase& c : cases) {
    EXPECT_EQ(encodeForURL(c.text), c.encoded) << c.text;
    EXPECT_EQ(encodeForURLReplacingSpacesWithPlus(c.text), c.encodedWithPlus) << c.text;
  }
}

TEST(UrlEncoding, DecodingReadsEscapesThenPlusesAndRefusesMalformedInput) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"", ""},
      {"a%20b", "a b"},
      {"a+b", "a b"},
      // The plus is turned into a space after decoding, escaped or not.
      {"a%2Bb", "a b"},
      {"%c3%A9", "\xC3\xA9"},
      {"%25", "%"},
      {"100%", std::nullopt},
      {"%2", std::nullopt},
      {"%G0", std::nullopt},
      {"%%41", std::nullopt},
      // Not UTF-8: a lone continuation byte, a truncated sequence, an overlong form, a surrogate.
      {"%80", std::nullopt},
      {"%C3", std::nullopt},
      {"%C0%AF", std::nullopt},
      {"%ED%A0%80", std::nullopt},
      {"%F4%90%80%80", std::nullopt},
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& [text, decoded] : cases) EXPECT_EQ(decodeFromURL(text), decoded) << text;
}

// Every text without a plus (which decodes to a space) survives the round trip.
TEST(UrlEncoding, EncodedTextDecodesBack) {
  for (const std::string text : {"plain", "a b", "%7E~/?", "\xE2\x82\xAC\xC3\xA9"}) {
    EXPECT_EQ(decodeFromURL(encodeForURL(text)), text);
  }
}

TEST(UrlEncoding, DataEncodersWriteTheBodyFormAndTheBaseStringForm) {
  struct Case {
    std::string bytes;
    std::string body;
    std::string baseString;
    std::string oauthBaseString;
  };
  const std::vector<Case> cases = {
      {"", "", "", ""},
      {"Az0-._", "Az0-._", "Az0-._", "Az0-._"},
      // A space byte is "+" in the body and "%2520" once the body value is encoded again.
      {" ", "+", "%2520", "%2520"},
      // The tilde is escaped in the body; the base string form carries it as itself.
      {"~", "%7E", "%257E", "~"},
      {"+", "%2B", "%252B", "%252B"},
      {std::string("\x00\xFF", 2), "%00%FF", "%2500%25FF", "%2500%25FF"},
      {"a ~b", "a+%7Eb", "a%2520%257Eb", "a%2520~b"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = urlEncodingBytes(c.bytes);
    EXPECT_EQ(stringWithoutURLEncoding(bytes), c.body) << c.bytes;
    EXPECT_EQ(encodeForURL(std::span<const uint8_t>(bytes)), c.baseString) << c.bytes;
    EXPECT_EQ(encodeForOauthBaseString(bytes), c.oauthBaseString) << c.bytes;
  }
}

TEST(UrlEncoding, EveryByteValueHasOneBodyForm) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  const std::string body = stringWithoutURLEncoding(all);
  // 66 bytes stand (letters, digits, "-", ".", "_" and the space as "+"); 190 are escaped.
  EXPECT_EQ(body.size(), 66u + 190u * 3u);
  const std::optional<std::string> decoded = decodeFromURL(body);
  EXPECT_FALSE(decoded.has_value()) << "bytes above 0x7F alone are not UTF-8";
}
