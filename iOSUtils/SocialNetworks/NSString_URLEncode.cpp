// Percent-encoding of text: the unreserved set of URIs, the form variant and decoding.
#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"

#include "iOSUtils/SocialNetworks/Utf8Text.h"

namespace {

int hexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

std::string encode(std::string_view text, bool plusStands) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (isURLUnreservedByte(byte) || (plusStands && byte == '+')) {
      out.push_back(c);
    } else {
      appendPercentEscape(out, byte);
    }
  }
  return out;
}

}  // namespace

bool isURLUnreservedByte(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~';
}

void appendPercentEscape(std::string& out, unsigned char byte) {
  static constexpr char KHexDigits[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(KHexDigits[byte >> 4]);
  out.push_back(KHexDigits[byte & 0x0F]);
}

std::string encodeForURL(std::string_view text) { return encode(text, false); }

std::string encodeForURLReplacingSpacesWithPlus(std::string_view text) {
  std::string spaced(text);
  for (char& c : spaced) {
    if (c == ' ') c = '+';
  }
  return encode(spaced, true);
}

std::optional<std::string> decodeFromURL(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes.push_back(text[i]);
      continue;
    }
    if (text.size() - i < 3) return std::nullopt;
    const int high = hexDigitValue(text[i + 1]), low = hexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  if (!isValidUtf8(bytes)) return std::nullopt;
  // Pluses become spaces only after decoding, so an escaped "%2B" becomes a space as well.
  for (char& c : bytes) {
    if (c == '+') c = ' ';
  }
  return bytes;
}
