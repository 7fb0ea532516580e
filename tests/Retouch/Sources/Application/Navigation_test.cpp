// Files handed over while the program runs, the quick actions and the picker: what shows afterwards and what is opened.
#include "MendoraAppTest.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <future>
#include <thread>

#include "Retouch/Sources/Application/NewExportScreen.h"
#include "Retouch/Sources/ImagePicker/PhotoPickerViewController.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

namespace application_test {
namespace {

// The save-and-share screen as the manager recognises it.
class ExportScreenDouble : public ui::ViewController, public NewExportScreen {
 public:
  // Counts each call in a static, so the test can read it after the navigation stack has taken
  // ownership of the double; every other override returns a fixed value or does nothing.
  void exportScreenWillBeLeftForOpening() override { ++leftForOpening; }
  std::string getCurrenFileFormatSave() override { return "JPG"; }
  float getCoefForImage() override { return 1; }
  int getExportViewIPhoneHPGQuality() override { return 100; }
  void shareProcessedImageToInstagrammWithFilePath(const std::string&) override {}
  void shareProcessImageToOtherAppsWithFilePath(const std::string&) override {}
  void showProgressViewWithTitle(const std::string&, const std::string&) override {}
  void hideProgressView() override {}
  void offerProgressCancel(std::function<void()>) override {}
  void setProgressValue(double) override {}
  // Shared by all instances and kept from one test to the next, which is why the test sets it back
  // to zero just before it hands the file over.
  static inline int leftForOpening = 0;
};

// The three states the program can be in when the file is handed over; each one puts a different
// screen on top of the start screen.
enum class Before { ModalOnStartScreen, ExportScreenOnTop, EditingScreenShown };

// The name becomes the suffix of the test's name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct OpenUrlCase {
  const char* name;
  Before before;
};

class OpenUrlNavigation : public MendoraAppTest, public testing::WithParamInterface<OpenUrlCase> {};

// Each case builds its state and then hands over one photo. Afterwards the stack must hold only
// the start screen and the editing screen, with no modal left. The export screen must have been
// told once that it is being left, and only in its own case.
TEST_P(OpenUrlNavigation, BringsTheEditingScreenForwardAndOpensTheFile) {
  launchAndStart();
  switch (GetParam().before) {
    case Before::ModalOnStartScreen:
      // A plain modal presented without animation over the start screen; the handing over is
      // expected to dismiss it.
      manager().firstViewController()->presentViewController(std::make_unique<ui::ViewController>(), false);
      break;
    case Before::ExportScreenOnTop:
      // Waits until the editing screen has appeared, so that the push has ended before the export
      // screen is pushed on top of it.
      manager().pushWorkViewController();
      ASSERT_TRUE(pumpUntil([this] { return screen().isAppeared(); }));
      navigation().pushViewController(std::make_unique<ExportScreenDouble>(), false);
      break;
    case Before::EditingScreenShown:
      manager().pushWorkViewController();
      ASSERT_TRUE(pumpUntil([this] { return screen().isAppeared(); }));
      break;
  }
  // Reset after the setup, so that only calls made by the handing over are counted.
  ExportScreenDouble::leftForOpening = 0;
  ASSERT_TRUE(delegate->handleOpenURL(writePhoto("handed.jpg")));
  // Without animation: the editing screen is on top at once.
  EXPECT_EQ(navigation().topViewController(), &screen());
  // Two entries: the start screen and the editing screen; the export screen double, where one was
  // pushed, has been removed.
  EXPECT_EQ(navigation().viewControllers().size(), 2u);
  EXPECT_EQ(manager().firstViewController()->presentedViewController(), nullptr);
  // One call only in the ExportScreenOnTop case; the other two cases have no export screen to
  // leave.
  EXPECT_EQ(ExportScreenDouble::leftForOpening, GetParam().before == Before::ExportScreenOnTop ? 1 : 0);
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); })) << "the file was opened";
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(activeEngineMenu(), RetouchViewController::KMenuIdle) << "the opened photo is being edited";
}

// Names the cases ModalOnStartScreen, ExportScreenOnTop and EditingScreenShown from the name
// field, not from their index.
INSTANTIATE_TEST_SUITE_P(Cases, OpenUrlNavigation,
                         testing::Values(OpenUrlCase{"ModalOnStartScreen", Before::ModalOnStartScreen},
                                         OpenUrlCase{"ExportScreenOnTop", Before::ExportScreenOnTop},
                                         OpenUrlCase{"EditingScreenShown", Before::EditingScreenShown}),
                         [](const testing::TestParamInfo<OpenUrlCase>& info) { return std::string(info.param.name); });

// launch() without the start leaves the editing view unloaded. The handed path is then held as
// postponedImportImageUrl and opened once the screen starts up.
TEST_F(MendoraAppTest, AFileHandedOverBeforeTheEditingViewLoadedWaitsForItsStartUp) {
  launch();
  ASSERT_FALSE(screen().isViewLoaded());
  const std::string photo = writePhoto("early.jpg");
  ASSERT_TRUE(delegate->handleOpenURL(photo));
  EXPECT_EQ(screen().postponedImportImageUrl(), photo);
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(navigation().topViewController(), &screen());
}

TEST_F(MendoraAppTest, AFileDroppedOnTheWindowIsOpened) {
  launchAndStart();
  const std::string photo = writePhoto("dropped.jpg");
  // The event is zero-initialised so that every field not set below is zero.
  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  // The path is copied with SDL's allocator so that the receiver of the drop event can release it
  // with SDL_free.
  drop.drop.file = SDL_strdup(photo.c_str());
  // Carries the program's own window identifier, so the drop is delivered to that window.
  drop.drop.windowID = application->window()->identifier();
  // SDL_PushEvent returns 1 when the event was queued.
  ASSERT_EQ(SDL_PushEvent(&drop), 1);
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(navigation().topViewController(), &screen());
}

TEST_F(MendoraAppTest, APercentEncodedFileUrlAndAPathThatLooksLikeAUrlAreBothOpened) {
  launchAndStart();
  // Makes the folder that the URL-like name runs through, so that writePhoto can write the second
  // photo inside it.
  std::filesystem::create_directories(folder.file("http:/x"));
  const std::string spaced = writePhoto("with space.jpg");
  const std::string urlLike = writePhoto("http://x/photo.jpg");
  // Standard output is captured because each photo that opens prints a line "loaded"; the count of
  // those lines tells how many of the two files were opened.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(delegate->handleOpenURL("file://" + folder.file("with%20space.jpg")));
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_TRUE(delegate->handleOpenURL(urlLike));
  ASSERT_TRUE(pumpUntilIdle());
  const std::string printed = testing::internal::GetCapturedStdout();
  size_t loaded = 0;
  // Each match restarts the search one character later, so that matches which follow each other
  // are all counted; 2 means both files opened.
  for (size_t at = printed.find("loaded\n"); at != std::string::npos; at = printed.find("loaded\n", at + 1)) ++loaded;
  EXPECT_EQ(loaded, 2u) << printed;
  // Opening must neither move nor delete the handed file.
  EXPECT_TRUE(std::filesystem::exists(spaced)) << "a file handed over stays where it is";
}

TEST_F(MendoraAppTest, ARequestHandedOverByALaterStartOpensItsFileOrRunsItsAction) {
  launchAndStart();
  platform::LaunchRequest action;
  action.action = KQuickActionNewWork;
  // A request carrying only the new-work quick action is run as that action, which shows the
  // picker.
  delegate->handleLaunchRequest(action);
  EXPECT_NE(manager().imagePicker(), nullptr) << "the picker shows";
  platform::LaunchRequest file;
  file.file = writePhoto("handed-over.jpg");
  // A later request carrying a file dismisses the picker that is showing and opens the file.
  delegate->handleLaunchRequest(file);
  EXPECT_EQ(manager().firstViewController()->presentedViewController(), nullptr) << "the picker gave way";
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(navigation().topViewController(), &screen());
}

// A second thread holds the view's blocking scope while the main thread hands a file over. Instead
// of waiting for the scope, the program must queue its switch of menu as scoped work, and that
// work runs once the job lets go.
TEST_F(MendoraAppTest, AFileHandedOverWhileAJobHoldsTheViewsLocksQueuesTheMenuSwitchInsteadOfTakingTheContext) {
  launchAndStart();
  OpenGLRetouchView& view = *screen().retouchView();
  std::promise<void> held;
  std::promise<void> release;
  std::thread job([&] {
    OpenGLRetouchView::Scope scope = view.blockingScope();
    // held tells the main thread that the scope is taken, and release keeps it taken until the
    // queue has been read.
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  const bool accepted = delegate->handleOpenURL(writePhoto("while-busy.jpg"));
  // Read while the job still holds the scope, before the queued work can run.
  const size_t queued = view.pendingScopedWork();
  release.set_value();
  // Released and joined before any pumping, so that the queued work can take the scope.
  job.join();
  EXPECT_TRUE(accepted);
  EXPECT_GT(queued, 0u) << "the switch to the start-screen menu waits for the job's locks";
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(activeEngineMenu(), RetouchViewController::KMenuIdle);
}

TEST_F(MendoraAppTest, APickedPhotoShowsTheEditingScreenBeforeItIsReadThenOpensIt) {
  launchAndStart();
  manager().loadImageFromGallery();
  ASSERT_NE(manager().imagePicker(), nullptr);
  ImageDescription picked;
  picked.source = ImageDescription::KFromPhotosLibrary;
  picked.fullSizeImagePath = writePhoto("picked.jpg");
  // The asset identifier is set to the same path as the full-size image.
  picked.assetLocalIdentifier = picked.fullSizeImagePath;
  manager().openImageUsingImageDescription(picked);
  EXPECT_EQ(manager().imagePicker(), nullptr) << "the picker was released";
  // The editing screen is pushed at once, before the photo is read.
  EXPECT_EQ(navigation().topViewController(), &screen()) << "pushed before the photo was read";
  EXPECT_TRUE(manager().imageOpenedFromGallery());
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_FALSE(manager().imageOpenedFromGallery()) << "cleared by the editing screen once opened";
  EXPECT_EQ(activeEngineMenu(), RetouchViewController::KMenuIdle);

  // Nothing picked: nothing pushed or opened.
  navigation().popToViewController(manager().firstViewController(), false);
  // A null provider stands for nothing picked: nothing is pushed and no job starts.
  manager().openImageUsingImageProvider(nullptr);
  EXPECT_EQ(navigation().topViewController(), manager().firstViewController());
  EXPECT_EQ(manager().runningJobs(), 0);
}

enum class Handed { AfterLaunch, AtLaunch };

struct RefusedCase {
  const char* name;
  // true turns the path into an empty folder; false leaves nothing at the path.
  bool folder;
  Handed handed;
};

class RefusedFile : public MendoraAppTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, IsAnsweredWithTheCannotOpenAlertAndOpensNothing) {
  const std::string path = folder.file("not-a-photo");
  if (GetParam().folder) std::filesystem::create_directory(path);
  if (GetParam().handed == Handed::AtLaunch) {
    // Handed over as a launch argument: it must be dropped from the launch options and not kept as
    // a postponed import.
    launchAndStart(path);
    EXPECT_FALSE(delegate->launchOptionsAreNotEmpty());
    EXPECT_FALSE(screen().postponedImportImageUrl());
  } else {
    launchAndStart();
    EXPECT_FALSE(delegate->handleOpenURL(path));
  }
  // Both ways of handing over answer with the same localised cannot-open text.
  EXPECT_EQ(presentedAlert(), platform::Bundle::mainBundle().localizedString(RetouchViewController::KCannotOpenText));
  EXPECT_EQ(navigation().topViewController(), manager().firstViewController());
  EXPECT_EQ(screen().runningJobs(), 0) << "nothing is opened";
  EXPECT_FALSE(screen().getImageWasOpened());
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedFile,
                         testing::Values(RefusedCase{"Folder", true, Handed::AfterLaunch},
                                         RefusedCase{"MissingPath", false, Handed::AfterLaunch},
                                         RefusedCase{"FolderAtLaunch", true, Handed::AtLaunch}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(MendoraAppTest, NewWorkWhileEditingReturnsToTheStartScreenAndShowsOnePickerAtATime) {
  launchAndStart();
  manager().pushWorkViewController();
  ASSERT_TRUE(pumpUntil([this] { return screen().isAppeared(); }));
  // The new-work action, given while editing, pops back to the start screen without animation and
  // shows the picker over it.
  delegate->performActionForShortcutItem(KQuickActionNewWork);
  EXPECT_EQ(navigation().topViewController(), manager().firstViewController()) << "popped without animation";
  ImagePicker* first = manager().imagePicker();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isShowingPicker());
  EXPECT_NE(dynamic_cast<PhotoPickerViewController*>(manager().firstViewController()->presentedViewController()), nullptr);
  // The render loop stops while the picker is on screen.
  EXPECT_FALSE(screen().retouchView()->isAnimating()) << "the render loop stops while the picker shows";

  // Albums again: the first picker goes before the second is made.
  manager().loadImageFromGallery();
  ASSERT_NE(manager().imagePicker(), nullptr);
  EXPECT_TRUE(manager().imagePicker()->isShowingPicker());
  EXPECT_NE(dynamic_cast<PhotoPickerViewController*>(manager().firstViewController()->presentedViewController()), nullptr);
  // A picker presented over the picker would show here; null means only one is on screen.
  EXPECT_EQ(manager().firstViewController()->presentedViewController()->presentedViewController(), nullptr)
      << "one picker on screen";
}

TEST_F(MendoraAppTest, LastEditedWithAnImageOpenOnlyBringsTheEditingScreenForward) {
  launchAndStart(writePhoto("open.jpg"));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  // Waits for the end of the push's slide, so that the pop below does not meet a transition that
  // is still running.
  ASSERT_TRUE(pumpUntil([this] { return screen().isAppeared(); })) << "the push's slide has ended";
  navigation().popToViewController(manager().firstViewController(), false);
  ASSERT_EQ(navigation().topViewController(), manager().firstViewController());
  // With a photo already open, Continue only brings the editing screen forward again; no session
  // is restored and no job is started.
  delegate->performActionForShortcutItem(KQuickActionLastEdited);
  EXPECT_EQ(navigation().topViewController(), &screen());
  EXPECT_EQ(screen().runningJobs(), 0) << "nothing is restored";
  // Another type does nothing.
  delegate->performActionForShortcutItem("unknown");
  EXPECT_EQ(navigation().topViewController(), &screen());
  EXPECT_EQ(manager().imagePicker(), nullptr);
}

// Without an opened image only new-work is offered; with one, last-edited is put first and
// new-work stays the same as before.
TEST(QuickActionChoice, NewWorkAloneUntilAnImageWasOpenedThenContinueFirst) {
  const std::vector<QuickAction> before = createShortcuts(false);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].type, "new-work");
  EXPECT_EQ(before[0].title, "Open new photo");
  EXPECT_EQ(before[0].icon, "shortcut_open");
  const std::vector<QuickAction> after = createShortcuts(true);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], (QuickAction{"last-edited", "Continue editing photo", "shortcut_continue"}));
  EXPECT_EQ(after[1], before[0]);
}

TEST_F(MendoraAppTest, QuickActionsFollowTheImageWasOpenedDefaultEvenAfterTheSessionsWereCleared) {
  launchAndStart();
  // Reporting no image open makes the program install its quick actions; the test waits until the
  // first set is installed.
  screen().setImageOpenedState(false);
  ASSERT_TRUE(pumpUntil([this] { return !installedQuickActions.empty(); }));
  EXPECT_EQ(installedQuickActions.back(), createShortcuts(false));

  ASSERT_TRUE(delegate->handleOpenURL(writePhoto("opened.jpg")));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(installedQuickActions.back(), createShortcuts(true)) << "rebuilt after the image was opened";
  // Clearing the sessions reports no image open; the default still says one was.
  screen().setImageOpenedState(false);
  const size_t count = installedQuickActions.size();
  // Waits for a newer installation than the last one counted, so that the set compared below is
  // the rebuilt one.
  ASSERT_TRUE(pumpUntil([&] { return installedQuickActions.size() > count; }));
  EXPECT_EQ(installedQuickActions.back(), createShortcuts(true));
}

}  // namespace
}  // namespace application_test
