// Worker threads started once and shared by every parallel pass of the algorithms.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace sysutils {

// A fixed set of threads that take numbered jobs from the runs handed to them. Starting and joining
// threads for every pass costs more than a short pass itself, and a pass split into one fixed slice
// per thread waits for its slowest slice; here each pass is cut into more jobs than threads and
// whoever is free takes the next one. The calling thread takes jobs too, so a run always finishes,
// even when every worker is busy with another run or a run is started from inside a job.
class WorkerPool {
 public:
  using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

  // The pool of the process: one worker less than getOptimalParallelThreads() when first used (the
  // caller of a run is the other runner).
  static WorkerPool& shared();

  // Starts `workers` threads through start (which may throw, as std::thread does when the system
  // has no threads left). A start that fails is logged once; the pool keeps the threads that did
  // start and runs with them.
  explicit WorkerPool(int workers, const ThreadStarter& start = &startThread);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Lets the workers finish the jobs they hold and joins them.
  ~WorkerPool();

  // Runs job(0) .. job(count - 1) on the calling thread and at most runners - 1 workers, and returns
  // once every job has ended. Jobs are taken in index order, each by one thread. When jobs throw,
  // the others still run and the exception of the lowest failing index is thrown afterwards.
  void run(int runners, int count, const std::function<void(int job)>& job);

  // Threads that started.
  int workerCount() const { return static_cast<int>(m_threads.size()); }
  // The failure of the pool's thread start, handed out once (null when every thread started or it
  // was already taken), for callers that must report that they could not run as parallel as asked.
  std::exception_ptr takeStartFailure();

 private:
  struct Batch;

  static std::thread startThread(std::function<void()> body);
  void workLoop();
  // Takes jobs of the batch until none is left to take.
  static void takeJobs(Batch& batch);

  std::mutex m_mutex;
  std::condition_variable m_work_ready;
  std::condition_variable m_batch_left;
  std::list<Batch*> m_batches;
  bool m_stopping = false;
  std::exception_ptr m_start_failure;
  std::vector<std::thread> m_threads;
};

}  // namespace sysutils
