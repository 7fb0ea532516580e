// Signs OAuth 1.0a requests and sends them through the HTTP client.
#include "platform/OAuthFetcher.h"

#include "algotest/algotest/algotest_log.h"

namespace platform {

OAuthFetcher::OAuthFetcher(HttpClient& client, OAuthStamp stamp) : m_client(client), m_stamp(std::move(stamp)) {}

void OAuthFetcher::fetch(const OAuthRequest& request, FinishHandler onFinish, FailHandler onFail) {
  // A stamp is drawn for every fetch, so each request carries a new timestamp and nonce. The only
  // refusal is a URL that cannot be read.
  auto signedRequest = request.signedRequest(m_stamp());
  if (!signedRequest) {
    ALGOTEST_LOG_ERROR("OAuth %s: the URL cannot be read, nothing was sent", request.method().c_str());
    // Status 0 marks that no server answered.
    m_client.reportFailure(HttpFailure{0, "The request's address cannot be read", ""}, std::move(onFail));
    return;
  }
  m_client.send(std::move(*signedRequest), std::move(onFinish), std::move(onFail));
}

}  // namespace platform
