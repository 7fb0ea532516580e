// The thread gate holds a thread until the test opens it, and never holds, nor harms, one that comes after its test has ended.
#include "tests/support/ThreadGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ForkedRun.h"

namespace {

using testsupport::ThreadGate;

TEST(ThreadGate, HoldsTheThreadThatEntersUntilItIsOpened) {
  ThreadGate gate;
  std::atomic<bool> through{false};
  std::thread held([pass = gate.passage(), &through] {
    pass();
    through = true;
  });
  ASSERT_TRUE(gate.waitUntilEntered());
  EXPECT_FALSE(through) << "through a closed gate";
  gate.open();
  held.join();
  EXPECT_TRUE(through);
}

// A test that failed before the product's thread reached its gate has ended, and its gate is gone;
// the thread comes later and must neither wait for ever nor read the gate's freed memory. In a
// child of its own, so that a thread that hangs or a sanitizer's report fails this test alone.
TEST(ThreadGate, AThreadArrivingAfterTheGateHasGonePassesStraightThrough) {
  const testsupport::ForkedRunEnd end = testsupport::runForked([] {
    std::optional<ThreadGate> gate(std::in_place);
    const ThreadGate::Passage pass = gate->passage();
    gate.reset();
    // What the gate held is handed out again, as the next tests' allocations would have it, and
    // filled with bytes no live gate holds.
    std::vector<std::vector<char>> reused;
    for (size_t bytes = 16; bytes <= 1024; bytes += 8) reused.emplace_back(bytes, '\xff');
    std::thread late([pass] { pass(); });
    late.join();
    return std::string("passed");
  });
  EXPECT_EQ(end.text, "passed") << end.failure;
}

// The gate going while its thread waits inside lets that thread go on at once.
TEST(ThreadGate, AGateThatGoesLetsTheThreadInsideItGoOn) {
  std::optional<ThreadGate> gate(std::in_place);
  std::thread held([pass = gate->passage()] { pass(); });
  ASSERT_TRUE(gate->waitUntilEntered());
  gate.reset();
  held.join();
}

}  // namespace
