// The nonces a request signature carries: unpredictable, and never twice within one second.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

// 16 characters from "a"-"z", "A"-"Z", "0"-"9", drawn from the system's cryptographic generator
// without bias.
std::string drawOAuthNonce();

// The nonces issued within the current second, shared by every signer of the process; safe to
// use from any thread.
class OAuthNonceRegistry {
 public:
  // The process's registry, drawing with drawOAuthNonce; never destroyed.
  static OAuthNonceRegistry& shared();

  explicit OAuthNonceRegistry(std::function<std::string()> draw = drawOAuthNonce);

  // A nonce not issued before within second (whole seconds since 1970); the first nonce of a new
  // second forgets the earlier second's.
  std::string issueNonce(int64_t second);

 private:
  std::function<std::string()> m_draw;
  std::mutex m_mutex;
  int64_t m_second = 0;              // guarded by m_mutex
  std::set<std::string> m_issued;    // guarded by m_mutex
};
