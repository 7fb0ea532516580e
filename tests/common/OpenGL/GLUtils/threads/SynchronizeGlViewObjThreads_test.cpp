// The GL lock singleton asked for first by several threads at once; run under the thread sanitizer.
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Nothing in this executable asks for the lock before this test, so the threads race to create it.
TEST(SynchronizeGlViewObjThreads, FirstCallsFromManyThreadsMakeOneLock) {
  constexpr int KThreads = 8;
  std::atomic<int> waiting{KThreads};
  std::vector<SynchronizeGlViewObj*> seen(KThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < KThreads; ++i) {
    threads.emplace_back([&, i] {
      // Spin until every thread is ready, so the first calls overlap.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      SynchronizeGlViewObj* lock = SynchronizeGlViewObj::getSynchronizeGlViewObj();
      lock->lock();
      lock->unlock();
      seen[i] = lock;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < KThreads; ++i) EXPECT_EQ(seen[i], seen[0]) << "thread " << i;
  EXPECT_EQ(seen[0], SynchronizeGlViewObj::getSynchronizeGlViewObj());
}

}  // namespace
