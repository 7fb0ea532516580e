// Percent-encoding of text: the unreserved set of URIs, the form variant and decoding.
#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"

namespace {

int hexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      const unsigned char min = k == 1 ? low : 0x80, max = k == 1 ? high : 0xBF;
      if (next < min || next > max) return false;
    }
    i += length;
  }
  return true;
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
