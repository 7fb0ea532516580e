// A service's reading of an OAuth 1.0a signed request, for test servers that answer as the service
// and for checks of a request before it is sent.
#pragma once

#include "platform/HttpClient.h"
#include "platform/OAuthEncoding.h"
#include "tests/support/LocalHttpsServer.h"

#include <optional>
#include <string>

namespace testsupport {

// The entries of an "OAuth" Authorization header in their order, values as written (percent-encoded);
// nullopt when the header is not an OAuth header or an entry is not name="value".
std::optional<platform::OAuthParameters> oauthHeaderWrittenEntries(const std::string& header);

// Recomputes the request's HMAC-SHA1 signature from the secrets over every parameter of the form
// body, the query and the header but the signature and the realm (the standard base string); url is
// the address the request was sent to, as the service knows itself. Empty when the signature the
// header carries is that one, else why not.
std::string oauthSignatureProblem(const LocalHttpsRequest& request, const std::string& url,
                                  const std::string& consumerSecret, const std::string& tokenSecret);

// The same check of a request as it is about to be sent, its query still in its URL.
std::string oauthSignatureProblem(const platform::HttpRequest& request, const std::string& consumerSecret,
                                  const std::string& tokenSecret);

}  // namespace testsupport
