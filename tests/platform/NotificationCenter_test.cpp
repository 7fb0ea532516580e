// Notification centre: exact names, registration order, sender filters, removal during a post.
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, ObserversOfTheExactNameAreCalledInRegistrationOrder) {
  NotificationCenter center;
  std::vector<std::string> calls;
  int first = 0, second = 0, everything = 0;
  // Registered in the order second, catch-all, first, so the expected order proves calls follow
  // registration order and not observer identity.
  center.addObserver(&second, "ImageDidLoad", [&](const Notification&) { calls.push_back("second"); });
  // An empty name acts as a catch-all: this observer receives the post under its real name.
  center.addObserver(&everything, "", [&](const Notification& n) { calls.push_back("all:" + n.name); });
  center.addObserver(&first, "ImageDidLoad", [&](const Notification& n) {
    // Reads the "path" entry that the post's userInfo carries.
    calls.push_back("first:" + n.userInfo["path"].stringValue());
  });
  // This name differs only in case and is never called: names are matched exactly.
  center.addObserver(&first, "imageDidLoad", [&](const Notification&) { calls.push_back("wrong case"); });

  platform::PropertyList info = platform::PropertyList::dictionary();
  info.set("path", platform::PropertyList::string("a.jpg"));
  center.post("ImageDidLoad", nullptr, info);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "all:ImageDidLoad", "first:a.jpg"}));
}

TEST(NotificationCenter, ASenderFilterAcceptsOnlyThatSender) {
  NotificationCenter center;
  int observer = 0, sender = 0, otherSender = 0;
  int calls = 0;
  center.addObserver(&observer, "Changed", [&](const Notification& n) {
    EXPECT_EQ(n.object, &sender);
    ++calls;
  }, &sender);
  center.post("Changed", &otherSender);
  // A null sender does not match a filter; only the post from &sender counts.
  center.post("Changed", nullptr);
  center.post("Changed", &sender);
  EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, RemovalByNameOrWhollyStopsCallsEvenDuringAPost) {
  NotificationCenter center;
  std::vector<std::string> calls;
  int a = 0, b = 0;
  center.addObserver(&a, "N", [&](const Notification&) {
    calls.push_back("a");
    // Removing b inside a's call also stops b from being called later in the same post.
    center.removeObserver(&b);  // b registered after a: not called in this very post
  });
  center.addObserver(&b, "N", [&](const Notification&) { calls.push_back("b"); });
  center.addObserver(&b, "M", [&](const Notification&) { calls.push_back("b on M"); });
  center.post("N");
  // removeObserver without a name removed b's registration for M as well.
  center.post("M");
  EXPECT_EQ(calls, std::vector<std::string>{"a"});

  calls.clear();
  center.addObserver(&b, "N", [&](const Notification&) { calls.push_back("b"); });
  center.addObserver(&b, "M", [&](const Notification&) { calls.push_back("b on M"); });
  // Removal with a name drops only that registration: b stays on N, and a is taken off N.
  center.removeObserver(&b, "M");
  center.removeObserver(&a, "N");
  center.post("N");
  center.post("M");
  EXPECT_EQ(calls, std::vector<std::string>{"b"});
}

TEST(NotificationCenter, PostRunsOnThePostingThreadAndAnObserverMayPostAgain) {
  NotificationCenter center;
  int observer = 0;
  std::vector<std::string> calls;
  std::thread::id calledOn;
  center.addObserver(&observer, "Outer", [&](const Notification&) {
    calledOn = std::this_thread::get_id();
    calls.push_back("outer");
    // A post made from inside an observer runs fully before the outer observer returns, which
    // gives the order outer, inner.
    center.post("Inner");
  });
  center.addObserver(&observer, "Inner", [&](const Notification&) { calls.push_back("inner"); });
  std::thread poster([&] { center.post("Outer"); });
  // The id is read before join, because a joined thread reports a default id.
  const std::thread::id posterId = poster.get_id();
  poster.join();
  EXPECT_EQ(calledOn, posterId);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
