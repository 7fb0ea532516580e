// Nonces from the cryptographic generator and the per-second registry of those issued.
#include "iOSUtils/SocialNetworks/OAuthNonceRegistry.h"

#include "platform/OAuthNonce.h"

// Draws 16 characters from the platform's generator; uniqueness within a second is left to
// OAuthNonceRegistry.
std::string drawOAuthNonce() { return platform::oauthRandomAlphanumeric(16); }

OAuthNonceRegistry& OAuthNonceRegistry::shared() {
  // Allocated once and never freed, so the registry still exists while static objects are being
  // destroyed at exit.
  static OAuthNonceRegistry* registry = new OAuthNonceRegistry();
  return *registry;
}

OAuthNonceRegistry::OAuthNonceRegistry(std::function<std::string()> draw) : m_draw(std::move(draw)) {}

std::string OAuthNonceRegistry::issueNonce(int64_t second) {
  std::lock_guard lock(m_mutex);
  // Any other second, earlier or later, empties the set, so the set only ever holds nonces of the
  // current second.
  if (second != m_second) {
    m_second = second;
    m_issued.clear();
  }
  // A repeat within the second is drawn again until the set accepts the nonce, so two callers
  // never get the same one.
  std::string nonce = m_draw();
  while (!m_issued.insert(nonce).second) nonce = m_draw();
  return nonce;
}
