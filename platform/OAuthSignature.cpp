// OAuth 1.0a signatures with OpenSSL's MAC interface.
#include "platform/OAuthSignature.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/OAuthEncoding.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <cstdlib>

namespace platform {

// Any value other than HmacSha1 gives "PLAINTEXT", so both enumerators are covered.
const char* oauthSignatureMethodName(OAuthSignatureMethod method) {
  return method == OAuthSignatureMethod::HmacSha1 ? "HMAC-SHA1" : "PLAINTEXT";
}

// The consumer secret is encoded into a fresh string and the token secret is appended in place
// after the '&'. An empty token secret leaves the text ending in "&".
std::string oauthPlaintextSignature(std::string_view consumerSecret, std::string_view tokenSecret) {
  std::string signature = oauthPercentEncode(consumerSecret);
  signature += '&';
  oauthAppendPercentEncoded(tokenSecret, signature);
  return signature;
}

std::string oauthBase64(const unsigned char* bytes, std::size_t size) {
  // EVP_EncodeBlock writes four characters for each group of three bytes, padding the last group,
  // and then a NUL. For a 20-byte digest that is 4 * ((20 + 2) / 3) = 28 characters plus the NUL,
  // which the resize to the returned count drops.
  std::string text(4 * ((size + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

// Keeps the OpenSSL types out of the header. The destructor frees the context before the MAC
// object it was created from.
struct OAuthHmacSha1::Context {
  EVP_MAC* mac = nullptr;
  EVP_MAC_CTX* context = nullptr;

  ~Context() {
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
  }
};

namespace {

// A cryptographic library that cannot compute HMAC-SHA1 is a broken installation; signing
// without it would send requests that can only be refused.
[[noreturn]] void oauthMacUnavailable(const char* step) {
  // It never returns, so no caller needs an error path after a failed OpenSSL step.
  ALGOTEST_LOG_ERROR("OpenSSL's HMAC-SHA1 failed at %s", step);
  std::abort();
}

}  // namespace

OAuthHmacSha1::OAuthHmacSha1(std::string_view consumerSecret, std::string_view tokenSecret)
    : m_context(std::make_unique<Context>()) {
  // The PLAINTEXT signature doubles as the HMAC key.
  const std::string key = oauthPlaintextSignature(consumerSecret, tokenSecret);
  m_context->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (!m_context->mac) oauthMacUnavailable("fetch");
  m_context->context = EVP_MAC_CTX_new(m_context->mac);
  if (!m_context->context) oauthMacUnavailable("new");
  // The array is writable because OSSL_PARAM_construct_utf8_string takes a char pointer; a size of
  // 0 lets OpenSSL take the length from the string.
  char digest[] = "SHA1";
  const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                   OSSL_PARAM_construct_end()};
  if (EVP_MAC_init(m_context->context, reinterpret_cast<const unsigned char*>(key.data()), key.size(), parameters) !=
      1) {
    oauthMacUnavailable("init");
  }
}

OAuthHmacSha1::~OAuthHmacSha1() = default;

void OAuthHmacSha1::update(std::string_view piece) {
  // An empty piece adds nothing to the digest, so OpenSSL is not called for it.
  if (piece.empty()) return;
  if (EVP_MAC_update(m_context->context, reinterpret_cast<const unsigned char*>(piece.data()), piece.size()) != 1) {
    oauthMacUnavailable("update");
  }
}

std::string OAuthHmacSha1::finishBase64() {
  // EVP_MAX_MD_SIZE fits any digest. SHA-1 fills 20 bytes of it, and size reports how many were
  // written.
  unsigned char digest[EVP_MAX_MD_SIZE];
  size_t size = 0;
  if (EVP_MAC_final(m_context->context, digest, &size, sizeof digest) != 1) oauthMacUnavailable("final");
  return oauthBase64(digest, size);
}

std::string oauthHmacSha1Signature(std::string_view baseString, std::string_view consumerSecret,
                                   std::string_view tokenSecret) {
  OAuthHmacSha1 hmac(consumerSecret, tokenSecret);
  hmac.update(baseString);
  return hmac.finishBase64();
}

}  // namespace platform
