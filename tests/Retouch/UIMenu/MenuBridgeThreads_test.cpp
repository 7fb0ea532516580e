// Menu bridges made and destroyed on a job thread, as a session restore does with the active
// tool: their screen work reaches the main thread in order, and the job does not wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MenuBridgeRecording.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace menu_bridge_test {
namespace {

class MenuBridgeThreads : public testing::Test {
 protected:
  MenuBridgeThreads() { MenuBridgeTestMenu::nextLog() = &log; }
  ~MenuBridgeThreads() override { MenuBridgeTestMenu::nextLog() = nullptr; }

  // Runs job on a thread of its own and answers whether it finished while the main thread ran
  // nothing; the main run loop is run afterwards either way, so a job waiting for it ends.
  bool finishesWithoutTheMainThread(const std::function<void()>& job) {
    std::packaged_task<void()> task(job);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool finished = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) runLoop.loop.runPending();
    thread.join();
    return finished;
  }

  testsupport::VirtualMainRunLoop runLoop;
  MenuBridgeLog log;
  MenuBridgeRootMenu root{log};
};

TEST_F(MenuBridgeThreads, ABridgeMadeAndDestroyedByAJobRegistersThenUnregistersOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  ASSERT_TRUE(finishesWithoutTheMainThread([] {
    auto bridge = std::make_unique<MenuBridgeTestBridge>(MenuRegistration{3, 2, "Remove", 3, true}, "removal");
    bridge->createMenu();
  }));
  EXPECT_EQ(log.texts(), MenuBridgeLines{"menu made"}) << "nothing reaches the screen before the main thread runs";

  runLoop.loop.runPending();
  EXPECT_EQ(log.texts(), (MenuBridgeLines{"menu made", "menu built with removal", "register menu 3 2 'Remove'",
                                          "values saved", "register null 3 0 ''", "menu released"}));
  const std::vector<MenuBridgeLog::Entry> entries = log.entries();
  for (size_t i = 1; i < entries.size(); ++i)
    EXPECT_EQ(entries[i].thread, mainThread) << entries[i].text << " runs on the main thread";
  EXPECT_EQ(root.registered, nullptr);
}

TEST_F(MenuBridgeThreads, WhatAJobLeftToDoRunsBeforeTheMainThreadsOwnRegistration) {
  ASSERT_TRUE(finishesWithoutTheMainThread([] {
    MenuBridgeTestBridge restored({3, 2, "Remove", 3, true}, "restored");
    restored.createMenu();
  }));
  MenuBridgeTestBridge chosen({4, 2, "Clone Stamp", 1, true}, "chosen");
  chosen.createMenu();
  EXPECT_EQ(log.texts(),
            (MenuBridgeLines{"menu made", "menu made", "menu built with restored", "register menu 3 2 'Remove'",
                             "values saved", "register null 3 0 ''", "menu released", "menu built with chosen",
                             "register menu 4 2 'Clone Stamp'"}));
  ASSERT_NE(root.registered, nullptr) << "the restored menu's removal does not drop the chosen one";
  EXPECT_EQ(root.registered->getBridgeMenu(), &chosen);
}

}  // namespace
}  // namespace menu_bridge_test
