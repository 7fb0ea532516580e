// The shared worker threads: every job once, reused threads, runner limits, failures and failed starts.
#include "algotest/sysutils/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using sysutils::WorkerPool;

// Collects the distinct threads that ran jobs. The mutex guards the set because jobs run at the
// same time.
std::set<std::thread::id> threadsOfRun(WorkerPool& pool, int runners, int count) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  pool.run(runners, count, [&](int) {
    const std::lock_guard<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  return threads;
}

// Fifty runs of 37 jobs each run every job exactly once.
TEST(WorkerPool, RunsEveryJobOnceWithTheSameThreadsRunAfterRun) {
  WorkerPool pool(3);
  ASSERT_EQ(pool.workerCount(), 3);
  std::set<std::thread::id> seen;
  for (int run = 0; run < 50; ++run) {
    std::vector<std::atomic<int>> done(37);
    pool.run(4, 37, [&](int job) { ++done[static_cast<size_t>(job)]; });
    for (const std::atomic<int>& count : done) ASSERT_EQ(count.load(), 1) << "run " << run;
    const std::set<std::thread::id> threads = threadsOfRun(pool, 4, 64);
    seen.insert(threads.begin(), threads.end());
  }
  // At most 4 threads appear across all runs: the 3 workers plus the calling thread.
  EXPECT_LE(seen.size(), 4u) << "no thread is started after the pool's own";
}

TEST(WorkerPool, NeverUsesMoreRunnersThanAskedFor) {
  WorkerPool pool(3);
  for (int runners : {1, 2}) {
    for (int run = 0; run < 20; ++run) EXPECT_LE(threadsOfRun(pool, runners, 64).size(), static_cast<size_t>(runners));
  }
  // With one runner the caller does every job itself.
  EXPECT_EQ(threadsOfRun(pool, 1, 8), std::set<std::thread::id>{std::this_thread::get_id()});
}

// Runs from several threads at once, and a run started inside a job, all finish: the caller of a
// run takes its jobs too, so none waits for a worker that is busy elsewhere.
TEST(WorkerPool, ConcurrentAndNestedRunsAllFinish) {
  // Three callers each ask for 3 runners from a pool of only 2 workers. Every job also starts a
  // nested run, so the total is 3 * 20 * 4 * 5 = 1200.
  WorkerPool pool(2);
  std::atomic<int> inner{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 3; ++c) {
    callers.emplace_back([&] {
      for (int run = 0; run < 20; ++run) {
        pool.run(3, 4, [&](int) { pool.run(3, 5, [&](int) { ++inner; }); });
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(inner, 3 * 20 * 4 * 5);
}

// Jobs 7 and 31 both throw. The exception that comes out is job 7's, whichever failed first, and
// it comes only after all 40 jobs ran.
TEST(WorkerPool, TheLowestFailingJobIsThrownAfterEveryJobEnded) {
  WorkerPool pool(3);
  std::atomic<int> ended{0};
  try {
    pool.run(4, 40, [&](int job) {
      ++ended;
      if (job == 31 || job == 7) throw std::runtime_error("job " + std::to_string(job));
    });
    FAIL() << "the failures were swallowed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "job 7");
  }
  EXPECT_EQ(ended, 40);
}

// The start function succeeds once, then throws EAGAIN. The pool makes no third attempt, keeps the
// one worker it has, and logs which start failed.
TEST(WorkerPool, AFailedStartIsLoggedOnceAndThePoolRunsOnTheThreadsItHas) {
  int starts = 0;
  testing::internal::CaptureStderr();
  WorkerPool pool(3, [&starts](std::function<void()> body) {
    if (++starts > 1) throw std::system_error(EAGAIN, std::generic_category(), "thread start");
    return std::thread(std::move(body));
  });
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(starts, 2) << "no start is tried after the first failure";
  EXPECT_EQ(pool.workerCount(), 1);
  EXPECT_NE(log.find("Worker thread 2 of 3 could not start"), std::string::npos) << log;
  EXPECT_NE(log.find("the pool runs with 1"), std::string::npos) << log;

  std::atomic<int> done{0};
  pool.run(4, 25, [&](int) { ++done; });
  EXPECT_EQ(done, 25);
  // Jobs now run on at most two threads: the one worker and the caller.
  EXPECT_LE(threadsOfRun(pool, 4, 64).size(), 2u);
  // takeStartFailure hands out the stored start exception, then nullptr on every later call.
  EXPECT_THROW(std::rethrow_exception(pool.takeStartFailure()), std::system_error);
  EXPECT_EQ(pool.takeStartFailure(), nullptr) << "handed out once";
}

}  // namespace
