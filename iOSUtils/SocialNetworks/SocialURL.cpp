// Splitting an absolute URL into scheme, host, port and path.
#include "iOSUtils/SocialNetworks/SocialURL.h"

std::optional<SocialURL> SocialURL::parse(std::string_view url) {
  const size_t schemeEnd = url.find("://");
  // A "://" at position 0 would leave an empty scheme, so it is refused like text with no "://" at
  // all.
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  SocialURL parts;
  parts.scheme = url.substr(0, schemeEnd);
  const std::string_view rest = url.substr(schemeEnd + 3);
  const size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  // The user information is dropped up to the last "@": "user:pw@h:8080" leaves "h:8080", so the
  // colon of the password is never taken for a port.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A colon inside an IPv6 literal's brackets is no port separator.
  const size_t bracketEnd = authority.rfind(']');
  // For "[::1]:443", "]" is at 4 and the last colon at 5, giving host "[::1]" and port "443"; for
  // "[::1]" alone the colon at 3 lies inside the brackets, so the whole text is the host.
  const size_t colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracketEnd == std::string_view::npos || colon > bracketEnd)) {
    parts.host = authority.substr(0, colon);
    parts.port = authority.substr(colon + 1);
  } else {
    parts.host = authority;
  }
  if (authorityEnd != std::string_view::npos && rest[authorityEnd] == '/') {
    const std::string_view fromPath = rest.substr(authorityEnd);
    parts.path = fromPath.substr(0, fromPath.find_first_of("?#"));
  }
  return parts;
}
