// Time-critical scopes seen from a polling thread.
#include "algotest/algotest/TimeCriticalStarter.h"

#include <gtest/gtest.h>

#include <latch>
#include <optional>
#include <thread>

namespace algotest {
namespace {

TEST(TimeCriticalStarterTest, ActiveWhileAnyScopeOnAnyThreadIsAlive) {
  EXPECT_FALSE(TimeCriticalStarter::isTimeCriticalInAction());
  {
    TimeCriticalStarter scope;
    EXPECT_TRUE(TimeCriticalStarter::isTimeCriticalInAction());
  }
  EXPECT_FALSE(TimeCriticalStarter::isTimeCriticalInAction());

  // Overlapping scopes on two threads: the flag holds until the last one ends.
  std::optional<TimeCriticalStarter> mainScope(std::in_place);
  std::latch opened(1), mainClosed(1), polled(1);
  std::thread worker([&] {
    TimeCriticalStarter workerScope;
    opened.count_down();
    mainClosed.wait();
    polled.wait();
  });
  opened.wait();
  mainScope.reset();
  mainClosed.count_down();
  EXPECT_TRUE(TimeCriticalStarter::isTimeCriticalInAction());
  polled.count_down();
  worker.join();
  EXPECT_FALSE(TimeCriticalStarter::isTimeCriticalInAction());
}

}  // namespace
}  // namespace algotest
