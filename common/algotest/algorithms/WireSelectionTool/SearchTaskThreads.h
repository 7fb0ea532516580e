// Running the direction tasks of a wire search on worker threads without ever leaving one unjoined.
#pragma once

#include <functional>
#include <thread>

namespace FindWires {

// Runs the tasks of a beam search on threads. Whatever fails (a task throwing on its worker, or a
// thread that cannot be started while others already run), every started thread is joined first and
// the first failure is then thrown again on the calling thread, so the caller can give up cleanly
// instead of the process ending on an unjoined thread or an exception leaving a worker.
class SearchTaskThreads {
 public:
  using Task = std::function<void(int task)>;

  // Runs task(0) .. task(count - 1): with fewer than 2 threads in order on the calling thread,
  // otherwise thread j runs the tasks from j * count / threads up to (j + 1) * count / threads.
  static void run(int threads, int count, const Task& task);

 private:
  friend class SearchTaskThreadsTestApi;

  using ThreadStarter = std::thread (*)(std::function<void()> body);
  static std::thread startThread(std::function<void()> body);

  static ThreadStarter s_start_thread;
};

}  // namespace FindWires
