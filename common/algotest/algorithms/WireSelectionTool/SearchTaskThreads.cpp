// Worker threads of the beam search: failures are carried to the caller after every join.
#include "algotest/algorithms/WireSelectionTool/SearchTaskThreads.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace FindWires {

SearchTaskThreads::ThreadStarter SearchTaskThreads::s_start_thread = &SearchTaskThreads::startThread;

std::thread SearchTaskThreads::startThread(std::function<void()> body) { return std::thread(std::move(body)); }

void SearchTaskThreads::run(int threads, int count, const Task& task) {
  if (threads < 2) {
    for (int n = 0; n < count; ++n) task(n);
    return;
  }
  // One slot per thread, so the workers never share one; the first failure in thread order wins.
  std::vector<std::exception_ptr> failures(static_cast<size_t>(threads) + 1);
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads));
  try {
    for (int j = 0; j < threads; ++j) {
      const int first = static_cast<int>(static_cast<int64_t>(j) * count / threads);
      const int end = static_cast<int>(static_cast<int64_t>(j + 1) * count / threads);
      std::exception_ptr& failure = failures[static_cast<size_t>(j)];
      workers.push_back(s_start_thread([&task, &failure, first, end] {
        try {
          for (int n = first; n < end; ++n) task(n);
        } catch (...) {
          failure = std::current_exception();
        }
      }));
    }
  } catch (...) {
    failures.back() = std::current_exception();
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace FindWires
