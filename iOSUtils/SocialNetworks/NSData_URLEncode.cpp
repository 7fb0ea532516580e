// Percent-encoding of raw bytes.
#include "iOSUtils/SocialNetworks/NSData_URLEncode.h"

#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"
#include "platform/OAuthEncoding.h"

namespace {

// Replaces each non-overlapping match, scanning left to right; for example, "a++b" with "+"
// replaced by "%20" becomes "a%20%20b".
std::string replacingAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
    out.append(text, start, found - start).append(to);
    start = found + from.size();
  }
  out.append(text, start);
  return out;
}

// Only the bytes written as a single character: the space, which is written as "+", and the
// unreserved set minus "~".
bool standsInForm(uint8_t byte) { return byte == ' ' || (isURLUnreservedByte(byte) && byte != '~'); }

}  // namespace

std::string stringWithoutURLEncoding(std::span<const uint8_t> data) {
  // Sized exactly first: a photo's text is megabytes, and a guess would hold the excess for its life.
  size_t length = 0;
  // The exact output length is 1 for each such byte and 3 for each "%XX" escape, "~" included; the
  // bytes "a~b" give 1 + 3 + 1 = 5.
  for (uint8_t byte : data) length += standsInForm(byte) ? 1 : 3;
  std::string out;
  out.reserve(length);
  for (uint8_t byte : data) {
    if (byte == ' ') {
      out.push_back('+');
    } else if (standsInForm(byte)) {
      out.push_back(static_cast<char>(byte));
    } else if (byte == '~') {
      // The one unreserved byte the form escapes.
      out.append("%7E");
    } else {
      const char c = static_cast<char>(byte);
      // Each remaining byte goes through the platform's encoder one at a time, which appends its
      // three-character escape to out.
      platform::oauthAppendPercentEncoded(std::string_view(&c, 1), out);
    }
  }
  return out;
}

std::string encodeForURL(std::span<const uint8_t> data) {
  // A space byte becomes "+", then "%20", and the encoding as text makes it "%2520"; a "~" byte
  // goes "%7E" to "%257E".
  return encodeForURL(replacingAll(stringWithoutURLEncoding(data), "+", "%20"));
}

std::string encodeForOauthBaseString(std::span<const uint8_t> data) {
  // Only a tilde byte produces "%257E", so the tilde is the only byte that reappears here as
  // itself.
  return replacingAll(encodeForURL(data), "%257E", "~");
}
