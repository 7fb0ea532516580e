// The editing screen's hand-overs of a written file: "Open in..." through a stand-in portal's chooser,
// Instagram through a stand-in program for its links, the files kept in the outbox, the refusals,
// the phone's save-and-share screen taking the file, and the uncalled JPEG hand-over.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Retouch/Sources/EditingScreen/ShareOutbox.h"
#include "Retouch/Sources/Export/MendoraExportScreensMaker.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/AppFolders.h"
#include "platform/DesktopPortal.h"
#include "platform/TestMarkers.h"
#include "tests/Retouch/Sources/EditingScreen/EditingScreenTest.h"
#include "tests/Retouch/Sources/EditingScreen/HandOvers/RetouchViewControllerHandOversTestApi.h"
#include "tests/Retouch/Sources/Export/ExportScreenDelegateDouble.h"
#include "tests/support/LinkHandlerStandIn.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/TemporaryFolder.h"

namespace editing_screen_test {
namespace {

namespace fs = std::filesystem;

// These bytes are compared verbatim with what reaches the portal's descriptor, the outbox and the
// link handler's file.
const std::vector<uint8_t> KHandOversPhotoBytes{'I', 'I', 42, 0, 8, 0, 0, 0, 'p', 'h', 'o', 't', 'o'};

class RetouchViewControllerHandOversTest : public EditingScreenTest {
 protected:
  static void SetUpTestSuite() {
    static testsupport::TemporaryFolder handlerFolder;
    s_handlerRecord = handlerFolder.path() / "instagram-handler.log";
    testsupport::installLinkHandlerStandIn("instagram", s_handlerRecord);
  }

  void SetUp() override {
    // The skip comes before the base SetUp, so no screen exists and m_bus stays null; TearDown
    // depends on that.
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: the hand-over tests need a session bus of their own";
    EditingScreenTest::SetUp();
    // The bus lives in this test's own temporary folder.
    m_bus = std::make_unique<testsupport::PortalTestBus>(m_folder.path());
    ASSERT_TRUE(m_bus->started()) << "dbus-daemon did not start";
    // Markers are appended under m_markerMutex, the same lock markers() takes to copy them.
    platform::setTestMarkerObserver([this](const std::string& marker) {
      std::lock_guard<std::mutex> lock(m_markerMutex);
      m_markers.push_back(marker);
    });
    startScreen();
    // api binds to *screen, so it can only be made after startScreen has set screen.
    api.emplace(*screen);
  }
  void TearDown() override {
    // A null bus means SetUp skipped, and there is nothing to tear down.
    if (!m_bus) return;
    // The screen closes first, while the portal and bus still exist. The portal is uninstalled
    // before it is destroyed, and it is destroyed before the bus.
    EditingScreenTest::TearDown();
    platform::setTestMarkerObserver(nullptr);
    platform::DesktopPortal::install(nullptr);
    m_portal.reset();
    m_bus.reset();
    std::error_code ignored;
    // The outbox is emptied so the next test's outboxFiles() starts from nothing. The error_code
    // keeps a missing folder from throwing.
    fs::remove_all(share_outbox::outboxFolder(), ignored);
  }

  void installPortal(const std::string& response) {
    ASSERT_TRUE(m_bus->startStandIn(response));
    m_portal = std::make_unique<platform::DesktopPortal>(2.0);
    // Installed process-wide, which is how the screen's hand-over finds it; tests that skip this
    // have no portal at all.
    platform::DesktopPortal::install(m_portal.get());
  }

  // What the preparation job leaves for "Open in..." with TIFF chosen.
  void prepareTiff() {
    // A TIFF provider as the last export provider is what makes the written file share.tiff.
    api->setLastExportImageProvider(std::make_shared<TIFFImageProvider>());
    screen->setExportImageData(KHandOversPhotoBytes);
  }

  std::vector<std::string> markers() {
    std::lock_guard<std::mutex> lock(m_markerMutex);
    return m_markers;
  }
  std::vector<std::string> pumpUntilMarkers(size_t count) {
    // Pumps the main loop until the count is reached. On failure the check does not stop the test,
    // which gets whatever markers have arrived.
    EXPECT_TRUE(pumpUntil([&] { return markers().size() >= count; })) << "no end marker";
    return markers();
  }

  // Every file of the outbox, folders included.
  static std::vector<fs::path> outboxFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code overloads end the walk quietly, so a missing outbox gives an empty list.
    for (fs::recursive_directory_iterator entry(share_outbox::outboxFolder(), error), end; !error && entry != end;
         entry.increment(error))
      if (entry->is_regular_file()) files.push_back(entry->path());
    return files;
  }

  // Static inline so that the static SetUpTestSuite can fill it for every test in the suite.
  static inline fs::path s_handlerRecord;
  std::optional<RetouchViewControllerHandOversTestApi> api;
  testsupport::TemporaryFolder m_folder;
  std::unique_ptr<testsupport::PortalTestBus> m_bus;
  std::unique_ptr<platform::DesktopPortal> m_portal;
  std::mutex m_markerMutex;
  std::vector<std::string> m_markers;
};

struct HandOversOpenInEndCase {
  const char* response;
  const char* marker;
  // Whether getFilePathToShare still names the file after the chooser ends.
  bool pathKept;
};

// Lets gtest name the case by its response when it prints the parameter.
void PrintTo(const HandOversOpenInEndCase& c, std::ostream* os) { *os << "response " << c.response; }

class RetouchViewControllerHandOversOpenInTest : public RetouchViewControllerHandOversTest,
                                                 public testing::WithParamInterface<HandOversOpenInEndCase> {};

// The file stays in a folder of its own in the outbox however the chooser ends: the program that
// took it opens it after the portal answered. The controller is let go either way.
TEST_P(RetouchViewControllerHandOversOpenInTest, TheExportDataGoesToTheChooserAsShareWithTheEncodersExtension) {
  installPortal(GetParam().response);
  prepareTiff();

  // No path is given, so the export data left by prepareTiff is what gets handed over.
  api->shareProcessImageToOtherAppsWithFileName(std::nullopt);
  EXPECT_TRUE(api->handOverInProgress());
  // The data is taken at once, before any pumping.
  EXPECT_FALSE(screen->hasExportImageData()) << "the hand-over took the data";
  // The end marker comes only while the main loop is pumped, after the portal has answered.
  EXPECT_EQ(pumpUntilMarkers(1), std::vector<std::string>{GetParam().marker});

  const std::vector<fs::path> files = outboxFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "share.tiff");
  // The file sits one folder below the outbox, and that folder's name starts with "share-".
  EXPECT_EQ(files[0].parent_path().parent_path(), fs::path(share_outbox::outboxFolder()));
  EXPECT_EQ(files[0].parent_path().filename().string().rfind("share-", 0), 0u) << files[0];
  const std::vector<std::string> lines = m_bus->logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("OpenFile ", 0), 0u) << lines[0];
  // The chooser is asked to let the user pick the program.
  EXPECT_NE(lines[0].find("'ask': <true>"), std::string::npos) << lines[0];
  // The portal receives the encoded bytes themselves through descriptor 1.
  EXPECT_EQ(m_bus->descriptorBytes(1), std::vector<unsigned char>(KHandOversPhotoBytes.begin(), KHandOversPhotoBytes.end()));
  EXPECT_FALSE(api->handOverInProgress());
  // Only the dismissed case ("1") keeps the path; on "0" it is empty.
  EXPECT_EQ(screen->getFilePathToShare(), GetParam().pathKept ? files[0].string() : "");
  EXPECT_EQ(presentedAlert(), "");
}

INSTANTIATE_TEST_SUITE_P(Ends, RetouchViewControllerHandOversOpenInTest,
                         testing::Values(HandOversOpenInEndCase{"0", "shared 7", false},
                                         HandOversOpenInEndCase{"1", "share refused 7", true}),
                         [](const auto& info) { return std::string(info.param.response[0] == '0' ? "taken" : "dismissed"); });

TEST_F(RetouchViewControllerHandOversTest, ASecondHandOverWhileTheMenuIsUpIsRefusedAndLeavesItsData) {
  installPortal("silent");
  prepareTiff();
  api->shareProcessImageToOtherAppsWithFileName(std::nullopt);
  ASSERT_TRUE(api->handOverInProgress());

  // Fresh data is set so the refusals cannot be put down to having nothing to share.
  screen->setExportImageData(KHandOversPhotoBytes);
  testing::internal::CaptureStderr();
  api->shareProcessImageToOtherAppsWithFileName(std::nullopt);
  api->shareProcessedImageToInstagramm();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Cannot share image to anoter app. Share process already runned."), std::string::npos) << log;
  EXPECT_NE(log.find("Cannot share image to instagram app. Share process already runned."), std::string::npos) << log;
  // Both refusals post their markers before returning: 7 for the open-in call, then 5 for the
  // Instagram call.
  EXPECT_EQ(markers(), (std::vector<std::string>{"share refused 7", "share refused 5"}));
  EXPECT_TRUE(screen->hasExportImageData());
  // Only the first hand-over wrote a file.
  EXPECT_EQ(outboxFiles().size(), 1u);
  // The portal hears of the first menu on its own time; only of that one.
  EXPECT_TRUE(pumpUntil([this] { return !m_bus->logLines().empty(); }));
  EXPECT_EQ(m_bus->logLines().size(), 1u);
}

// The refusals: nothing waits (a memory warning dropped the prepared photo), or the named file is
// gone. Nothing is written or asked of the desktop.
struct HandOversRefusalCase {
  const char* name;
  bool instagram;
  std::optional<std::string> path;
  const char* logLine;
  const char* marker;
};

void PrintTo(const HandOversRefusalCase& c, std::ostream* os) { *os << c.name; }

class RetouchViewControllerHandOversRefusalTest : public RetouchViewControllerHandOversTest,
                                                  public testing::WithParamInterface<HandOversRefusalCase> {};

TEST_P(RetouchViewControllerHandOversRefusalTest, IsLoggedAndHandsNothingOver) {
  installPortal("0");
  prepareTiff();
  // The memory warning drops the prepared export data, leaving nothing to share.
  screen->didReceiveMemoryWarning();
  UndoDataManager::setCacheEnabled(true);

  testing::internal::CaptureStderr();
  if (GetParam().instagram) {
    api->shareProcessedImageToInstagramm();
  } else {
    api->shareProcessImageToOtherAppsWithFileName(GetParam().path);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  // Each case needs its own line to appear in the captured stderr.
  EXPECT_NE(log.find(GetParam().logLine), std::string::npos) << log;
  EXPECT_EQ(markers(), std::vector<std::string>{GetParam().marker});
  EXPECT_FALSE(api->handOverInProgress());
  // A refusal writes nothing to the outbox and sends nothing over the bus.
  EXPECT_TRUE(outboxFiles().empty());
  EXPECT_TRUE(m_bus->logLines().empty());
  EXPECT_EQ(presentedAlert(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetouchViewControllerHandOversRefusalTest,
    testing::Values(
        HandOversRefusalCase{"OpenInWithNothingToShare", false, std::nullopt,
                             "Cannot share image to anoter app. Nothing to share.", "share refused 7"},
        HandOversRefusalCase{"InstagramWithNothingToShare", true, std::nullopt,
                             "Cannot share image to instagram app. Nothing to share.", "share refused 5"},
        HandOversRefusalCase{"OpenInWithAFileThatIsGone", false, std::string("/nonexistent/share.jpg"),
                             "Cannot share image to anoter app. File for sharing does not exist", "share refused 7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RetouchViewControllerHandOversTest, WithoutAPortalOpenInIsRefusedWithTheErrorAlert) {
  // No portal is installed in this test, so the refusal comes with the "Error" alert and no path
  // is kept.
  prepareTiff();
  api->shareProcessImageToOtherAppsWithFileName(std::nullopt);
  EXPECT_EQ(markers(), std::vector<std::string>{"share refused 7"});
  EXPECT_EQ(presentedAlert(), "Error");
  EXPECT_FALSE(api->handOverInProgress());
  EXPECT_EQ(screen->getFilePathToShare(), "");
}

TEST_F(RetouchViewControllerHandOversTest, InstagramsProgramIsStartedWithInstaIgoWhichStays) {
  EXPECT_TRUE(screen->canShowOpenInMenuForInstagram());
  // The Instagram export path is MendoraImg.jpg in the documents folder.
  EXPECT_EQ(screen->getExportImageFilePath(), platform::documentsFolder() + "/MendoraImg.jpg");
  screen->setExportImageData(KHandOversPhotoBytes);

  api->shareProcessedImageToInstagramm();
  EXPECT_EQ(pumpUntilMarkers(1), std::vector<std::string>{"shared 5"});

  const std::vector<fs::path> files = outboxFiles();
  ASSERT_EQ(files.size(), 1u);
  // The copy in the outbox is named insta.igo and holds the exact export bytes.
  EXPECT_EQ(files[0].filename(), "insta.igo");
  EXPECT_EQ(testsupport::readFileBytes(files[0]), std::vector<unsigned char>(KHandOversPhotoBytes.begin(), KHandOversPhotoBytes.end()));
  const std::vector<std::string> started = testsupport::linkHandlerStandInRecord(s_handlerRecord, 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(started[0] == files[0].string() || started[0] == "file://" + files[0].string()) << started[0];
  EXPECT_FALSE(api->handOverInProgress());
  EXPECT_TRUE(m_bus->logLines().empty()) << "Instagram's program is started without the chooser";
}

// On the phone the save-and-share screen stays over the editing screen and presents the menu from
// its own view; the editing screen keeps nothing of the hand-over.
TEST_F(RetouchViewControllerHandOversTest, ThePhonesSaveAndShareScreenTakesTheFileWhenItIsTheScreenShown) {
  installPortal("0");
  // Pushing first moves the editing screen into the navigation controller, so an export screen can
  // be pushed above it.
  host.pushWorkViewController();
  exportscreenstest::ExportScreenDelegateDouble exportDelegate(320, 240, "JPG");
  host.navigation.pushViewController(
      MendoraExportScreensMaker::shared().makeExportViewController("ExportView", "ExportView", exportDelegate), false);
  prepareTiff();

  // With the export screen on top, that screen presents the menu, so the editing screen shows no
  // hand-over and keeps no path.
  api->shareProcessImageToOtherAppsWithFileName(std::nullopt);
  EXPECT_FALSE(api->handOverInProgress());
  EXPECT_EQ(screen->getFilePathToShare(), "");
  EXPECT_EQ(pumpUntilMarkers(1), std::vector<std::string>{"shared 7"});
  EXPECT_EQ(m_bus->logLines().size(), 1u);
  EXPECT_EQ(outboxFiles().size(), 1u);
  // The export screen is popped here, leaving the stack as the editing screen alone before
  // TearDown.
  host.navigation.popViewController(false);
}

// The uncalled entry point: the photo as a JPEG of its own size into the outbox, then "Open in...".
TEST_F(RetouchViewControllerHandOversTest, SendToOtherAppHandsTheWholePhotoAsAJpeg) {
  installPortal("0");
  const std::string photo = temporaryFile("hand-over.jpg");
  writeJpeg(photo, 300, 200);
  // The image is opened for real, then the test waits for the provider and for all jobs before
  // handing over.
  ASSERT_TRUE(screen->openImageFromURL(photo));
  ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
  ASSERT_TRUE(pumpUntilIdle());

  // sendToOtherApp encodes the whole photo as a JPEG into the outbox, then goes through the same
  // "Open in..." path with marker "shared 7".
  screen->sendToOtherApp();
  EXPECT_EQ(pumpUntilMarkers(1), std::vector<std::string>{"shared 7"});
  const std::vector<fs::path> files = outboxFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "share.jpg");
  // The JPEG keeps the source's size, 300 by 200, read back from the written file.
  const ImageSize size = ImageProvider::getImageSize(files[0].string());
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 200);
  // The portal receives exactly the bytes of the file left in the outbox.
  EXPECT_EQ(m_bus->descriptorBytes(1), testsupport::readFileBytes(files[0]));
}

}  // namespace
}  // namespace editing_screen_test
