// Openings that fail: the photo open before, the earlier session, Continue and the alert stay as the user left them;
// a picture too large for the limit is told as such.
#include "MendoraAppTest.h"

#include <filesystem>
#include <fstream>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "iOSUtils/ImageProvider/ImageProviderCreator.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/Bundle.h"
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"
#include "tests/support/TestJpeg.h"

namespace application_test {
namespace {

namespace fs = std::filesystem;

enum class Content { Empty, Text, UndecodableJpeg, ProgressiveOverTheLimit };
enum class Way { HandedOver, Picked };

struct FailedCase {
  const char* name;
  Content content;
  Way way;
};

std::string cannotOpenText() {
  return platform::Bundle::mainBundle().localizedString(RetouchViewController::KCannotOpenText);
}

// The megapixel limit of a picture too large to open: one tile of 1 MiB for what its decoder holds.
constexpr float KOneTileMegapixels = 0.03f;

class FailedOpening : public MendoraAppTest, public testing::WithParamInterface<FailedCase> {
 protected:
  void TearDown() override {
    MendoraAppTest::TearDown();
    Settings::sharedSettings().setMaxImageSizeInMegapixelsSupported(m_limit);
  }

  // A file named like a photo that fails to open. One no provider can read: empty (no provider is
  // made), text, or a JPEG signature over junk (a provider is made, its decoding fails). Or a
  // progressive JPEG whose decoder would hold more than the megapixel limit allows (1024 x 768
  // pixels' coefficients, over 2 MiB, where the limit allows one tile): the memory rule refuses it.
  std::string photoThatFails() const {
    const std::string path = folder.file("b.jpg");
    if (GetParam().content == Content::ProgressiveOverTheLimit) {
      Settings::sharedSettings().setMaxImageSizeInMegapixelsSupported(KOneTileMegapixels);
      EXPECT_TRUE(testsupport::writeProgressiveSmoothJpeg(path, 1024, 768));
      return path;
    }
    std::ofstream file(path, std::ios::binary);
    if (GetParam().content == Content::Empty) return path;
    if (GetParam().content == Content::Text)
      file << "This is a note, not a photo.\n";
    else
      file << std::string("\xFF\xD8\xFF\xE0", 4) << std::string(200, '\x11');
    return path;
  }

  // The way a person gives the program the file, as the program receives it.
  void giveFile(const std::string& path) {
    if (GetParam().way == Way::HandedOver) {
      delegate->handleOpenURL(path);
      return;
    }
    manager().loadImageFromGallery();
    ImageDescription picked;
    picked.source = ImageDescription::KFromPhotosLibrary;
    picked.fullSizeImagePath = path;
    picked.assetLocalIdentifier = path;
    manager().openImageUsingImageDescription(picked);
  }

  // The alert the failure is told with.
  std::string failureText() const {
    if (GetParam().content != Content::ProgressiveOverTheLimit) return cannotOpenText();
    return platform::Bundle::mainBundle().localizedString(ImageProvider::KImageTooLargeText);
  }

  bool continueOffered() const {
    return FirstScreenViewControllerTestApi(*manager().firstViewController()).bubble(FirstScreenViewController::kContinue) !=
           nullptr;
  }

  float engineZoom() const {
    OpenGLRetouchView::Scope scope = screen().retouchView()->tryScope();
    return scope ? getPhotoEditor()->getZoom() : -1;
  }

  // The limit before a test lowered it.
  const float m_limit = Settings::sharedSettings().maxImageSizeInMegapixelsSupported();
};

TEST_P(FailedOpening, LeavesTheEarlierSessionAndContinueAsTheyWere) {
  // A photo edited in an earlier run: its session is the one Continue restores.
  launchAndStart(writePhoto("earlier.jpg"));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  quit();
  launchAndStart();
  ASSERT_TRUE(continueOffered());
  const int lastSession = Settings::sharedSettings().lastSessionId();
  const std::vector<int> sessions = UndoDataManager::getAvailableSessionsIds();

  giveFile(photoThatFails());
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); })) << "the failure is told";
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(presentedAlert(), failureText());
  EXPECT_EQ(UndoDataManager::getAvailableSessionsIds(), sessions) << "no session was removed";
  EXPECT_EQ(Settings::sharedSettings().lastSessionId(), lastSession);
  EXPECT_TRUE(RetouchViewController::canRestoreLastSession());
  EXPECT_TRUE(continueOffered());

  // A photo that opens: once its session is on disk it becomes the last one and the earlier goes.
  navigation().topViewController()->dismissViewController(false, nullptr);
  ASSERT_TRUE(delegate->handleOpenURL(writePhoto("next.jpg")));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  // The earlier session goes after the new one was saved, on a later turn of the main loop.
  ASSERT_TRUE(pumpUntil([] { return UndoDataManager::getAvailableSessionsIds().size() == 1; }));
  ASSERT_TRUE(pumpUntilIdle());
  const std::vector<int> after = UndoDataManager::getAvailableSessionsIds();
  EXPECT_NE(after.front(), lastSession);
  EXPECT_EQ(Settings::sharedSettings().lastSessionId(), after.front());
  EXPECT_TRUE(RetouchViewController::canRestoreLastSession());
}

TEST_P(FailedOpening, WhileAPhotoIsOpenShowsThatPhotoAgainAsItWas) {
  launchAndStart(writePhoto("open.jpg"));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_EQ(activeEngineMenu(), RetouchViewController::KMenuIdle);
  const std::shared_ptr<ImageProvider> shown = screen().imageProvider();
  const float zoom = engineZoom();
  const std::vector<int> sessions = UndoDataManager::getAvailableSessionsIds();

  giveFile(photoThatFails());
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(presentedAlert(), failureText());
  EXPECT_EQ(navigation().topViewController(), &screen()) << "the editing screen shows";
  EXPECT_EQ(activeEngineMenu(), RetouchViewController::KMenuIdle) << "the photo's own menu, not the start screen's";
  EXPECT_EQ(screen().activeMenu(), RetouchViewController::KMenuIdle);
  EXPECT_EQ(screen().imageProvider(), shown);
  EXPECT_FLOAT_EQ(engineZoom(), zoom);
  EXPECT_TRUE(screen().retouchView()->isAnimating()) << "frames are drawn again";
  EXPECT_EQ(UndoDataManager::getAvailableSessionsIds(), sessions);
}

INSTANTIATE_TEST_SUITE_P(Files, FailedOpening,
                         testing::Values(FailedCase{"EmptyHandedOver", Content::Empty, Way::HandedOver},
                                         FailedCase{"TextHandedOver", Content::Text, Way::HandedOver},
                                         FailedCase{"UndecodableHandedOver", Content::UndecodableJpeg, Way::HandedOver},
                                         FailedCase{"UndecodablePicked", Content::UndecodableJpeg, Way::Picked},
                                         FailedCase{"TooLargeHandedOver", Content::ProgressiveOverTheLimit, Way::HandedOver},
                                         FailedCase{"TooLargePicked", Content::ProgressiveOverTheLimit, Way::Picked}),
                         [](const testing::TestParamInfo<FailedCase>& info) { return std::string(info.param.name); });

TEST_F(MendoraAppTest, AnUndecodableFileWithNoPhotoOpenIsToldOnTheStartScreenAndNowhereLater) {
  launchAndStart();
  const std::string path = folder.file("broken.jpg");
  std::ofstream(path, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0", 4) << std::string(200, '\x11');
  ASSERT_TRUE(delegate->handleOpenURL(path));
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_TRUE(pumpUntil([this] { return navigation().topViewController() == manager().firstViewController(); }));
  EXPECT_EQ(presentedAlert(), cannotOpenText()) << "over the start screen the user sees";
  manager().firstViewController()->dismissViewController(false, nullptr);
  // The editing screen shown again later carries no stale alert.
  manager().pushWorkViewController();
  ASSERT_TRUE(pumpUntil([this] { return screen().isAppeared(); }));
  EXPECT_EQ(screen().presentedViewController(), nullptr);
  EXPECT_EQ(presentedAlert(), "");
}

TEST_F(MendoraAppTest, AContinueWhoseSessionCannotBeRestoredStaysOnTheStartScreenWithAnAlert) {
  launchAndStart(writePhoto("damaged-later.jpg"));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  quit();
  // Long enough to be offered, but no document.
  const fs::path session =
      fs::path(UndoDataManager::getSessionsDirectory()) / ("session" + std::to_string(Settings::sharedSettings().lastSessionId()));
  std::ofstream(session / "active.xml", std::ios::trunc) << std::string(100, 'x');
  launchAndStart();
  FirstScreenViewControllerTestApi start(*manager().firstViewController());
  ASSERT_NE(start.bubble(FirstScreenViewController::kContinue), nullptr);

  manager().continueLastSession();
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_TRUE(pumpUntil([this] { return navigation().topViewController() == manager().firstViewController(); }))
      << "no empty editing screen";
  EXPECT_EQ(presentedAlert(), cannotOpenText());
  EXPECT_EQ(start.bubble(FirstScreenViewController::kContinue), nullptr) << "Continue is no longer offered";
  EXPECT_EQ(start.label(FirstScreenViewController::kContinue), nullptr);
  EXPECT_EQ(start.bubbles().size(), 2u);
  EXPECT_FALSE(RetouchViewController::canRestoreLastSession());
}

TEST_F(MendoraAppTest, AHandedOverFileIsReducedToTheMegapixelLimitAsAPickedOneIs) {
  Settings& settings = Settings::sharedSettings();
  const float limit = settings.maxImageSizeInMegapixelsSupported();
  settings.setMaxImageSizeInMegapixelsSupported(0.03f);
  launchAndStart();
  const std::string path = folder.file("large.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(path, 400, 300));
  ASSERT_TRUE(delegate->handleOpenURL(path));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  int width = 0;
  int height = 0;
  {
    OpenGLRetouchView::Scope scope = screen().retouchView()->tryScope();
    ASSERT_TRUE(scope);
    width = getPhotoEditor()->getImageWidth();
    height = getPhotoEditor()->getImageHeight();
  }
  settings.setMaxImageSizeInMegapixelsSupported(limit);
  EXPECT_EQ(width, 200) << "0.03 megapixels at 4:3";
  EXPECT_EQ(height, 150);
}

}  // namespace
}  // namespace application_test
