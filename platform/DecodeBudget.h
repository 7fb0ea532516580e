// A bound on the memory the picture decodes running at once take together.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// Each decode asks for the bytes it will hold before it starts and gives them back when it ends,
// waiting while the others hold too many. A decode asking for more than the whole budget waits
// until it runs alone. Any thread.
class DecodeBudget {
 public:
  explicit DecodeBudget(uint64_t bytes) : m_bytes(bytes) {}
  DecodeBudget(const DecodeBudget&) = delete;
  DecodeBudget& operator=(const DecodeBudget&) = delete;

  // Holds its bytes of the budget while it lives.
  class Share {
   public:
    Share(DecodeBudget& budget, uint64_t bytes);
    ~Share();
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

   private:
    DecodeBudget& m_budget;
    uint64_t m_bytes;
  };

  // Bytes held by the decodes running now.
  uint64_t held() const;

 private:
  const uint64_t m_bytes;
  mutable std::mutex m_mutex;
  std::condition_variable m_released;
  uint64_t m_held = 0;  // guarded by m_mutex
};

}  // namespace platform
