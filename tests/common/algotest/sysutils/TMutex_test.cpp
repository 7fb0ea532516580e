// The polling timed lock, the scoped lock's dead-lock exception, and the exception's report.
#include "algotest/sysutils/TMutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "algotest/sysutils/TCommonException.h"

namespace {

using Clock = std::chrono::steady_clock;

// Holds the mutex on another thread until released.
class OtherThreadHolder {
 public:
  explicit OtherThreadHolder(sysutils::TMutexImplementation& mutex) {
    std::promise<void> locked;
    auto lockedFuture = locked.get_future();
    m_thread = std::thread([&mutex, &locked, this] {
      mutex.lock(1000);
      locked.set_value();
      m_release.get_future().wait();
      mutex.unlock();
    });
    lockedFuture.wait();
  }
  ~OtherThreadHolder() {
    m_release.set_value();
    m_thread.join();
  }

 private:
  std::promise<void> m_release;
  std::thread m_thread;
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(TMutex, NegativeTimeoutFailsWithoutTrying) {
  sysutils::TMutex mutex;
  EXPECT_FALSE(mutex->tryLock(-1));
  // The mutex was not taken: another thread gets it at once.
  std::async(std::launch::async, [&] {
    EXPECT_TRUE(mutex->tryLock(0));
    mutex->unlock();
  }).get();
}

TEST(TMutex, IsRecursive) {
  sysutils::TMutex mutex;
  ASSERT_TRUE(mutex->lock(0));
  EXPECT_TRUE(mutex->tryLock(0));
  mutex->unlock();
  mutex->unlock();
}

TEST(TMutex, TimedLockWaitsTheGrowingPausesThenFails) {
  sysutils::TMutex mutex;
  OtherThreadHolder holder(*mutex);
  // Pauses of 1, 3, 5, 7 ms: the total 16 ms is the first to exceed 10.
  const auto start = Clock::now();
  EXPECT_FALSE(mutex->tryLock(10));
  EXPECT_GE(millisecondsSince(start), 16.0);
  const auto zeroStart = Clock::now();
  EXPECT_FALSE(mutex->tryLock(0));
  EXPECT_GE(millisecondsSince(zeroStart), 1.0);
}

TEST(TSync, TimeoutThrowsTheDeadlockExceptionAndKeepsTheMutexUsable) {
  sysutils::TMutex mutex;
  {
    OtherThreadHolder holder(*mutex);
    EXPECT_THROW(sysutils::TSync(mutex, 5, __FILE__, __LINE__), sysutils::TException<sysutils::CDeadlock>);
  }
  EXPECT_EQ(mutex.useCount(), 1);  // the failed scope gave its reference back
  sysutils::TSync scope(mutex, 5, __FILE__, __LINE__);
  EXPECT_EQ(mutex.useCount(), 2);
}

TEST(TSync, ScopedLockKeepsTheMutexAliveAfterItsOwnerIsGone) {
  auto owner = std::make_unique<sysutils::TMutex>();
  sysutils::TSync scope(*owner, 0, __FILE__, __LINE__);
  owner.reset();  // the scope still holds the mutex and unlocks it at its end
}

TEST(TCommonException, ReportsItselfOnStandardError) {
  testing::internal::CaptureStderr();
  sysutils::TCommonException withCode("Can't open", 2);
  sysutils::TCommonException withoutCode("plain", 0);
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(output, "Common 4 EXCEPTION(2) Can't open No such file or directory\nCommon 4 EXCEPTION(0) plain \n");
  EXPECT_EQ(withCode.code, 2);
  EXPECT_EQ(withoutCode.text, "plain");
}

TEST(TCommonException, DeadlockExceptionIsSilent) {
  testing::internal::CaptureStderr();
  sysutils::TException<sysutils::CDeadlock> deadlock;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(deadlock.code, 0);
  EXPECT_TRUE(deadlock.text.empty());
}

}  // namespace
