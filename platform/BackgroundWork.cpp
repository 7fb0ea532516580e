// Background threads and the concurrent queue's workers.
#include "platform/BackgroundWork.h"

#include <algorithm>

namespace platform {

void runInBackground(std::function<void()> work) { std::thread(std::move(work)).detach(); }

ConcurrentQueue::ConcurrentQueue(unsigned threadCount) {
  for (unsigned i = 0; i < std::max(threadCount, 1u); ++i) m_workers.emplace_back([this] { workerLoop(); });
}

ConcurrentQueue::~ConcurrentQueue() {
  {
    std::lock_guard lock(m_mutex);
    m_ending = true;
  }
  m_condition.notify_all();
  for (auto& worker : m_workers) worker.join();
}

ConcurrentQueue& ConcurrentQueue::global() {
  // Never destroyed: work may still be queued from other threads while the process exits.
  static ConcurrentQueue* queue = new ConcurrentQueue(std::max(2u, std::thread::hardware_concurrency()));
  return *queue;
}

void ConcurrentQueue::async(std::function<void()> work) {
  {
    std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
  }
  m_condition.notify_one();
}

void ConcurrentQueue::waitUntilIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_work.empty() && m_running == 0; });
}

void ConcurrentQueue::workerLoop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(m_mutex);
      m_condition.wait(lock, [this] { return m_ending || !m_work.empty(); });
      if (m_work.empty()) return;
      work = std::move(m_work.front());
      m_work.pop_front();
      ++m_running;
    }
    work();
    // The item's captures go before it counts as done: they may hold what a waiter will remove.
    work = nullptr;
    {
      std::lock_guard lock(m_mutex);
      --m_running;
    }
    m_idle.notify_all();
  }
}

}  // namespace platform
