// Counted pointers: one deletion when the last copy goes, across threads too.
#include "algotest/sysutils/ref_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Adds one to a shared counter when destroyed; the destructor is virtual, so deleting through a
// Tracked pointer also runs DerivedTracked's destructor.
struct Tracked {
  explicit Tracked(std::atomic<int>* deletions) : deletions(deletions) {}
  virtual ~Tracked() { deletions->fetch_add(1); }
  std::atomic<int>* deletions;
};

// Counts its own destructions apart from the base count, so a test can tell the whole object was
// destroyed and not only its base part.
struct DerivedTracked : Tracked {
  DerivedTracked(std::atomic<int>* deletions, std::atomic<int>* derivedDeletions)
      : Tracked(deletions), derivedDeletions(derivedDeletions) {}
  ~DerivedTracked() override { derivedDeletions->fetch_add(1); }
  std::atomic<int>* derivedDeletions;
};

TEST(AtomicCounter, DecAndZeroTestIsTrueOnlyWhenReachingZero) {
  // The counter starts at 2: the first decrement leaves 1 and reports false, the second reaches 0
  // and reports true.
  sysutils::AtomicCounter* counter = sysutils::atomicAlloc(2);
  EXPECT_FALSE(sysutils::atomicDecAndZeroTest(counter));
  EXPECT_EQ(sysutils::atomicRead(counter), 1);
  EXPECT_TRUE(sysutils::atomicDecAndZeroTest(counter));
  EXPECT_EQ(sysutils::atomicRead(counter), 0);
  sysutils::atomicFree(counter);
  // Freeing a null counter must be accepted without effect.
  sysutils::atomicFree(nullptr);
}

TEST(RefPtr, NullPointerHasNoCounterAndCopiesDoNothing) {
  // A ref_ptr made from null has no counter, so it and its copies report a use count of 0 and
  // releasing one changes nothing.
  ref_ptr<Tracked> empty(static_cast<Tracked*>(nullptr));
  EXPECT_EQ(empty.useCount(), 0);
  ref_ptr<Tracked> copy = empty;
  EXPECT_EQ(copy.useCount(), 0);
  copy.release();
  EXPECT_FALSE(empty);
}

TEST(RefPtr, DeletesOnceWhenTheLastCopyIsReleased) {
  std::atomic<int> deletions{0};
  {
    ref_ptr<Tracked> first(new Tracked(&deletions));
    ref_ptr<Tracked> second = first;
    ref_ptr<Tracked> third;
    third = second;
    // Copy construction and assignment share one counter: three holders give 3, and after two
    // releases the last holder sees 1 with nothing deleted.
    EXPECT_EQ(first.useCount(), 3);
    first.release();
    second.release();
    EXPECT_EQ(deletions.load(), 0);
    EXPECT_EQ(third.useCount(), 1);
    third = third;  // self-assignment keeps the object
    EXPECT_EQ(deletions.load(), 0);
  }
  EXPECT_EQ(deletions.load(), 1);
}

TEST(RefPtr, AssignmentReleasesTheOldObject) {
  std::atomic<int> deletions{0};
  ref_ptr<Tracked> holder(new Tracked(&deletions));
  // Assigning a new object drops the reference to the old one, which is deleted at once because no
  // other copy holds it.
  holder = ref_ptr<Tracked>(new Tracked(&deletions));
  EXPECT_EQ(deletions.load(), 1);
  holder.release();
  EXPECT_EQ(deletions.load(), 2);
}

TEST(RefPtr, DerivedObjectIsDeletedThroughItsBase) {
  std::atomic<int> deletions{0}, derivedDeletions{0};
  {
    ref_ptr<DerivedTracked> derived(new DerivedTracked(&deletions, &derivedDeletions));
    // The base-typed copy shares the derived pointer's counter, hence 2; the last release runs
    // both destructors, each exactly once.
    ref_ptr<Tracked> base = derived;
    EXPECT_EQ(base.useCount(), 2);
  }
  EXPECT_EQ(deletions.load(), 1);
  EXPECT_EQ(derivedDeletions.load(), 1);
}

TEST(RefPtr, CopiesReleasedOnManyThreadsDeleteExactlyOnce) {
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> deletions{0};
    std::vector<std::thread> threads;
    {
      ref_ptr<Tracked> shared(new Tracked(&deletions));
      for (int t = 0; t < 8; ++t) {
        // Each thread gets its own copy captured by value, and the original leaves scope before
        // the joins, so the final release and the deletion may happen on any worker; 50 rounds of
        // 8 threads with 100 extra copy-and-release pairs each put the counter under contention.
        threads.emplace_back([copy = shared]() mutable {
          for (int i = 0; i < 100; ++i) {
            ref_ptr<Tracked> local = copy;
            local.release();
          }
          copy.release();
        });
      }
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(deletions.load(), 1);
  }
}

TEST(ArrRefPtr, ReleasesTheArrayWithTheLastCopy) {
  // After the original releases, the copy alone keeps the array alive and readable.
  arr_ref_ptr<int> values(new int[4]{1, 2, 3, 4});
  arr_ref_ptr<int> copy = values;
  values.release();
  EXPECT_EQ(copy[3], 4);
  EXPECT_EQ(copy.useCount(), 1);
}

}  // namespace
