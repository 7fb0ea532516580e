// The phone's save-and-share screen handing a written file to other programs: the desktop's chooser
// through a stand-in portal, one hand-over at a time, the file kept however the menu ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Retouch/Sources/Export/MendoraExportScreensMaker.h"
#include "Retouch/Sources/Export/NewExportViewController.h"
#include "platform/DesktopPortal.h"
#include "platform/TestMarkers.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"
#include "tests/Retouch/Sources/Export/ExportScreenDelegateDouble.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Fixture that starts a private session bus in a temporary folder and gathers the test markers the
// screen sends. It sets a 375x667 phone profile at scale 2 and installs the maker's save-and-share
// screen as the window's root. A portal is installed only by tests that call installPortal.
class NewExportViewControllerHandOverTest : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    // Without dbus-daemon there is no bus to start, so the whole fixture is skipped rather than
    // failed.
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: the hand-over tests need a session bus of their own";
    m_bus = std::make_unique<testsupport::PortalTestBus>(m_folder.path());
    ASSERT_TRUE(m_bus->started()) << "dbus-daemon did not start";
    // Markers are appended under m_markerMutex because markers() reads the same vector while
    // runUntilMarkers keeps the loop going.
    platform::setTestMarkerObserver([this](const std::string& marker) {
      std::lock_guard<std::mutex> lock(m_markerMutex);
      m_markers.push_back(marker);
    });
    m_device = std::make_unique<SysInfoTestApi::ScopedProfile>(
        SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2));
    ui::Window& window = openWindow({375, 667});
    auto made = MendoraExportScreensMaker::shared().makeExportViewController("ExportView", "ExportView", m_delegate);
    m_screen = dynamic_cast<NewExportViewController*>(made.get());
    ASSERT_NE(m_screen, nullptr);
    window.setRootViewController(std::move(made));
  }
  void TearDown() override {
    // The observer is cleared first, so no marker reaches a fixture that is being torn down. The
    // portal is uninstalled before it is destroyed, and it goes before the bus it talks to.
    platform::setTestMarkerObserver(nullptr);
    platform::DesktopPortal::install(nullptr);
    m_portal.reset();
    m_bus.reset();
  }

  // The response tells the portal started on the test bus how to answer: "0" takes the menu, "1"
  // dismisses it, and "silent" never answers. The 2.0 is the portal's bound, after which an
  // unanswered menu ends as a failure.
  void installPortal(const std::string& response) {
    ASSERT_TRUE(m_bus->startStandIn(response));
    m_portal = std::make_unique<platform::DesktopPortal>(2.0);
    platform::DesktopPortal::install(m_portal.get());
  }

  // A file the editing screen wrote for the hand-over.
  std::string writtenFile(const std::string& name) {
    // The outbox is created on first use. The file's bytes are compared later with the bytes the
    // portal received through the descriptor.
    fs::create_directories(m_folder.path() / "outbox");
    const std::string path = (m_folder.path() / "outbox" / name).string();
    testsupport::writeFileBytes(path, {'I', 'I', 42, 0, 8, 0, 0, 0});
    return path;
  }

  std::vector<std::string> markers() {
    std::lock_guard<std::mutex> lock(m_markerMutex);
    return m_markers;
  }

  // Runs the main loop until count markers arrived (the portal answers on the main loop).
  std::vector<std::string> runUntilMarkers(size_t count) {
    // The wait is bounded by 20 seconds of real time, so a portal that never answers fails the
    // check instead of hanging the run. Each pass runs pending main-loop work and then sleeps 5
    // ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (markers().size() < count && std::chrono::steady_clock::now() < end) {
      application->runLoop().runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return markers();
  }

  std::string presentedAlertMessage() const {
    // Answers an empty string when nothing is presented or when the presented controller is not an
    // alert.
    const auto* alert = dynamic_cast<const ui::AlertController*>(m_screen->presentedViewController());
    return alert ? alert->message() : "";
  }

  testsupport::TemporaryFolder m_folder;
  std::unique_ptr<testsupport::PortalTestBus> m_bus;
  std::unique_ptr<platform::DesktopPortal> m_portal;
  std::unique_ptr<SysInfoTestApi::ScopedProfile> m_device;
  // Delegate double for a 4000x3000 JPG image.
  exportscreenstest::ExportScreenDelegateDouble m_delegate{4000, 3000, "JPG"};
  NewExportViewController* m_screen = nullptr;
  std::mutex m_markerMutex;
  std::vector<std::string> m_markers;
};

// One way for the menu to end: the portal's response, the marker the screen must send, and whether
// the screen still holds the file's path afterwards.
struct NewExportHandOverEndCase {
  const char* response;
  const char* marker;
  bool pathKept;
};

// Lets gtest print a case by its response instead of by raw bytes.
void PrintTo(const NewExportHandOverEndCase& c, std::ostream* os) { *os << "response " << c.response; }

class NewExportViewControllerHandOverEndTest : public NewExportViewControllerHandOverTest,
                                               public testing::WithParamInterface<NewExportHandOverEndCase> {};

// The file stays whichever way the menu ends: the receiving program opens it after the portal
// answered. A further hand-over then shows the menu again: the first one was let go.
TEST_P(NewExportViewControllerHandOverEndTest, TheChooserGetsTheFileWhichStaysAndTheNextHandOverShowsTheMenuAgain) {
  installPortal(GetParam().response);
  const std::string file = writtenFile("share.tiff");

  m_screen->shareProcessImageToOtherAppsWithFilePath(file);
  EXPECT_EQ(runUntilMarkers(1), std::vector<std::string>{GetParam().marker});
  EXPECT_TRUE(fs::exists(file));
  // A taken menu clears the kept path and a dismissed one keeps it. In both cases the file itself
  // stays on disk.
  EXPECT_EQ(m_screen->filePathToShare(), GetParam().pathKept ? file : "");
  // The bus logs one line per portal request. "'ask': <true>" in that line shows the request asked
  // the portal to show its program chooser.
  const std::vector<std::string> lines = m_bus->logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'ask': <true>"), std::string::npos) << lines[0];
  EXPECT_EQ(m_bus->descriptorBytes(1), testsupport::readFileBytes(file)) << "a TIFF stays a TIFF";

  // A second hand-over after the first one ended must reach the portal again: a second marker
  // arrives and a second request is logged.
  m_screen->shareProcessImageToOtherAppsWithFilePath(file);
  EXPECT_EQ(runUntilMarkers(2).size(), 2u);
  EXPECT_EQ(m_bus->logLines().size(), 2u);
  EXPECT_EQ(presentedAlertMessage(), "") << "taken and cancelled menus are no errors";
}

INSTANTIATE_TEST_SUITE_P(Ends, NewExportViewControllerHandOverEndTest,
                         testing::Values(NewExportHandOverEndCase{"0", "shared 7", false},
                                         NewExportHandOverEndCase{"1", "share refused 7", true}),
                         [](const auto& info) { return std::string(info.param.response[0] == '0' ? "taken" : "dismissed"); });

TEST_F(NewExportViewControllerHandOverTest, ASecondHandOverWhileTheMenuIsUpIsRefused) {
  // The portal never answers, so the first hand-over stays open while the second one is tried.
  installPortal("silent");
  const std::string first = writtenFile("share.jpg");
  const std::string second = writtenFile("insta.igo");
  m_screen->shareProcessImageToOtherAppsWithFilePath(first);
  testing::internal::CaptureStderr();
  // The second hand-over is refused at once with a line on stderr and its own refusal marker. The
  // number in a marker follows the hand-over's kind: 5 for the Instagram hand-over and 7 for
  // open-in in these tests.
  m_screen->shareProcessedImageToInstagrammWithFilePath(second);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("another hand-over is in progress"), std::string::npos);
  EXPECT_EQ(markers(), std::vector<std::string>{"share refused 5"});
  // A refused hand-over leaves its file in place.
  EXPECT_TRUE(fs::exists(second));
  // The portal's bound ends the unanswered menu as a failure.
  EXPECT_EQ(runUntilMarkers(2), (std::vector<std::string>{"share refused 5", "share refused 7"}));
  EXPECT_EQ(presentedAlertMessage(), "Error");
}

// No portal is installed, so the Instagram hand-over has nothing to go through.
TEST_F(NewExportViewControllerHandOverTest, WithoutAPortalOrAnInstagramProgramTheHandOverIsRefusedWithTheErrorAlert) {
  const std::string file = writtenFile("insta.igo");
  EXPECT_FALSE(m_screen->canShowOpenInMenuForInstagram()) << "the tests' desktop has no program for instagram:";
  m_screen->shareProcessedImageToInstagrammWithFilePath(file);
  EXPECT_EQ(markers(), std::vector<std::string>{"share refused 5"});
  EXPECT_EQ(presentedAlertMessage(), "Error");
  EXPECT_TRUE(fs::exists(file));
}

// Open-in without a portal is refused at once, with marker 7 and the error alert, and without
// running the loop.
TEST_F(NewExportViewControllerHandOverTest, WithoutAPortalOpenInIsRefusedWithTheErrorAlert) {
  m_screen->shareProcessImageToOtherAppsWithFilePath(writtenFile("share.png"));
  EXPECT_EQ(markers(), std::vector<std::string>{"share refused 7"});
  EXPECT_EQ(presentedAlertMessage(), "Error");
}

}  // namespace
