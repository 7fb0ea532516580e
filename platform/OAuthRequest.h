// An OAuth 1.0a signed request: URL, consumer, optional token, extra parameters and method.
#pragma once

#include "platform/HttpClient.h"
#include "platform/OAuthEncoding.h"
#include "platform/OAuthNonce.h"
#include "platform/OAuthSignature.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The application's credentials with the service.
struct OAuthConsumer {
  std::string key;
  std::string secret;
};

// A temporary or access token (key and secret).
struct OAuthToken {
  std::string key;
  std::string secret;

  // The token in a form-encoded answer body, from its "oauth_token" and "oauth_token_secret"
  // fields; nullopt when either is missing or the body cannot be read.
  static std::optional<OAuthToken> fromResponseBody(std::string_view body);
};

// What to sign and send. The extra parameters go into the query of a GET or HEAD and into an
// application/x-www-form-urlencoded body otherwise; parameters already in the URL's query are
// signed too. The protocol parameters (consumer key, token, signature method, timestamp, nonce,
// signature) travel in the Authorization header; no realm and no version are sent, both being
// optional.
class OAuthRequest {
 public:
  OAuthRequest(std::string url, OAuthConsumer consumer, std::optional<OAuthToken> token,
               OAuthParameters extraParameters = {}, std::string method = "POST",
               OAuthSignatureMethod signatureMethod = OAuthSignatureMethod::HmacSha1);

  const std::string& url() const { return m_url; }
  const std::string& method() const { return m_method; }

  // The signature base string for this timestamp and nonce; nullopt when the URL cannot be read.
  std::optional<std::string> signatureBaseString(const OAuthTimestampAndNonce& stamp) const;
  // The signature ("oauth_signature" before encoding); nullopt when the URL cannot be read.
  std::optional<std::string> signature(const OAuthTimestampAndNonce& stamp) const;
  // The request to send, signed; nullopt when the URL cannot be read.
  std::optional<HttpRequest> signedRequest(const OAuthTimestampAndNonce& stamp) const;

 private:
  // What the signature covers: the base string URI and every parameter.
  struct Signable {
    std::string baseStringUri;
    OAuthParameters parameters;
  };

  bool parametersInQuery() const;
  std::optional<Signable> signable(const OAuthParameters& protocol) const;
  OAuthParameters protocolParameters(const OAuthTimestampAndNonce& stamp) const;
  std::optional<std::string> sign(const OAuthParameters& protocol) const;

  std::string m_url;
  OAuthConsumer m_consumer;
  std::optional<OAuthToken> m_token;
  OAuthParameters m_extraParameters;
  std::string m_method;
  OAuthSignatureMethod m_signatureMethod;
};

}  // namespace platform
