// The serial operation queue's thread and the main-thread delivery of operation results.
#include "platform/SerialOperationQueue.h"

#include "platform/RunLoop.h"

#include <algorithm>
#include <pthread.h>

namespace platform {

void Operation::postResultToMainThread(std::function<void()> result) {
  if (isCancelled()) return;
  RunLoop::main().performOnMainThread(
      [cancelled = m_cancelled, result = std::move(result)] {
        if (!cancelled->load()) result();
      },
      false);
}

SerialOperationQueue::SerialOperationQueue(std::string name) : m_name(std::move(name)) {
  m_thread = std::thread([this] { workerLoop(); });
  // Linux keeps 15 bytes of a thread's name; the rest still names the queue.
  pthread_setname_np(m_thread.native_handle(), m_name.substr(0, 15).c_str());
}

SerialOperationQueue::~SerialOperationQueue() {
  std::vector<std::shared_ptr<Operation>> dropped;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& operation : m_waiting) operation->cancel();
    dropped.swap(m_waiting);
    m_ending = true;
  }
  m_workArrived.notify_all();
  m_thread.join();
}

void SerialOperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  if (!operation) return;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.push_back(std::move(operation));
  }
  m_workArrived.notify_one();
}

void SerialOperationQueue::cancelAllOperations() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& operation : m_waiting) operation->cancel();
  if (m_running) m_running->cancel();
}

size_t SerialOperationQueue::operationCount() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_waiting.size() + (m_running ? 1 : 0);
}

void SerialOperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_allFinished.wait(lock, [this] { return m_waiting.empty() && !m_running; });
}

void SerialOperationQueue::workerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_workArrived.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
    if (m_waiting.empty()) return;
    // The first of the highest priority: max_element keeps the earliest of equals.
    const auto next = std::max_element(m_waiting.begin(), m_waiting.end(), [](const auto& a, const auto& b) {
      return a->queuePriority() < b->queuePriority();
    });
    std::shared_ptr<Operation> operation = std::move(*next);
    m_waiting.erase(next);
    m_running = operation;
    lock.unlock();
    if (!operation->isCancelled()) operation->main();
    operation->m_finished.store(true);
    lock.lock();
    m_running.reset();
    if (m_waiting.empty()) m_allFinished.notify_all();
    // The operation may be the last hold on what it captured: let it go outside the lock.
    lock.unlock();
    operation.reset();
    lock.lock();
  }
}

}  // namespace platform
