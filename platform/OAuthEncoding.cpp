// The percent-encoding and form fields that OAuth 1.0a signing and its answers use.
#include "platform/OAuthEncoding.h"

namespace platform {

namespace {

bool oauthIsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int oauthHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void oauthAppendPercentEncoded(std::string_view bytes, std::string& out) {
  // Upper-case digits, as RFC 3986 recommends for percent-encoding.
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (oauthIsUnreserved(c)) {
      out += byte;
    } else {
      out += '%';
      // The high nibble comes first, then the low one: byte 0xE9 gives "%E9" and a space gives
      // "%20".
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    }
  }
}

std::string oauthPercentEncode(std::string_view bytes) {
  std::string encoded;
  // The input size is a lower bound on the output, since every byte yields at least one character.
  encoded.reserve(bytes.size());
  oauthAppendPercentEncoded(bytes, encoded);
  return encoded;
}

std::optional<std::string> oauthPercentDecode(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // Two characters must follow the "%". With "ab%4" at i=2, 2+2 >= 4 rejects it.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = oauthHexValue(text[i + 1]);
      const int low = oauthHexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // For example, "%2F" gives 2*16+15 = 47, which is "/".
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (text[i] == '+' && plusIsSpace) {
      decoded += ' ';
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::optional<OAuthParameters> oauthParseForm(std::string_view text) {
  OAuthParameters parameters;
  while (!text.empty()) {
    const size_t end = text.find('&');
    const std::string_view pair = text.substr(0, end);
    // With no "&" left, the rest is the last pair and the loop ends on the empty view.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Skips the empty pair in "a=1&&b=2", and a trailing "&".
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c".
    auto name = oauthPercentDecode(pair.substr(0, equals), true);
    auto value = equals == std::string_view::npos ? std::optional<std::string>(std::string())
                                                  : oauthPercentDecode(pair.substr(equals + 1), true);
    if (!name || !value) return std::nullopt;
    parameters.emplace_back(std::move(*name), std::move(*value));
  }
  return parameters;
}

std::string oauthFormEncode(const OAuthParameters& parameters) {
  std::string form;
  for (const auto& [name, value] : parameters) {
    if (!form.empty()) form += '&';
    // Spaces become "%20" rather than "+", which oauthParseForm still reads back.
    oauthAppendPercentEncoded(name, form);
    form += '=';
    oauthAppendPercentEncoded(value, form);
  }
  return form;
}

}  // namespace platform
