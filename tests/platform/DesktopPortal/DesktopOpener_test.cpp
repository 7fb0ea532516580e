// Links and folders handed to the desktop: the portal first, the stand-in xdg-open (first on every
// test's PATH) where no portal answers, and the failure reported when that fails too.
#include "platform/DesktopOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"
#include "tests/support/XdgOpenStandIn.h"

namespace {

using platform::DesktopPortal;

class DesktopOpenerTest : public testing::Test {
 protected:
  // Completions are delivered on the main run loop, so the fixture's loop is registered before
  // each test and unregistered afterwards, after any installed portal is cleared.
  void SetUp() override { platform::RunLoop::setMain(&m_loop); }
  void TearDown() override {
    DesktopPortal::install(nullptr);
    platform::RunLoop::setMain(nullptr);
  }

  // Starts the hand-over and runs the main run loop until its completion has run there.
  bool opened(const std::function<void(platform::DesktopOpenCompletion)>& start) {
    // The watchdog bounds the wait. The completion records its answer and stops the loop, and a
    // loop that stops without an answer reads as not opened.
    const mendora_test::Watchdog watchdog("a hand-over to the desktop", std::chrono::seconds(30));
    std::optional<bool> answer;
    start([this, &answer](bool done) {
      EXPECT_TRUE(platform::RunLoop::isMainThread());
      answer = done;
      m_loop.stop();
    });
    m_loop.run();
    return answer.value_or(false);
  }
  // The stand-in's arguments, one a line, from every run so far.
  std::vector<std::string> xdgOpenArguments() const {
    // A record that does not exist yet reads as no lines.
    std::vector<std::string> lines;
    std::ifstream record(m_record);
    for (std::string line; std::getline(record, line);) lines.push_back(line);
    return lines;
  }

  testsupport::TemporaryFolder m_folder;
  // Member order sets construction order: this follows m_folder and precedes m_recording, which
  // points the xdg-open script's log variable at this file.
  const std::string m_record = m_folder.file("xdg-open.log");
  testsupport::ScopedEnvironment m_recording{testsupport::KXdgOpenStandInLog, m_record.c_str()};
  platform::SystemClock m_clock;
  platform::RunLoop m_loop{m_clock};
};

// With no portal installed the link goes to xdg-open. Its &, %20, space and $(true) must arrive as
// one unchanged argument, and a file's path must yield its folder, the path without its last
// component.
TEST_F(DesktopOpenerTest, WithoutAPortalXdgOpenGetsTheLinkOrTheFolderAsOneArgument) {
  const std::string link = "https://www.mendora.example/a?b=c&d=%20 $(true)";
  EXPECT_TRUE(opened([&](auto done) { platform::openLinkOnDesktop(link, {}, std::move(done)); }));
  EXPECT_TRUE(opened([&](auto done) {
    platform::showFolderOnDesktop("/home/someone/Pictures/Mendora/Shared/Facebook/Mendora-1.jpg", {}, std::move(done));
  }));
  EXPECT_EQ(xdgOpenArguments(), (std::vector<std::string>{link, "/home/someone/Pictures/Mendora/Shared/Facebook"}));
}

TEST_F(DesktopOpenerTest, AFailingOrMissingXdgOpenIsReportedAsNotOpened) {
  {
    // The status variable makes the script exit with 3, so both hand-overs report false, though
    // each still ran.
    const testsupport::ScopedEnvironment failing(testsupport::KXdgOpenStandInStatus, "3");
    EXPECT_FALSE(opened([](auto done) { platform::openLinkOnDesktop("https://www.mendora.example/", {}, std::move(done)); }));
    EXPECT_FALSE(opened([](auto done) { platform::showFolderOnDesktop("/tmp/photo.jpg", {}, std::move(done)); }));
  }
  EXPECT_EQ(xdgOpenArguments().size(), 2u) << "it was asked both times";
  const std::string empty = m_folder.file("no-programs");
  std::filesystem::create_directories(empty);
  // With PATH pointing at an empty folder, xdg-open cannot be started at all, and that too reports
  // false.
  const testsupport::ScopedEnvironment nothingOnPath("PATH", empty.c_str());
  EXPECT_FALSE(opened([](auto done) { platform::openLinkOnDesktop("https://www.mendora.example/", {}, std::move(done)); }));
}

// The portal's own answers: done or cancelled by the person end the hand-over; a failure, or a bus
// without a portal, leaves it to xdg-open.
struct DesktopOpenerPortalCase {
  const char* name;
  std::optional<std::string> standInResponse;  // none: no portal on the bus
  bool xdgOpenAsked;
};

class DesktopOpenerPortalTest : public DesktopOpenerTest, public testing::WithParamInterface<DesktopOpenerPortalCase> {};

// Responses 0 and 1 end the hand-over at the portal; 2 and a bus without a portal fall through to
// xdg-open, which succeeds, so every case reports opened.
TEST_P(DesktopOpenerPortalTest, OnlyAPortalThatFailsLeavesTheLinkToXdgOpen) {
  if (!testsupport::PortalTestBus::daemonInstalled()) GTEST_SKIP() << "dbus-daemon is not installed";
  testsupport::PortalTestBus bus(m_folder.path());
  ASSERT_TRUE(bus.started());
  if (GetParam().standInResponse) {
    ASSERT_TRUE(bus.startStandIn(*GetParam().standInResponse));
  }
  DesktopPortal portal;
  DesktopPortal::install(&portal);
  EXPECT_TRUE(opened([](auto done) { platform::openLinkOnDesktop("https://www.mendora.example/", {}, std::move(done)); }));
  EXPECT_EQ(xdgOpenArguments().empty(), !GetParam().xdgOpenAsked);
  if (GetParam().standInResponse) {
    EXPECT_EQ(bus.logLines().size(), 1u) << "the portal was asked first";
  }
}

// Case names come from the name field.
INSTANTIATE_TEST_SUITE_P(Answers, DesktopOpenerPortalTest,
                         testing::Values(DesktopOpenerPortalCase{"Done", "0", false},
                                         DesktopOpenerPortalCase{"Cancelled", "1", false},
                                         DesktopOpenerPortalCase{"Failed", "2", true},
                                         DesktopOpenerPortalCase{"NoPortalOnTheBus", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
