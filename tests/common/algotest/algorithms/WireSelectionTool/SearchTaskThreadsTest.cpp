// The beam search's worker threads: every task has ended before a failure reaches the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "SearchTaskThreadsTestApi.h"
#include "algotest/algorithms/WireSelectionTool/SearchTaskThreads.h"

namespace FindWires {
namespace {

using namespace std::chrono_literals;

TEST(SearchTaskThreads, RunsEveryTaskOnceWhateverTheThreadCount) {
  for (int threads : {0, 1, 2, 3, 8}) {
    std::atomic<int> runs[2] = {0, 0};
    SearchTaskThreads::run(threads, 2, [&runs](int task) { ++runs[task]; });
    EXPECT_EQ(runs[0], 1) << threads << " threads";
    EXPECT_EQ(runs[1], 1) << threads << " threads";
  }
}

// Task 0 fails at once while task 1 is still busy: the failure reaches the caller only after
// task 1 has finished, so nothing the tasks share is released under a running worker.
TEST(SearchTaskThreads, FailureOnAWorkerIsThrownAfterTheOthersFinish) {
  std::atomic<bool> slowTaskDone{false};
  const auto tasks = [&slowTaskDone](int task) {
    if (task == 0) throw std::runtime_error("task 0 failed");
    std::this_thread::sleep_for(50ms);
    slowTaskDone = true;
  };
  try {
    SearchTaskThreads::run(2, 2, tasks);
    FAIL() << "the worker's failure was swallowed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "task 0 failed");
  }
  EXPECT_TRUE(slowTaskDone);
}

// The pool could start only one of its two workers: the tasks still run on the threads it has,
// and the start failure reaches the caller once, after they ended; the next run goes through.
TEST(SearchTaskThreads, PoolThatCouldNotStartAThreadFailsItsFirstRunAfterTheTasks) {
  std::atomic<int> tasksDone{0};
  const auto tasks = [&tasksDone](int) { ++tasksDone; };
  const SearchTaskThreadsTestApi::ThreadStartsFailAfter failing(1);
  EXPECT_THROW(SearchTaskThreads::run(2, 2, tasks), std::system_error);
  EXPECT_EQ(tasksDone, 2);
  EXPECT_NO_THROW(SearchTaskThreads::run(2, 2, tasks));
  EXPECT_EQ(tasksDone, 4);
}

}  // namespace
}  // namespace FindWires
