// The OAuth 1.0a signature base string: method, base string URI and the sorted parameters.
#pragma once

#include "platform/OAuthEncoding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The parts of a URL that signing needs.
struct OAuthUrlParts {
  // Scheme and host in lower case, ":" and the port only when the URL names one other than the
  // scheme's default (80 for "http", 443 for "https"), then the path ("/" when it has none); no
  // query or fragment.
  std::string baseStringUri;
  OAuthParameters queryParameters;  // decoded, in the query's order
};

// nullopt when the URL cannot be read or its query holds a malformed escape.
std::optional<OAuthUrlParts> oauthUrlParts(const std::string& url);

// Writes the signature base string to sink in pieces: the method in upper case, "&", the
// encoded base string URI, "&", and the encoded normalized parameters (each name and value
// encoded, sorted by name and then by value, "name=value" joined by "&"). Values are encoded in
// bounded pieces, so a large value never exists twice encoded in memory.
void oauthWriteBaseString(std::string_view method, std::string_view baseStringUri, const OAuthParameters& parameters,
                          const std::function<void(std::string_view)>& sink);

// The same base string in one piece.
std::string oauthBaseString(std::string_view method, std::string_view baseStringUri,
                            const OAuthParameters& parameters);

}  // namespace platform
