// The launch: the start screen first, the editing view loaded behind it, the clean-up's order, a launch file opened once, the presets' keys, the termination.
#include "MendoraAppTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/AppFolders.h"
#include "platform/Presets.h"
#include "platform/UserDefaults.h"
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"

namespace application_test {
namespace {

namespace fs = std::filesystem;

size_t countOf(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

TEST_F(MendoraAppTest, BootShowsTheStartScreenThenLoadsTheEditingViewAndSwitchesTheEngineToTheStartMenu) {
  // Earlier tests of this process may have played the start screen's animation already.
  FirstScreenViewControllerTestApi::forgetPlayedAnimation();
  // A later start: the first one ends in the welcome pager over the start screen.
  platform::UserDefaults::standardUserDefaults().setObject("firstTimeOpened_4_0", platform::PropertyList::string("NO"));
  launch();
  ui::Window* window = application->window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->rootViewController(), &navigation());
  EXPECT_TRUE(navigation().isNavigationBarHidden());
  ASSERT_EQ(navigation().viewControllers().size(), 1u);
  EXPECT_EQ(navigation().topViewController(), manager().firstViewController()) << "the start screen is the root";
  EXPECT_FALSE(screen().isViewLoaded()) << "the editing view loads on the start screen's request";

  ASSERT_TRUE(pumpUntil([this] { return screen().isViewLoaded() && screen().isOpenGLInitializationFinished(); }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(activeEngineMenu(), RetouchViewController::KMenuStartScreen);
  EXPECT_EQ(navigation().viewControllers().size(), 1u) << "the editing screen is not shown before an image opens";

  // Continue is offered exactly when the last session can be restored.
  FirstScreenViewControllerTestApi api(*manager().firstViewController());
  EXPECT_EQ(api.bubble(FirstScreenViewController::kContinue) != nullptr, RetouchViewController::canRestoreLastSession());

  // The window as a user sees it once the bubbles' animation has ended, for a person to look at.
  ASSERT_TRUE(pumpUntil([&] { return !api.animationDue(); }));
  const double end = clock.now() + 3;
  ASSERT_TRUE(pumpUntil([&] { return clock.now() >= end; }));
  window->render();
  const std::shared_ptr<platform::PlatformImage> shown = window->readPixels();
  ASSERT_TRUE(shown);
  if (const char* output = std::getenv("MENDORA_TEST_OUTPUT")) {
    fs::create_directories(output);
    shown->writePNG(std::string(output) + "/application_start_screen.png");
  }
  const auto background = shown->pixel(20, 200);
  EXPECT_LT(background[0] + background[1] + background[2], 120) << "the start screen's dark background fills the window";
}

TEST_F(MendoraAppTest, ContinueIsOfferedOnlyOnceTheLastSessionCanBeRestored) {
  Settings::sharedSettings().setLastSessionId(-1);
  launchAndStart();
  FirstScreenViewControllerTestApi before(*manager().firstViewController());
  ASSERT_FALSE(RetouchViewController::canRestoreLastSession());
  EXPECT_EQ(before.bubble(FirstScreenViewController::kContinue), nullptr);
  ASSERT_TRUE(delegate->handleOpenURL(writePhoto("continue.jpg")));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  quit();

  launchAndStart();
  ASSERT_TRUE(RetouchViewController::canRestoreLastSession());
  FirstScreenViewControllerTestApi after(*manager().firstViewController());
  EXPECT_NE(after.bubble(FirstScreenViewController::kContinue), nullptr);

  // Continue: the editing screen shows and the session comes back into it.
  testing::internal::CaptureStdout();
  manager().continueLastSession();
  const bool shown = navigation().topViewController() == &screen();
  const bool opened = pumpUntilIdle();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(shown);
  ASSERT_TRUE(opened);
  EXPECT_EQ(countOf(printed, "loaded\n"), 1u) << "the restored photo has loaded";
  EXPECT_EQ(activeEngineMenu(), RetouchViewController::KMenuIdle);
  EXPECT_TRUE(screen().getImageWasOpened()) << "the restored photo is open";
  // Back on the start screen, Continue again only shows the open photo: nothing is restored twice.
  navigation().popToViewController(manager().firstViewController(), false);
  manager().continueLastSession();
  EXPECT_EQ(navigation().topViewController(), &screen());
  EXPECT_EQ(screen().runningJobs(), 0);
}

TEST_F(MendoraAppTest, ALaunchFileFollowedByTheSameFileHandedOverOpensOnce) {
  const std::string photo = writePhoto("launch.jpg");
  testing::internal::CaptureStdout();
  launch(photo);
  EXPECT_TRUE(delegate->launchOptionsAreNotEmpty());
  EXPECT_EQ(screen().postponedImportImageUrl(), photo);
  EXPECT_TRUE(delegate->handleOpenURL(photo)) << "the launch file is already on its way";
  EXPECT_FALSE(delegate->launchOptionsAreNotEmpty());
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(countOf(printed, "loaded\n"), 1u) << printed;
  EXPECT_EQ(navigation().topViewController(), &screen()) << "the opened photo shows";
}

TEST_F(MendoraAppTest, AnotherFileHandedOverAfterALaunchFileIsOpenedToo) {
  testing::internal::CaptureStdout();
  launch(writePhoto("first.jpg"));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_TRUE(delegate->handleOpenURL(writePhoto("second.jpg")));
  EXPECT_GT(screen().runningJobs(), 0) << "the opening started";
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(countOf(testing::internal::GetCapturedStdout(), "loaded\n"), 2u);
}

TEST_F(MendoraAppTest, TheBackgroundStopsTheRenderLoopAndTheForegroundStartsItAgain) {
  launchAndStart();
  OpenGLRetouchView& view = *screen().retouchView();
  view.startAnimation();
  application->enterBackground();
  EXPECT_TRUE(view.isApplicationInBackground());
  EXPECT_FALSE(view.isAnimating());
  application->enterForeground();
  EXPECT_FALSE(view.isApplicationInBackground());
  EXPECT_TRUE(view.isAnimating());
}

TEST_F(MendoraAppTest, LaunchCleanUpCompletesInterruptedSavesBeforeRemovingEmptySessions) {
  // A save interrupted after its documents were complete: three entries, of which the completed
  // save leaves two, so the session is empty only once the save was completed.
  const fs::path session = fs::path(UndoDataManager::getSessionsDirectory()) / "session987654";
  fs::create_directories(session);
  std::ofstream(session / "main.xml.writing") << "<main/>";
  std::ofstream(session / "active.xml.writing") << "<active/>";
  std::ofstream(session / "commit.pending") << "main.xml\nactive.xml\n";
  launch();
  EXPECT_FALSE(fs::exists(session)) << "completed, then removed as empty";
}

TEST_F(MendoraAppTest, LaunchCleanUpRemovesTheEarlierLayoutsUndoFilesBeforeTheSessionsFolderIsMade) {
  // The earlier layout kept undo files in the temporary folder itself, with no sessions folder;
  // they go only while no sessions folder exists, which the later steps of the clean-up make.
  const fs::path temporary = platform::temporaryFolder();
  fs::remove_all(temporary / "sessions");
  std::ofstream(temporary / "unodata3") << "old";
  launch();
  EXPECT_FALSE(fs::exists(temporary / "unodata3"));
  EXPECT_TRUE(fs::is_directory(temporary / "sessions")) << "made by the later steps";
}

struct PresetsCase {
  const char* name;
  std::optional<std::string> storedText;
  std::string expectedText;
};

class LaunchPresets : public MendoraAppTest, public testing::WithParamInterface<PresetsCase> {};

TEST_P(LaunchPresets, GuaranteeTheTwoKeysAndKeepAStoredText) {
  platform::PropertyList stored = platform::PropertyList::dictionary();
  if (GetParam().storedText) stored.set(AppDelegate::KSocialNetworksUploadTextKey, platform::PropertyList::string(*GetParam().storedText));
  ASSERT_TRUE(platform::writePresets(platform::dataFolder(), stored));
  AppDelegate presetsOnly(platform::UserDefaults::standardUserDefaults());
  presetsOnly.initPressets();
  EXPECT_EQ(g_presets.value(AppDelegate::KSocialNetworksUploadTextKey).stringValue(), GetParam().expectedText);
  EXPECT_EQ(g_presets.value(AppDelegate::KImageProportionKey).integerValue(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, LaunchPresets,
    testing::Values(PresetsCase{"Missing", std::nullopt, "Mendora is an app to make your photos stand out."},
                    PresetsCase{"Stored", std::string("My own words"), "My own words"}),
    [](const testing::TestParamInfo<PresetsCase>& info) { return std::string(info.param.name); });

TEST_F(MendoraAppTest, AStoreThatCannotBeSavedIsLoggedAndThePresetsAreStillWritten) {
  launchAndStart();
  storeSaveFails = true;
  g_presets.set("LandscapeMode", platform::PropertyList::boolean(true));
  quit();
  EXPECT_EQ(storeSaves, 1);
  const platform::PropertyList written = platform::readPresets(platform::dataFolder(), platform::Bundle::mainBundle());
  EXPECT_TRUE(written["LandscapeMode"].boolValue()) << "the presets were written after the failed save";
}

}  // namespace
}  // namespace application_test
