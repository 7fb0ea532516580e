// Signs OAuth 1.0a requests and sends them through the HTTP client.
#pragma once

#include "platform/HttpClient.h"
#include "platform/OAuthNonce.h"
#include "platform/OAuthRequest.h"

#include <functional>

namespace platform {

// Sends each request signed with a fresh timestamp and nonce. The finish handler gets only a 2xx
// answer; any other status (an expired token, a refused signature) and every transport failure go
// to the fail handler, with the status and the body when a server answered. Both run on the main
// run loop's thread; neither runs once the client is destroyed.
class OAuthFetcher {
 public:
  using FinishHandler = std::function<void(const HttpResponse&)>;
  using FailHandler = std::function<void(const HttpFailure&)>;

  explicit OAuthFetcher(HttpClient& client, OAuthStamp stamp = oauthCurrentTimestampAndNonce);

  void fetch(const OAuthRequest& request, FinishHandler onFinish, FailHandler onFail);

 private:
  HttpClient& m_client;
  OAuthStamp m_stamp;
};

}  // namespace platform
