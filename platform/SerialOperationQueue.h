// A queue that runs cancellable operations one at a time on a named thread of its own, and the
// operation whose main-thread results reach only an owner that still holds it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// Work a queue runs once. Cancelling only raises a flag: the queue skips an operation cancelled
// before its turn, and a running one checks isCancelled() where stopping early is worth it.
// Results for the main thread go through postResultToMainThread, which drops them when the
// operation has been cancelled by the time the main thread comes to them.
class Operation {
 public:
  // Queue priorities: among the operations waiting, a higher one runs first; equal ones in the
  // order they were added.
  static constexpr int kQueuePriorityVeryLow = -8;
  static constexpr int kQueuePriorityNormal = 0;

  virtual ~Operation() = default;

  // The work, on the queue's thread.
  virtual void main() = 0;

  // Any thread.
  void cancel() { m_cancelled->store(true); }
  bool isCancelled() const { return m_cancelled->load(); }
  bool isFinished() const { return m_finished.load(); }
  // Set before the operation is added to a queue.
  int queuePriority() const { return m_queuePriority; }
  void setQueuePriority(int priority) { m_queuePriority = priority; }

 protected:
  // Runs result on the main run loop unless the operation is cancelled when the main thread
  // reaches it. Its owner cancels it on the main thread when it stops caring (a recycled or
  // destroyed cell), so a result already on its way is dropped instead of arriving late.
  void postResultToMainThread(std::function<void()> result);

 private:
  friend class SerialOperationQueue;
  // Shared with the results on their way to the main thread, which outlive neither need.
  std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool> m_finished{false};
  int m_queuePriority = kQueuePriorityNormal;
};

// An operation that runs a function; the function gets the operation to ask whether it was
// cancelled and to post its results.
class BlockOperation final : public Operation {
 public:
  using Work = std::function<void(BlockOperation&)>;
  explicit BlockOperation(Work work) : m_work(std::move(work)) {}
  void main() override { m_work(*this); }
  using Operation::postResultToMainThread;

 private:
  Work m_work;
};

// The owner's hold on an operation it queued. Letting go (drop(), a reset, the holder's end)
// cancels the operation, so whatever it would still post to the main thread never arrives.
template <typename T>
class HeldOperation {
 public:
  HeldOperation() = default;
  explicit HeldOperation(std::shared_ptr<T> operation) : m_operation(std::move(operation)) {}
  ~HeldOperation() { drop(); }
  HeldOperation(HeldOperation&& other) noexcept : m_operation(std::move(other.m_operation)) {}
  HeldOperation& operator=(HeldOperation&& other) noexcept {
    if (this != &other) {
      drop();
      m_operation = std::move(other.m_operation);
    }
    return *this;
  }
  HeldOperation(const HeldOperation&) = delete;
  HeldOperation& operator=(const HeldOperation&) = delete;

  void drop() {
    if (m_operation) m_operation->cancel();
    m_operation.reset();
  }
  explicit operator bool() const { return m_operation != nullptr; }
  T* operator->() const { return m_operation.get(); }
  T& operator*() const { return *m_operation; }
  // What a queue takes.
  const std::shared_ptr<T>& shared() const { return m_operation; }

 private:
  std::shared_ptr<T> m_operation;
};

// Runs its operations one at a time, in priority then arrival order, on one thread it starts
// itself and names. Operations are added and cancelled from any thread.
class SerialOperationQueue {
 public:
  explicit SerialOperationQueue(std::string name);
  // Cancels what waits, lets the running operation finish, then ends the thread.
  ~SerialOperationQueue();
  SerialOperationQueue(const SerialOperationQueue&) = delete;
  SerialOperationQueue& operator=(const SerialOperationQueue&) = delete;

  // The queue's name; the thread carries as much of it as the system allows (15 bytes).
  const std::string& name() const { return m_name; }

  void addOperation(std::shared_ptr<Operation> operation);
  // Cancels every operation waiting or running.
  void cancelAllOperations();
  // The operations waiting or running.
  size_t operationCount() const;
  // Blocks until nothing waits or runs. Never called from an operation of this queue.
  void waitUntilAllOperationsAreFinished();

 private:
  void workerLoop();

  const std::string m_name;
  mutable std::mutex m_mutex;
  std::condition_variable m_workArrived;
  std::condition_variable m_allFinished;
  std::vector<std::shared_ptr<Operation>> m_waiting;  // guarded by m_mutex, in arrival order
  std::shared_ptr<Operation> m_running;               // guarded by m_mutex
  bool m_ending = false;                              // guarded by m_mutex
  std::thread m_thread;
};

}  // namespace platform
