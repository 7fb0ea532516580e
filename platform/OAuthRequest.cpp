// An OAuth 1.0a signed request and the token read from an answer.
#include "platform/OAuthRequest.h"

#include "platform/OAuthBaseString.h"

namespace platform {

// A repeated field keeps its first occurrence; an empty value is accepted.
std::optional<OAuthToken> OAuthToken::fromResponseBody(std::string_view body) {
  const auto fields = oauthParseForm(body);
  if (!fields) return std::nullopt;
  std::optional<std::string> key;
  std::optional<std::string> secret;
  for (const auto& [name, value] : *fields) {
    if (name == "oauth_token" && !key) key = value;
    if (name == "oauth_token_secret" && !secret) secret = value;
  }
  if (!key || !secret) return std::nullopt;
  return OAuthToken{std::move(*key), std::move(*secret)};
}

OAuthRequest::OAuthRequest(std::string url, OAuthConsumer consumer, std::optional<OAuthToken> token,
                           OAuthParameters extraParameters, std::string method, OAuthSignatureMethod signatureMethod)
    : m_url(std::move(url)),
      m_consumer(std::move(consumer)),
      m_token(std::move(token)),
      m_extraParameters(std::move(extraParameters)),
      m_method(std::move(method)),
      m_signatureMethod(signatureMethod) {}

// The comparison is case-sensitive, so a method of "get" sends its parameters in a body.
bool OAuthRequest::parametersInQuery() const { return m_method == "GET" || m_method == "HEAD"; }

// This order sets the order of the Authorization header. The signature sorts the parameters
// itself, so the order does not affect it.
OAuthParameters OAuthRequest::protocolParameters(const OAuthTimestampAndNonce& stamp) const {
  OAuthParameters protocol = {{"oauth_consumer_key", m_consumer.key}};
  // Without a token (as when a temporary token is requested) no "oauth_token" is sent or signed.
  if (m_token) protocol.emplace_back("oauth_token", m_token->key);
  protocol.emplace_back("oauth_signature_method", oauthSignatureMethodName(m_signatureMethod));
  protocol.emplace_back("oauth_timestamp", stamp.timestamp);
  protocol.emplace_back("oauth_nonce", stamp.nonce);
  return protocol;
}

// Query, extra and protocol parameters are all signed. "oauth_signature" is not among them,
// because the caller adds it only after signing.
std::optional<OAuthRequest::Signable> OAuthRequest::signable(const OAuthParameters& protocol) const {
  auto urlParts = oauthUrlParts(m_url);
  if (!urlParts) return std::nullopt;
  Signable signable{std::move(urlParts->baseStringUri), std::move(urlParts->queryParameters)};
  signable.parameters.insert(signable.parameters.end(), m_extraParameters.begin(), m_extraParameters.end());
  signable.parameters.insert(signable.parameters.end(), protocol.begin(), protocol.end());
  return signable;
}

std::optional<std::string> OAuthRequest::signatureBaseString(const OAuthTimestampAndNonce& stamp) const {
  const auto parts = signable(protocolParameters(stamp));
  if (!parts) return std::nullopt;
  return oauthBaseString(m_method, parts->baseStringUri, parts->parameters);
}

std::optional<std::string> OAuthRequest::signature(const OAuthTimestampAndNonce& stamp) const {
  return sign(protocolParameters(stamp));
}

std::optional<std::string> OAuthRequest::sign(const OAuthParameters& protocol) const {
  const auto parts = signable(protocol);
  if (!parts) return std::nullopt;
  // With no token the secret is empty, and the key still ends in "&".
  const std::string tokenSecret = m_token ? m_token->secret : std::string();
  // PLAINTEXT does not use the base string. Because signable runs first, an unreadable URL still
  // yields nullopt.
  if (m_signatureMethod == OAuthSignatureMethod::Plaintext) return oauthPlaintextSignature(m_consumer.secret, tokenSecret);
  // The base string goes to the MAC in pieces: a photo's parameters are never encoded whole.
  OAuthHmacSha1 hmac(m_consumer.secret, tokenSecret);
  oauthWriteBaseString(m_method, parts->baseStringUri, parts->parameters,
                       [&hmac](std::string_view piece) { hmac.update(piece); });
  return hmac.finishBase64();
}

std::optional<HttpRequest> OAuthRequest::signedRequest(const OAuthTimestampAndNonce& stamp) const {
  // The same protocol parameters, with one stamp, are signed and then sent, so the header matches
  // what was signed.
  OAuthParameters protocol = protocolParameters(stamp);
  auto signatureText = sign(protocol);
  if (!signatureText) return std::nullopt;
  protocol.emplace_back("oauth_signature", std::move(*signatureText));

  std::string authorization = "OAuth ";
  // Produces, for example, OAuth oauth_consumer_key="k", oauth_signature_method="HMAC-SHA1", …
  // with every name and value percent-encoded.
  for (size_t i = 0; i < protocol.size(); ++i) {
    if (i > 0) authorization += ", ";
    oauthAppendPercentEncoded(protocol[i].first, authorization);
    authorization += "=\"";
    oauthAppendPercentEncoded(protocol[i].second, authorization);
    authorization += '"';
  }

  HttpRequest request;
  request.method = m_method;
  request.url = m_url;
  request.headers.emplace_back("Authorization", std::move(authorization));
  if (parametersInQuery()) {
    if (!m_extraParameters.empty()) {
      request.url += m_url.find('?') == std::string::npos ? '?' : '&';
      request.url += oauthFormEncode(m_extraParameters);
    }
  } else {
    // A non-GET request always gets this header and a body, which is empty when there are no extra
    // parameters.
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = oauthFormEncode(m_extraParameters);
  }
  return request;
}

}  // namespace platform
