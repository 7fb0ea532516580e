// The parts of an absolute URL that signing and the request's header fields need.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SocialURL {
  std::string scheme;  // as written
  std::string host;    // as written, brackets of an IPv6 literal included
  std::string port;    // empty when the URL names none
  std::string path;    // from the first "/" after the authority up to "?" or "#"; may be empty

  // Nothing when the text has no "scheme://".
  static std::optional<SocialURL> parse(std::string_view url);
  // The host, and ":" with the port when the URL names one.
  std::string authority() const { return port.empty() ? host : host + ":" + port; }
};
