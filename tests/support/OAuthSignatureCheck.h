// A service's check of an OAuth 1.0a signed request, for test servers that answer as the service.
#pragma once

#include "platform/OAuthBaseString.h"
#include "platform/OAuthEncoding.h"
#include "platform/OAuthSignature.h"
#include "tests/support/LocalHttpsServer.h"

#include <string>

namespace testsupport {

// The "Authorization" header's entries, decoded, in order; empty when it is not an OAuth header.
inline LocalHttpsFields oauthHeaderEntries(const std::string& header) {
  LocalHttpsFields entries;
  if (!header.starts_with("OAuth ")) return entries;
  for (size_t position = 6; position < header.size();) {
    const size_t equals = header.find("=\"", position);
    const size_t close = equals == std::string::npos ? equals : header.find('"', equals + 2);
    if (close == std::string::npos) break;
    entries.emplace_back(header.substr(position, equals - position),
                         platform::oauthPercentDecode(header.substr(equals + 2, close - equals - 2), false).value_or("?"));
    position = header.find_first_not_of(", ", close + 1);
  }
  return entries;
}

// Whether the request's HMAC-SHA1 signature is the one the secrets give over every parameter of
// the form body, the query and the header (the standard base string); url is the address the
// request was sent to, as the service knows itself.
inline bool oauthSignatureVerifies(const LocalHttpsRequest& request, const std::string& url,
                                   const std::string& consumerSecret, const std::string& tokenSecret) {
  platform::OAuthParameters parameters;
  if (request.header("Content-Type").starts_with("application/x-www-form-urlencoded")) {
    const auto form = platform::oauthParseForm(request.body);
    if (!form) return false;
    parameters = *form;
  }
  for (const auto& field : request.queryArguments) parameters.push_back(field);
  std::string received;
  for (const auto& [name, value] : oauthHeaderEntries(request.header("Authorization"))) {
    if (name == "oauth_signature") {
      received = value;
    } else if (name != "realm") {
      parameters.emplace_back(name, value);
    }
  }
  const auto parts = platform::oauthUrlParts(url);
  if (!parts || received.empty()) return false;
  const std::string baseString = platform::oauthBaseString(request.method, parts->baseStringUri, parameters);
  return platform::oauthHmacSha1Signature(baseString, consumerSecret, tokenSecret) == received;
}

}  // namespace testsupport
