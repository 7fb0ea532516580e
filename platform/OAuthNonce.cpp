// Timestamps and nonces for OAuth 1.0a requests.
#include "platform/OAuthNonce.h"

#include "algotest/algotest/algotest_log.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdlib>

namespace platform {

bool oauthAppendAlphanumeric(unsigned char randomByte, std::string& out) {
  constexpr unsigned kAlphabetSize = 62;
  // 256 / 62 = 4 in integer division, and 4 * 62 = 248, so the bytes 0 to 247 cover each residue
  // exactly four times.
  constexpr unsigned kUnbiasedLimit = 256 / kAlphabetSize * kAlphabetSize;  // 248
  if (randomByte >= kUnbiasedLimit) return false;
  // For example, byte 100 gives 100 % 62 = 38, which is 'A' + 12, or "M".
  const unsigned index = randomByte % kAlphabetSize;
  if (index < 26) {
    out += static_cast<char>('a' + index);
  } else if (index < 52) {
    out += static_cast<char>('A' + (index - 26));
  } else {
    out += static_cast<char>('0' + (index - 52));
  }
  return true;
}

std::string oauthRandomAlphanumeric(std::size_t length) {
  std::string text;
  text.reserve(length);
  unsigned char bytes[64];
  // Refused bytes can leave a batch of 64 short of the length, so the loop draws again until it is
  // reached. A length of 0 draws nothing.
  while (text.size() < length) {
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
      // Without the system's random source a nonce would be guessable; nothing may be signed.
      ALGOTEST_LOG_ERROR("OpenSSL's random source failed; no nonce can be drawn");
      std::abort();
    }
    for (const unsigned char byte : bytes) {
      // Stops in the middle of a batch once full; the bytes left over are discarded.
      if (text.size() == length) break;
      oauthAppendAlphanumeric(byte, text);
    }
  }
  return text;
}

OAuthTimestampAndNonce oauthCurrentTimestampAndNonce() {
  constexpr std::size_t kNonceLength = 32;
  // Wall-clock time since the Unix epoch, truncated to whole seconds.
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return {std::to_string(seconds), oauthRandomAlphanumeric(kNonceLength)};
}

}  // namespace platform
