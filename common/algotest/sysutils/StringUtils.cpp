// Strict UTF-8 to UTF-16 conversion: overlong forms, surrogates and values above U+10FFFF fail.
#include "algotest/sysutils/StringUtils.h"

#include <cstdint>

namespace sysutils {
namespace {

// Decodes one code point starting at text[i]; advances i. False for any malformed sequence.
bool decodeCodePoint(const std::string& text, size_t& i, uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int continuationBytes;
  uint32_t minimum;
  if (lead < 0x80) {
    codePoint = lead;
    ++i;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    continuationBytes = 1;
    codePoint = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuationBytes = 2;
    codePoint = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuationBytes = 3;
    codePoint = lead & 0x07;
    minimum = 0x10000;
  } else {
    return false;
  }
  // Every continuation byte must lie before the end, so a lead byte at the last position with one
  // or more continuation bytes due fails here, before any read past the string.
  if (i + continuationBytes >= text.size()) return false;  // truncated sequence
  for (int k = 1; k <= continuationBytes; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if ((byte & 0xC0) != 0x80) return false;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  // A sequence that fits a shorter form fails, e.g. C0 80 decodes to 0, below the minimum 0x80; so
  // do UTF-16 surrogate values.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
  // i moves only after the whole sequence is accepted.
  i += continuationBytes + 1;
  return true;
}

}  // namespace

std::u16string StringUtils::toWide(const std::string& utf8) {
  std::u16string wide;
  // Each input byte yields at most one code unit (four bytes give two), so this reservation is
  // never outgrown.
  wide.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint32_t codePoint;
    // One bad sequence discards everything decoded so far.
    if (!decodeCodePoint(utf8, i, codePoint)) return std::u16string();
    if (codePoint >= 0x10000) {
      // E.g. U+1F600 leaves 0xF600, giving 0xD83D then 0xDE00.
      codePoint -= 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(codePoint));
    }
  }
  wide.shrink_to_fit();
  return wide;
}

}  // namespace sysutils
