// The shared worker threads: batches of numbered jobs taken by whichever runner is free.
#include "algotest/sysutils/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/SysUtils.h"

namespace sysutils {

// One run's jobs. It lives on the stack of the thread that called run, which removes it from the
// queue and waits until no helper is inside before it returns.
struct WorkerPool::Batch {
  const std::function<void(int job)>* job;
  int count;
  std::atomic<int> next{0};
  // Guarded by the pool's mutex.
  int helpers_left = 0;
  int helpers_inside = 0;
  // One slot per job, written only by the thread that ran it.
  std::vector<std::exception_ptr> failures;
};

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(std::max(getOptimalParallelThreads() - 1, 0));
  return pool;
}

std::thread WorkerPool::startThread(std::function<void()> body) { return std::thread(std::move(body)); }

WorkerPool::WorkerPool(int workers, const ThreadStarter& start) {
  m_threads.reserve(static_cast<size_t>(std::max(workers, 0)));
  for (int i = 0; i < workers; ++i) {
    try {
      m_threads.push_back(start([this] { workLoop(); }));
    } catch (const std::exception& error) {
      m_start_failure = std::current_exception();
      ALGOTEST_LOG_ERROR("Worker thread %d of %d could not start (%s); the pool runs with %d", i + 1, workers,
                         error.what(), i);
      break;
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_work_ready.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

std::exception_ptr WorkerPool::takeStartFailure() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return std::exchange(m_start_failure, nullptr);
}

void WorkerPool::takeJobs(Batch& batch) {
  for (int k = batch.next.fetch_add(1); k < batch.count; k = batch.next.fetch_add(1)) {
    try {
      (*batch.job)(k);
    } catch (...) {
      batch.failures[static_cast<size_t>(k)] = std::current_exception();
    }
  }
}

void WorkerPool::workLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    Batch* batch = nullptr;
    m_work_ready.wait(lock, [this, &batch] {
      if (m_stopping) return true;
      for (Batch* waiting : m_batches) {
        if (waiting->helpers_left > 0 && waiting->next.load() < waiting->count) {
          batch = waiting;
          return true;
        }
      }
      return false;
    });
    if (!batch) return;
    --batch->helpers_left;
    ++batch->helpers_inside;
    lock.unlock();
    takeJobs(*batch);
    lock.lock();
    --batch->helpers_inside;
    m_batch_left.notify_all();
  }
}

void WorkerPool::run(int runners, int count, const std::function<void(int job)>& job) {
  if (count <= 0) return;
  Batch batch;
  batch.job = &job;
  batch.count = count;
  batch.failures.resize(static_cast<size_t>(count));
  const int helpers = std::min({runners - 1, count - 1, workerCount()});
  if (helpers > 0) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      batch.helpers_left = helpers;
      m_batches.push_back(&batch);
    }
    m_work_ready.notify_all();
  }
  takeJobs(batch);
  if (helpers > 0) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_batches.remove(&batch);
    m_batch_left.wait(lock, [&batch] { return batch.helpers_inside == 0; });
  }
  for (const std::exception_ptr& failure : batch.failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace sysutils
