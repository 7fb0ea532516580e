// Draining, time slices and back-pressure of the main-thread GL action queue.
#include "OpenGL/PhotoEditor/GLActionSchedulerOnMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "algotest/sysutils/SysUtils.h"

namespace {

constexpr int KOverLimit = 6000000;

// What the actions of one test did, in order; shared by producer and drain threads.
struct ActionLog {
  std::mutex mutex;
  std::vector<int> performed;
  std::vector<int> deleted;
  std::vector<std::thread::id> threads;

  std::vector<int> performedIds() {
    std::lock_guard<std::mutex> lock(mutex);
    return performed;
  }
};

// Records its id when performed and when deleted; may sleep or run extra work when performed.
class RecordingAction : public GLAction {
 public:
  RecordingAction(ActionLog& log, int id, int weight, int sleepMs = 0, std::function<void()> extra = {})
      : m_log(log), m_id(id), m_weight(weight), m_sleep_ms(sleepMs), m_extra(std::move(extra)) {}
  ~RecordingAction() override {
    std::lock_guard<std::mutex> lock(m_log.mutex);
    m_log.deleted.push_back(m_id);
  }
  int getWeight() override { return m_weight; }
  void perform() override {
    sysutils::wait_ms(m_sleep_ms);
    {
      std::lock_guard<std::mutex> lock(m_log.mutex);
      m_log.performed.push_back(m_id);
      m_log.threads.push_back(std::this_thread::get_id());
    }
    if (m_extra) m_extra();
  }

 private:
  ActionLog& m_log;
  int m_id;
  int m_weight;
  int m_sleep_ms;
  std::function<void()> m_extra;
};

class GLActionSchedulerTest : public testing::Test {
 protected:
  void add(int id, int weight, int sleepMs = 0, std::function<void()> extra = {}) {
    scheduler->addAction(new RecordingAction(log, id, weight, sleepMs, std::move(extra)));
  }

  ActionLog log;
  std::unique_ptr<GLActionScheduler> scheduler = GLActionScheduler::createMainThreadScheduler();
};

TEST_F(GLActionSchedulerTest, NoTimeRunsNothing) {
  add(1, 1);
  scheduler->performActions(0);
  scheduler->performActions(-1);
  EXPECT_TRUE(log.performedIds().empty());
  EXPECT_FALSE(scheduler->isEmpty());
}

TEST_F(GLActionSchedulerTest, SliceEndsOnceTheTimeSpentReachesIt) {
  for (int id = 1; id <= 3; ++id) add(id, 1, 10);
  scheduler->performActions(0.015f);
  // Two 10 ms actions always fill a 15 ms slice; a slow machine may end it after the first.
  const std::vector<int> performed = log.performedIds();
  ASSERT_GE(performed.size(), 1u);
  ASSERT_LE(performed.size(), 2u);
  EXPECT_EQ(performed, log.deleted);
  for (size_t i = 0; i < performed.size(); ++i) EXPECT_EQ(performed[i], static_cast<int>(i) + 1);
  EXPECT_FALSE(scheduler->isEmpty());
}

TEST_F(GLActionSchedulerTest, ActionLongerThanTheSliceEndsTheCall) {
  add(1, 1, 20);
  add(2, 1);
  scheduler->performActions(0.015f);
  EXPECT_EQ(log.performedIds(), std::vector<int>{1});
}

TEST_F(GLActionSchedulerTest, LongSliceDrainsInArrivalOrderAndStopsWhenEmpty) {
  for (int id = 1; id <= 3; ++id) add(id, 1);
  scheduler->performActions(1000.0f);
  EXPECT_EQ(log.performedIds(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(log.deleted, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(scheduler->isEmpty());
}

TEST_F(GLActionSchedulerTest, ClearAndDestructionDeleteWithoutPerforming) {
  scheduler->addAction(nullptr);
  EXPECT_TRUE(scheduler->isEmpty());
  add(1, 1);
  add(2, 1);
  scheduler->clear();
  EXPECT_TRUE(scheduler->isEmpty());
  EXPECT_EQ(log.deleted, (std::vector<int>{1, 2}));
  add(3, 1);
  scheduler.reset();
  EXPECT_EQ(log.deleted, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(log.performedIds().empty());
}

TEST_F(GLActionSchedulerTest, BackgroundProducerOverTheLimitWaitsForTheDrainThread) {
  std::atomic<bool> added{false};
  std::thread producer([&] {
    add(1, KOverLimit);
    added = true;
  });
  while (scheduler->isEmpty()) sysutils::wait_ms(1);
  // Nobody drains yet, so the producer cannot have come back.
  sysutils::wait_ms(50);
  EXPECT_FALSE(added);

  scheduler->performActions(0.1f);
  producer.join();
  EXPECT_TRUE(added);
  EXPECT_EQ(log.performedIds(), std::vector<int>{1});
  EXPECT_EQ(log.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(GLActionSchedulerTest, DrainThreadOverTheLimitPerformsQueuedActionsItself) {
  // Exactly the limit holds nobody back.
  add(1, GLActionSchedulerOnMainThread::KMaxQueuedWeight);
  EXPECT_TRUE(log.performedIds().empty());
  // One more unit: the creating thread, which drains, performs the oldest actions itself until
  // the queued weight is within the limit again, and no further.
  add(2, 1);
  add(3, 1);
  EXPECT_EQ(log.performedIds(), std::vector<int>{1});
  add(4, KOverLimit);
  EXPECT_EQ(log.performedIds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(scheduler->isEmpty());
}

TEST_F(GLActionSchedulerTest, ActionAddingOverTheLimitPerformsTheNewActionInside) {
  add(1, 1, 0, [&] { add(2, KOverLimit); });
  scheduler->performActions(0.1f);
  EXPECT_EQ(log.performedIds(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(scheduler->isEmpty());
}

TEST_F(GLActionSchedulerTest, ThreadThatDrainsBecomesTheDrainThread) {
  add(1, 1);
  std::thread drainer([&] {
    scheduler->performActions(0.1f);
    add(2, KOverLimit);
  });
  drainer.join();
  EXPECT_EQ(log.performedIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(log.threads[1], log.threads[0]);
  EXPECT_NE(log.threads[1], std::this_thread::get_id());
}

}  // namespace
