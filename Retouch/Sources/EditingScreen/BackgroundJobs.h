// The editing screen's background jobs: each on a thread of its own, counted so that the screen can wait for them.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

// Starts each job on a new thread; nothing queues jobs. Counts the running ones so that their
// owner can wait for all of them before it goes away.
class BackgroundJobs {
 public:
  BackgroundJobs() = default;
  // Waits for the running jobs.
  ~BackgroundJobs();
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  void start(std::function<void()> job);
  int running() const;
  // Returns once no job runs. Never called by a job.
  void waitUntilIdle();

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_idle;
  int m_running = 0;  // guarded by m_mutex
};
