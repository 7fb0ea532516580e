// The process-wide GL lock: recursive, and the render loop's try-lock skips while work holds it.
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>
#include <thread>

namespace {

// The answer of a try-lock on this thread while a worker thread holds the lock.
int smartlockWhileAnotherThreadHolds(SynchronizeGlViewObj& lock) {
  std::promise<void> held, release;
  std::thread worker([&] {
    lock.lock();
    held.set_value();
    release.get_future().wait();
    lock.unlock();
  });
  held.get_future().wait();
  const int answer = lock.smartlock();
  release.set_value();
  worker.join();
  return answer;
}

TEST(SynchronizeGlViewObj, IsOneRecursiveSingleton) {
  SynchronizeGlViewObj* lock = SynchronizeGlViewObj::getSynchronizeGlViewObj();
  EXPECT_EQ(lock, SynchronizeGlViewObj::getSynchronizeGlViewObj());
  ASSERT_EQ(lock->lock(), 0);
  EXPECT_EQ(lock->smartlock(), 0);
  EXPECT_EQ(lock->unlock(), 0);
  EXPECT_EQ(lock->unlock(), 0);
}

TEST(SynchronizeGlViewObj, SmartlockFailsAtOnceWhileAnotherThreadWorks) {
  SynchronizeGlViewObj* lock = SynchronizeGlViewObj::getSynchronizeGlViewObj();
  EXPECT_NE(smartlockWhileAnotherThreadHolds(*lock), 0);
  EXPECT_EQ(lock->smartlock(), 0);
  lock->unlock();
}

std::vector<std::string> g_hookCalls;

// The owner hooks run once when a thread first takes the mutex (by lock or a successful
// smartlock) and once when it gives it up entirely, never for nested holds or a failed try.
TEST(SynchronizeGlViewObj, OwnerHooksMarkTheOutermostHoldOnly) {
  SynchronizeGlViewObj* lock = SynchronizeGlViewObj::getSynchronizeGlViewObj();
  g_hookCalls.clear();
  SynchronizeGlViewObj::setOwnerHooks([] { g_hookCalls.push_back("acquired"); },
                                      [] { g_hookCalls.push_back("released"); });
  ASSERT_EQ(lock->lock(), 0);
  ASSERT_EQ(lock->smartlock(), 0);
  lock->unlock();
  EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"acquired"}));
  lock->unlock();
  EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"acquired", "released"}));

  EXPECT_NE(smartlockWhileAnotherThreadHolds(*lock), 0);
  EXPECT_EQ(g_hookCalls.size(), 4u) << "the worker's hold, and nothing for the failed try";
  SynchronizeGlViewObj::setOwnerHooks(nullptr, nullptr);
}

}  // namespace
