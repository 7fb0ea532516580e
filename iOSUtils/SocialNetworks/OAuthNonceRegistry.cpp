// Nonces from the cryptographic generator and the per-second registry of those issued.
#include "iOSUtils/SocialNetworks/OAuthNonceRegistry.h"

#include <openssl/rand.h>

#include <array>

#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"

namespace {

constexpr char KOAuthNonceAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t KOAuthNonceAlphabetSize = sizeof(KOAuthNonceAlphabet) - 1;
constexpr size_t KOAuthNonceLength = 16;
// Bytes at or above the largest multiple of 62 are drawn again, so every character is equally likely.
constexpr unsigned KOAuthNonceByteLimit = 256 / KOAuthNonceAlphabetSize * KOAuthNonceAlphabetSize;

}  // namespace

std::string drawOAuthNonce() {
  std::string nonce;
  nonce.reserve(KOAuthNonceLength);
  std::array<unsigned char, 32> bytes;
  while (nonce.size() < KOAuthNonceLength) {
    // A signature with a guessable nonce must not leave the process: without the generator there
    // is no safe way on.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
      ALGOTEST_LOG_ERROR("The cryptographic random generator failed; no nonce can be drawn");
      ALGOTEST_ASSERT(false);
    }
    for (unsigned char byte : bytes) {
      if (byte >= KOAuthNonceByteLimit) continue;
      nonce.push_back(KOAuthNonceAlphabet[byte % KOAuthNonceAlphabetSize]);
      if (nonce.size() == KOAuthNonceLength) break;
    }
  }
  return nonce;
}

OAuthNonceRegistry& OAuthNonceRegistry::shared() {
  static OAuthNonceRegistry* registry = new OAuthNonceRegistry();
  return *registry;
}

OAuthNonceRegistry::OAuthNonceRegistry(std::function<std::string()> draw) : m_draw(std::move(draw)) {}

std::string OAuthNonceRegistry::issueNonce(int64_t second) {
  std::lock_guard lock(m_mutex);
  if (second != m_second) {
    m_second = second;
    m_issued.clear();
  }
  std::string nonce = m_draw();
  while (!m_issued.insert(nonce).second) nonce = m_draw();
  return nonce;
}
