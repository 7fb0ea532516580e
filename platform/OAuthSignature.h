// OAuth 1.0a signatures: PLAINTEXT and HMAC-SHA1, the latter fed its base string in pieces.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class OAuthSignatureMethod { Plaintext, HmacSha1 };

// The method's "oauth_signature_method" value: "PLAINTEXT" or "HMAC-SHA1".
const char* oauthSignatureMethodName(OAuthSignatureMethod method);

// The consumer secret and the token secret, each percent-encoded, joined by "&" (an absent token
// secret is the empty text). It is the PLAINTEXT signature and the HMAC-SHA1 key.
std::string oauthPlaintextSignature(std::string_view consumerSecret, std::string_view tokenSecret);

// Standard base64 (RFC 4648 alphabet, "=" padding).
std::string oauthBase64(const unsigned char* bytes, std::size_t size);

// HMAC-SHA1 over a message given in any number of pieces, so that a base string holding a whole
// photo never has to exist in one piece.
class OAuthHmacSha1 {
 public:
  // The key is the PLAINTEXT signature of the two secrets.
  OAuthHmacSha1(std::string_view consumerSecret, std::string_view tokenSecret);
  ~OAuthHmacSha1();
  OAuthHmacSha1(const OAuthHmacSha1&) = delete;
  OAuthHmacSha1& operator=(const OAuthHmacSha1&) = delete;

  void update(std::string_view piece);
  // The 20-byte digest in base64; the object takes no more pieces afterwards.
  std::string finishBase64();

 private:
  struct Context;
  std::unique_ptr<Context> m_context;
};

// The HMAC-SHA1 signature of a whole base string, in base64.
std::string oauthHmacSha1Signature(std::string_view baseString, std::string_view consumerSecret,
                                   std::string_view tokenSecret);

}  // namespace platform
