// Percent-encoding of text: the unreserved set of URIs, the form variant and decoding.
#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"

#include <algorithm>

#include "iOSUtils/SocialNetworks/Utf8Text.h"
#include "platform/OAuthEncoding.h"

bool isURLUnreservedByte(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~';
}

std::string encodeForURL(std::string_view text) { return platform::oauthPercentEncode(text); }

std::string encodeForURLReplacingSpacesWithPlus(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find_first_of(" +", start), text.size());
    platform::oauthAppendPercentEncoded(text.substr(start, end - start), out);
    if (end < text.size()) out.push_back('+');
    start = end + 1;
  }
  return out;
}

std::optional<std::string> decodeFromURL(std::string_view text) {
  std::optional<std::string> bytes = platform::oauthPercentDecode(text, false);
  if (!bytes || !isValidUtf8(*bytes)) return std::nullopt;
  // Pluses become spaces only after decoding, so an escaped "%2B" becomes a space as well.
  for (char& c : *bytes) {
    if (c == '+') c = ' ';
  }
  return bytes;
}
