// The process-wide GL lock: recursive, and the render loop's try-lock skips while work holds it.
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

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
  std::promise<void> held, release;
  std::thread worker([&] {
    lock->lock();
    held.set_value();
    release.get_future().wait();
    lock->unlock();
  });
  held.get_future().wait();
  EXPECT_NE(lock->smartlock(), 0);
  release.set_value();
  worker.join();
  EXPECT_EQ(lock->smartlock(), 0);
  lock->unlock();
}

}  // namespace
