// The serial operation queue: order, one at a time, priorities, cancellation, and results that
// reach the main thread only while their owner holds the operation.
#include "platform/SerialOperationQueue.h"

#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace {

using platform::BlockOperation;
using platform::HeldOperation;
using platform::Operation;
using platform::SerialOperationQueue;

// What the operations of one test did, in the order they did it.
struct SerialQueueJournal {
  // Operations run on the queue's thread while the test reads from its own, so each access to
  // values goes through the mutex.
  void record(int value) {
    const std::lock_guard<std::mutex> lock(mutex);
    values.push_back(value);
  }
  // Returns a copy made under the lock, which stays valid while later operations keep recording.
  std::vector<int> recorded() {
    const std::lock_guard<std::mutex> lock(mutex);
    return values;
  }
  std::mutex mutex;
  std::vector<int> values;
};

// The operation holds a reference to the journal, so the journal must outlive the queue's run of
// it.
std::shared_ptr<BlockOperation> serialQueueRecordingOperation(SerialQueueJournal& journal, int value, int priority = 0) {
  auto operation = std::make_shared<BlockOperation>([&journal, value](BlockOperation&) { journal.record(value); });
  operation->setQueuePriority(priority);
  return operation;
}

// An operation that holds the queue until the test opens the gate, so what follows it waits.
struct SerialQueueGate {
  std::shared_ptr<BlockOperation> operation() {
    // Setting started tells the test the operation is now running on the queue. It then blocks
    // until open is set and notes whether it was cancelled in the meantime. A promise can be set
    // once only, so each gate serves a single operation.
    return std::make_shared<BlockOperation>([this](BlockOperation& self) {
      started.set_value();
      opened.wait();
      sawCancelled = self.isCancelled();
    });
  }
  std::promise<void> started;
  std::promise<void> open;
  // A shared future taken at construction, waited on from the queue's thread while the test sets
  // open from its own.
  std::shared_future<void> opened = open.get_future().share();
  bool sawCancelled = false;  // read after the queue finished
};

TEST(SerialOperationQueueTest, RunsOperationsOneAtATimeInOrderOnItsOwnNamedThread) {
  SerialOperationQueue queue("CustomImageLoader");
  EXPECT_EQ(queue.name(), "CustomImageLoader");
  SerialQueueJournal journal;
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};
  std::vector<std::string> threadNames(12);
  const auto testThread = std::this_thread::get_id();
  // Each operation sleeps 200 microseconds between raising and lowering running, so two operations
  // running at once would leave mostAtOnce above 1.
  for (int i = 0; i < 12; ++i) {
    queue.addOperation(std::make_shared<BlockOperation>([&, i](BlockOperation&) {
      mostAtOnce = std::max(mostAtOnce.load(), ++running);
      EXPECT_NE(std::this_thread::get_id(), testThread);
      char name[16] = {};
      pthread_getname_np(pthread_self(), name, sizeof name);
      threadNames[i] = name;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      journal.record(i);
      --running;
    }));
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(journal.recorded(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(mostAtOnce.load(), 1);
  EXPECT_EQ(queue.operationCount(), 0u);
  // The system keeps 15 bytes of a thread's name.
  for (const auto& name : threadNames) EXPECT_EQ(name, "CustomImageLoad");
}

TEST(SerialOperationQueueTest, AHigherPriorityRunsFirstAndEqualPrioritiesKeepTheirOrder) {
  SerialOperationQueue queue("priorities");
  SerialQueueGate gate;
  SerialQueueJournal journal;
  queue.addOperation(gate.operation());
  // Waiting until the gate runs keeps the next four queued together, so the queue chooses among
  // all of them by priority rather than starting the first as soon as it is added.
  gate.started.get_future().wait();
  queue.addOperation(serialQueueRecordingOperation(journal, 1, Operation::kQueuePriorityVeryLow));
  queue.addOperation(serialQueueRecordingOperation(journal, 2));
  queue.addOperation(serialQueueRecordingOperation(journal, 3, Operation::kQueuePriorityVeryLow));
  queue.addOperation(serialQueueRecordingOperation(journal, 4));
  // The count includes the running gate as well as the four waiting operations.
  EXPECT_EQ(queue.operationCount(), 5u);
  gate.open.set_value();
  queue.waitUntilAllOperationsAreFinished();
  // The default priority runs before very low: 2 and 4 go first, then 1 and 3, each pair in the
  // order it was added.
  EXPECT_EQ(journal.recorded(), (std::vector<int>{2, 4, 1, 3}));
}

TEST(SerialOperationQueueTest, CancelledOperationsAreSkippedAndTheRunningOneIsTold) {
  SerialOperationQueue queue("cancelling");
  SerialQueueGate gate;
  SerialQueueJournal journal;
  queue.addOperation(gate.operation());
  gate.started.get_future().wait();
  auto skipped = serialQueueRecordingOperation(journal, 1);
  queue.addOperation(skipped);
  queue.addOperation(serialQueueRecordingOperation(journal, 2));
  // Cancelled while it is still waiting: it is skipped without running, yet still reports
  // finished.
  skipped->cancel();
  gate.open.set_value();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(journal.recorded(), std::vector<int>{2});
  EXPECT_TRUE(skipped->isFinished());
  EXPECT_FALSE(gate.sawCancelled);

  SerialQueueGate secondGate;
  queue.addOperation(secondGate.operation());
  secondGate.started.get_future().wait();
  queue.addOperation(serialQueueRecordingOperation(journal, 3));
  queue.addOperation(serialQueueRecordingOperation(journal, 4));
  // Cancels the running gate and both waiting operations; operation 5, added afterwards, is left
  // alone.
  queue.cancelAllOperations();
  queue.addOperation(serialQueueRecordingOperation(journal, 5));  // added after: runs
  secondGate.open.set_value();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(secondGate.sawCancelled);
  EXPECT_EQ(journal.recorded(), (std::vector<int>{2, 5}));
}

TEST(SerialOperationQueueTest, EndingTheQueueCancelsWhatWaitsAndLetsTheRunningOperationFinish) {
  SerialQueueGate gate;
  SerialQueueJournal journal;
  auto waiting = serialQueueRecordingOperation(journal, 1);
  std::shared_ptr<BlockOperation> running = gate.operation();
  std::thread opener;
  {
    SerialOperationQueue queue("ending");
    queue.addOperation(running);
    gate.started.get_future().wait();
    queue.addOperation(waiting);
    // Opens the gate while the queue's end is already waiting for the running operation.
    opener = std::thread([&gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate.open.set_value();
    });
  }
  opener.join();
  EXPECT_TRUE(running->isFinished());
  EXPECT_TRUE(waiting->isCancelled());
  EXPECT_TRUE(journal.recorded().empty());
}

// An operation posting one result to the main thread, as a thumbnail operation does.
std::shared_ptr<BlockOperation> serialQueuePostingOperation(std::vector<int>& delivered, int value) {
  return std::make_shared<BlockOperation>([&delivered, value](BlockOperation& self) {
    self.postResultToMainThread([&delivered, value] { delivered.push_back(value); });
  });
}

TEST(SerialOperationQueueTest, AResultReachesTheMainThreadOnlyWhileItsOwnerHoldsTheOperation) {
  testsupport::VirtualMainRunLoop mainLoop;
  SerialOperationQueue queue("results");
  std::vector<int> delivered;  // touched on the main thread only

  HeldOperation<BlockOperation> kept(serialQueuePostingOperation(delivered, 1));
  HeldOperation<BlockOperation> dropped(serialQueuePostingOperation(delivered, 2));
  HeldOperation<BlockOperation> cancelled(serialQueuePostingOperation(delivered, 3));
  auto replaced = std::make_unique<HeldOperation<BlockOperation>>(serialQueuePostingOperation(delivered, 4));
  // The queue gets shared pointers, while each HeldOperation remains the owner that decides
  // whether its result is delivered.
  for (const auto* held : {&kept, &dropped, &cancelled, replaced.get()}) queue.addOperation(held->shared());
  queue.waitUntilAllOperationsAreFinished();
  // Every result is now on its way; the owners change their minds before the main thread runs.
  const auto droppedOperation = dropped.shared();
  dropped.drop();
  cancelled->cancel();
  *replaced = HeldOperation<BlockOperation>(serialQueuePostingOperation(delivered, 5));
  replaced.reset();
  mainLoop.loop.runPending();

  // Only the kept operation's result arrives; dropping, cancelling and replacing each stopped a
  // result that had already been posted.
  EXPECT_EQ(delivered, std::vector<int>{1});
  EXPECT_FALSE(dropped);
  EXPECT_TRUE(droppedOperation->isCancelled());
}

}  // namespace
