// Running the direction tasks of a wire search on the shared worker threads, failures carried to the caller.
#pragma once

#include <functional>

namespace sysutils {
class WorkerPool;
}

namespace FindWires {

// Runs the tasks of a beam search in parallel. Whatever fails (a task throwing, or the worker pool
// having been unable to start its threads), every task has ended before the first failure is thrown
// again on the calling thread, so the caller can give up cleanly while nothing the tasks share is
// still in use.
class SearchTaskThreads {
 public:
  using Task = std::function<void(int task)>;

  // Runs task(0) .. task(count - 1): with fewer than 2 threads in order on the calling thread,
  // otherwise on the calling thread and up to threads - 1 workers of the pool. A task's failure is
  // thrown after the others ended; then the pool's start failure, which only the first run after it
  // receives (the pool has logged it once and runs on the threads it has).
  static void run(int threads, int count, const Task& task);

 private:
  friend class SearchTaskThreadsTestApi;

  // The pool the tasks run on; null for the process's shared pool.
  static sysutils::WorkerPool* s_pool;
};

}  // namespace FindWires
