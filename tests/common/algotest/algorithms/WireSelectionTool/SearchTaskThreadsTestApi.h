// Test control over how the beam search starts its worker threads.
#pragma once

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "algotest/algorithms/WireSelectionTool/SearchTaskThreads.h"

namespace FindWires {

class SearchTaskThreadsTestApi {
 public:
  // While it lives, the first `started` thread starts succeed and every later one fails as a
  // system without free threads would (std::system_error, EAGAIN).
  class ThreadStartsFailAfter {
   public:
    explicit ThreadStartsFailAfter(int started) : m_previous(SearchTaskThreads::s_start_thread) {
      s_allowed = started;
      SearchTaskThreads::s_start_thread = &startOrFail;
    }
    ~ThreadStartsFailAfter() { SearchTaskThreads::s_start_thread = m_previous; }
    ThreadStartsFailAfter(const ThreadStartsFailAfter&) = delete;
    ThreadStartsFailAfter& operator=(const ThreadStartsFailAfter&) = delete;

   private:
    static std::thread startOrFail(std::function<void()> body) {
      if (s_allowed.fetch_sub(1) <= 0) throw std::system_error(EAGAIN, std::generic_category(), "thread start");
      return std::thread(std::move(body));
    }

    static inline std::atomic<int> s_allowed{0};
    SearchTaskThreads::ThreadStarter m_previous;
  };
};

}  // namespace FindWires
