// Test control over the worker threads the beam search runs on.
#pragma once

#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "algotest/algorithms/WireSelectionTool/SearchTaskThreads.h"
#include "algotest/sysutils/WorkerPool.h"

namespace FindWires {

class SearchTaskThreadsTestApi {
 public:
  // While it lives, the search runs on a pool of its own with two workers, of which only the first
  // `started` start; the later starts fail as on a system without free threads (std::system_error,
  // EAGAIN).
  class ThreadStartsFailAfter {
   public:
    explicit ThreadStartsFailAfter(int started) : m_previous(SearchTaskThreads::s_pool) {
      s_allowed = started;
      m_pool = std::make_unique<sysutils::WorkerPool>(KWorkers, &startOrFail);
      SearchTaskThreads::s_pool = m_pool.get();
    }
    ~ThreadStartsFailAfter() { SearchTaskThreads::s_pool = m_previous; }
    ThreadStartsFailAfter(const ThreadStartsFailAfter&) = delete;
    ThreadStartsFailAfter& operator=(const ThreadStartsFailAfter&) = delete;

   private:
    static constexpr int KWorkers = 2;

    static std::thread startOrFail(std::function<void()> body) {
      if (s_allowed.fetch_sub(1) <= 0) throw std::system_error(EAGAIN, std::generic_category(), "thread start");
      return std::thread(std::move(body));
    }

    static inline std::atomic<int> s_allowed{0};
    sysutils::WorkerPool* m_previous;
    std::unique_ptr<sysutils::WorkerPool> m_pool;
  };
};

}  // namespace FindWires
