// Work off the main thread: a thread of its own, or the global concurrent queue.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Runs work on a new detached thread (a long job: opening, saving, removing an image).
void runInBackground(std::function<void()> work);

// A queue whose work items run concurrently on a fixed set of worker threads, started in the
// order they were queued.
class ConcurrentQueue {
 public:
  explicit ConcurrentQueue(unsigned threadCount);
  // Waits for the queued work to finish, then ends the workers.
  ~ConcurrentQueue();
  ConcurrentQueue(const ConcurrentQueue&) = delete;
  ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

  // The process's queue, one worker per core (at least two). It lives until the process ends.
  static ConcurrentQueue& global();

  // Queues work; returns at once. Called from any thread.
  void async(std::function<void()> work);
  // Returns once nothing is queued and no item runs: what the items write is all written (a
  // program about to remove the folders they write into waits for this). Not from an item.
  void waitUntilIdle();

 private:
  void workerLoop();

  std::mutex m_mutex;
  std::condition_variable m_condition;
  std::condition_variable m_idle;
  std::deque<std::function<void()>> m_work;  // guarded by m_mutex
  unsigned m_running = 0;                     // guarded by m_mutex
  bool m_ending = false;                      // guarded by m_mutex
  std::vector<std::thread> m_workers;
};

}  // namespace platform
