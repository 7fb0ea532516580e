// The save-and-share screens the root menu opens, the choices it answers from them, the prepared
// files it hands back to the phone's screen, and the choices it passes on to the editing screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditingRootMenuExportScreenDouble.h"
#include "EditingRootMenuTest.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/RecordingExportDestinations.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace editing_root_menu_test {
namespace {

// Makes recording screens; `onMake` runs as a screen is made.
class EditingRootMenuExportScreensRecorder : public ExportScreensMaker {
 public:
  // Each phone screen made is logged as "phone NAME NOTIFICATION" and kept in madePhone, so a test
  // can tell which controller the navigation ends up showing.
  std::unique_ptr<ui::ViewController> makeExportViewController(const std::string& name,
                                                               const std::string& notificationName,
                                                               NewExportViewControllerDelegate& delegate) override {
    return make("phone " + name + " " + notificationName, delegate, madePhone);
  }
  // The tablet counterpart: logged as "tablet NAME NOTIFICATION" and kept in madeTablet.
  std::unique_ptr<ui::ViewController> makeExportViewControllerIPad(const std::string& name,
                                                                   const std::string& notificationName,
                                                                   NewExportViewControllerDelegate& delegate) override {
    return make("tablet " + name + " " + notificationName, delegate, madeTablet);
  }

  // One line per screen made, in order, so a test can check both how many screens were made and
  // which kind.
  std::vector<std::string> made;
  // Every double this recorder makes is given this vector, so the calls of all its screens land in
  // one log in the order they came.
  std::vector<std::string> shared;
  // Set to the delegate passed for the most recent screen; the phone test expects it to be the
  // root menu itself.
  NewExportViewControllerDelegate* delegate = nullptr;
  // Not owning: use it only to compare with the navigation's controllers, and never dereference it
  // once that screen has been released.
  ui::ViewController* madePhone = nullptr;
  ui::ViewController* madeTablet = nullptr;
  // Runs after the line and delegate are recorded but before the double exists, so a test sees the
  // navigation exactly as it is when the root menu asks for a screen.
  std::function<void()> onMake;

 private:
  std::unique_ptr<ui::ViewController> make(const std::string& line, NewExportViewControllerDelegate& by,
                                           ui::ViewController*& kept) {
    made.push_back(line);
    delegate = &by;
    if (onMake) onMake();
    // The double keeps its default answers "TIFF", 0.5 and 80, which the tests later read back
    // through the root menu's getters.
    auto screen = std::make_unique<EditingRootMenuExportScreenDouble>(shared);
    // Taken before ownership moves to the caller; it stays valid only while the caller keeps the
    // returned screen.
    kept = screen.get();
    return screen;
  }
};

class EditingRootMenuExportTest : public EditingRootMenuTest {
 protected:
  // Set in the constructor so that it is already true when EditingRootMenuTest::SetUp runs.
  EditingRootMenuExportTest() { recordingTools = true; }
  void SetUp() override {
    EditingRootMenuTest::SetUp();
    // Installed after the base SetUp and cleared again in TearDown, so no later test reaches this
    // fixture's recorder once it is destroyed.
    ExportScreensMaker::install(&screens);
    // After this the navigation's top controller is the editing screen, which is what "Export
    // opens nothing without a maker" compares against.
    host.pushWorkViewController();
  }
  void TearDown() override {
    EditingRootMenuTest::TearDown();
    ExportScreensMaker::install(nullptr);
  }
  // Goes through the bar's own press handler, as a tap would. An ASSERT failure here returns only
  // from this helper, not from the calling test.
  void pressExport() {
    ui::View* button = rootMenu.getTopToolBar()->viewWithTag(TopToolBarView::kExportTag);
    ASSERT_NE(button, nullptr);
    rootMenu.getTopToolBar()->onToolBarBtnPressed(*button);
  }

  EditingRootMenuExportScreensRecorder screens;
};

// throwAwayFirst is true where the editing screen is expected to report "doAction 109" before the
// export screen is made.
struct EditingRootMenuExportPhoneCase {
  const char* name;
  ui::Size root;
  bool throwAwayFirst;
};

class EditingRootMenuExportOnPhone : public EditingRootMenuExportTest,
                                     public testing::WithParamInterface<EditingRootMenuExportPhoneCase> {
 protected:
  // Keeps a 320 by 480 phone profile at scale 2 for the lifetime of the fixture.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 2)};
};

// The navigation shows the editing screen as a window would: a controller presented over it full
// screen and dismissed makes it disappear and appear again, which re-centres the photo.
TEST_P(EditingRootMenuExportOnPhone, ThePhoneScreenIsPushedOnlyOnceAThrowAwayControllerCameAndWentInLandscape) {
  // The root takes the case's size, so the Landscape case sets it to 480 by 320.
  screen->view().setFrame(ui::Rect({0, 0}, GetParam().root));
  // An appearance transition begun and ended at once makes the editing screen appear as a window
  // would show it.
  host.navigation.beginAppearanceTransition(true, false);
  host.navigation.endAppearanceTransition();
  ASSERT_TRUE(pumpUntilIdle());
  // Takes the tool calls recorded so far, so the check in onMake sees only calls that follow the
  // press.
  takeToolCalls({});
  // Starts true so that the FALSE expectation below also fails if onMake never runs.
  bool presentingAtMake = true;
  bool editingScreenCameBackBeforeMake = false;
  screens.onMake = [&] {
    presentingAtMake = host.navigation.presentedViewController() != nullptr;
    editingScreenCameBackBeforeMake = !takeToolCalls({"doAction 109"}).empty();
  };

  pressExport();
  // Exactly one screen is made, a phone one, with "ExportView" as both its name and its
  // notification.
  ASSERT_EQ(screens.made, std::vector<std::string>{"phone ExportView ExportView"});
  EXPECT_FALSE(presentingAtMake) << "the throw-away controller went before the screen was made";
  // Portrait expects false and Landscape true, following throwAwayFirst.
  EXPECT_EQ(editingScreenCameBackBeforeMake, GetParam().throwAwayFirst);
  EXPECT_EQ(screens.delegate, &rootMenu);
  // Waits out the push transition with 0.1 seconds to spare, after which the made screen must be
  // on top.
  mainLoop.advanceByFrames(ui::NavigationController::kTransitionDuration + 0.1);
  EXPECT_EQ(host.navigation.topViewController(), screens.madePhone);

  // The root menu answers with the phone double's defaults.
  EXPECT_EQ(rootMenu.getExportViewIPhoneFormat(), "TIFF");
  EXPECT_EQ(rootMenu.getExportViewIPhoneCoef(), 0.5f);
  EXPECT_EQ(rootMenu.getExportViewIPhoneHPGQuality(), 80);
  EXPECT_EQ(rootMenu.getExportViewIPadFormat(), "") << "no tablet screen was opened";
}

// Each case's name becomes the test's suffix, /Portrait or /Landscape.
INSTANTIATE_TEST_SUITE_P(Orientations, EditingRootMenuExportOnPhone,
                         testing::Values(EditingRootMenuExportPhoneCase{"Portrait", {320, 480}, false},
                                         EditingRootMenuExportPhoneCase{"Landscape", {480, 320}, true}),
                         [](const testing::TestParamInfo<EditingRootMenuExportPhoneCase>& info) {
                           return info.param.name;
                         });

TEST_F(EditingRootMenuExportTest, PreparedFilesGoOnlyToThePhoneScreenTheUserSees) {
  // Opens the phone screen directly, without a press on Export.
  rootMenu.createExportViewIPhone();
  mainLoop.advanceByFrames(ui::NavigationController::kTransitionDuration + 0.1);
  ASSERT_EQ(host.navigation.topViewController(), screens.madePhone);
  rootMenu.shareProcessedImageToInstagrammWithFilePath("/insta.igo");
  rootMenu.shareProcessImageToOtherAppsWithFilePath("share.jpg");
  // Both prepared files reach the pushed phone screen, in the order they were handed over.
  EXPECT_EQ(screens.shared, (std::vector<std::string>{"instagram /insta.igo", "other apps share.jpg"}));

  // The tablet's screen presented over it is the one the user sees.
  rootMenu.onTopToolbarBtnsPressediPad(TopToolBarView::kExportTag);
  ASSERT_EQ(host.navigation.presentedViewController(), screens.madeTablet);
  // Cleared so that only calls made while the tablet sheet covers the phone screen count.
  screens.shared.clear();
  rootMenu.shareProcessImageToOtherAppsWithFilePath("share.jpg");
  // The phone screen is still pushed, but with the sheet over it nothing reaches it.
  EXPECT_TRUE(screens.shared.empty());

  // Gone, the phone's screen answers nothing and hears nothing.
  host.navigation.dismissViewController(false);
  // Both controllers go without animation, and 0.1 seconds lets the navigation settle.
  host.navigation.popViewController(false);
  mainLoop.advanceByFrames(0.1);
  rootMenu.shareProcessedImageToInstagrammWithFilePath("/insta.igo");
  EXPECT_TRUE(screens.shared.empty());
  // With the phone screen gone, its answers fall back to an empty format and a quality of 0.
  EXPECT_EQ(rootMenu.getExportViewIPhoneFormat(), "");
  EXPECT_EQ(rootMenu.getExportViewIPhoneHPGQuality(), 0);
}

// The sheet shows the sizes of the photo it opened over: a file that does not open leaves it, another
// photo closes it, so that its Gallery never saves a photo it does not describe.
TEST_F(EditingRootMenuExportTest, TheTabletsSheetClosesWhenAnotherPhotoOpens) {
  // A .jpg file whose bytes are plain text, so opening it cannot yield a photo.
  const std::string text = temporaryFile("notes.jpg");
  const std::string notAPhoto = "not a photo";
  testsupport::writeFileBytes(text, {notAPhoto.begin(), notAPhoto.end()});
  const std::string photo = temporaryFile("another.jpg");
  // A real 64 by 48 JPEG that opens as the next photo.
  writeJpeg(photo, 64, 48);
  rootMenu.onTopToolbarBtnsPressediPad(TopToolBarView::kExportTag);
  ASSERT_EQ(host.navigation.presentedViewController(), screens.madeTablet);

  // Only the outcome matters here: the sheet must still be presented.
  screen->openImageFromURL(text);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(host.navigation.presentedViewController(), screens.madeTablet);

  ASSERT_TRUE(screen->openImageFromURL(photo));
  // First waits for the new photo's image provider, then for all other work to finish.
  ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(host.navigation.presentedViewController(), nullptr);
  // The closed sheet no longer answers, so the tablet format is empty.
  EXPECT_EQ(rootMenu.getExportViewIPadFormat(), "");
}

TEST_F(EditingRootMenuExportTest, WithoutAScreenTheChoicesAreZeroEmptyAndTheButtonFrameZeroWithoutABar) {
  // Takes the fixture's maker away; TearDown clears it again anyway.
  ExportScreensMaker::install(nullptr);
  pressExport();
  EXPECT_EQ(host.navigation.topViewController(), screen) << "Export opens nothing without a maker";
  EXPECT_EQ(host.navigation.presentedViewController(), nullptr);

  // A root menu never given a view through initRootMenuWithView.
  EditingRootMenu unbuilt;
  // The built menu has made no screen, so it must give the same empty and zero answers as the
  // unbuilt one.
  for (EditingRootMenu* menu : {&rootMenu, &unbuilt}) {
    EXPECT_EQ(menu->getExportViewIPhoneFormat(), "");
    EXPECT_EQ(menu->getExportViewIPadFormat(), "");
    EXPECT_EQ(menu->getExportViewIPhoneCoef(), 0);
    EXPECT_EQ(menu->getExportViewIPadCoef(), 0);
    EXPECT_EQ(menu->getExportViewIPhoneHPGQuality(), 0);
    EXPECT_EQ(menu->getExportViewIPadHPGQuality(), 0);
  }
  // With no bar, the button frame is the empty rectangle.
  EXPECT_EQ(unbuilt.getExportBtnFrame(), ui::Rect());
  EXPECT_EQ(unbuilt.getCurrenAticropFrameWidth(), 0);

  CustomButton* button = rootMenu.getTopToolBar()->getExportBtnView();
  ASSERT_NE(button, nullptr);
  const ui::Rect frame = rootMenu.getExportBtnFrame();
  // The frame keeps the button's own size, but is measured in the root view.
  EXPECT_EQ(frame.size, button->frame().size);
  // The tablet bar's last button, in the root view's coordinates.
  EXPECT_EQ(frame.origin.x + frame.size.width, rootMenu.getParentViewFrame().size.width);
  // Vertically it lies wholly within the top bar, from 0 to topBarHeight().
  EXPECT_GE(frame.origin.y, 0);
  EXPECT_LE(frame.origin.y + frame.size.height, EditingRootMenu::topBarHeight());
}

// ---- The pass-through, with a screen that offers destinations ----

TEST(EditingRootMenuExportPassThrough, TheScreensChoicesReachTheEditingScreensDestinations) {
  // Stands alone, without the fixture, and so makes its own run loop and root view.
  testsupport::VirtualMainRunLoop mainLoop;
  testsupport::EditingScreenWithRecordingDestinations editingScreen;
  ui::View rootView(ui::Rect(0, 0, 1024, 768));
  EditingRootMenu rootMenu;
  rootMenu.initRootMenuWithView(rootView, editingScreen);

  // Each entry pairs a root-menu call with the single line the destinations must record; three of
  // the calls arrive as postToSocialNetwork with the numbers shown.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { rootMenu.saveToLibrary(); }, "saveToLibrary"},
      {[&] { rootMenu.sendEmail(); }, "sendEmail"},
      {[&] { rootMenu.postToSocialNetwork(2); }, "postToSocialNetwork 2"},
      {[&] { rootMenu.openFileOnInstagram(); }, "postToSocialNetwork 5"},
      {[&] { rootMenu.saveToClipboard(); }, "postToSocialNetwork 6"},
      {[&] { rootMenu.openInOtherApps(); }, "postToSocialNetwork 7"},
      {[&] { rootMenu.saveWithHistory(); }, "saveWithHistory"},
  };
  for (const auto& [call, line] : cases) {
    SCOPED_TRACE(line);
    // Cleared before each call, so each entry is checked against its own line only, while
    // SCOPED_TRACE names the failing entry.
    editingScreen.destinations.calls.clear();
    call();
    EXPECT_EQ(editingScreen.destinations.calls, std::vector<std::string>{line});
  }
  EXPECT_TRUE(rootMenu.canShowOpenInMenuForInstagram());
  // Both file paths come from the recording destinations and are passed through unchanged.
  EXPECT_EQ(rootMenu.getExportImageFilePath(), "MendoraImg.jpg");
  EXPECT_EQ(rootMenu.getFilePathToShare(), "share.png");

  // A screen that offers none: nothing happens, the answers are empty.
  editingScreen.offered = false;
  editingScreen.destinations.calls.clear();
  // Every case runs again, and none of them may reach the destinations.
  for (const auto& [call, line] : cases) call();
  EXPECT_TRUE(editingScreen.destinations.calls.empty());
  EXPECT_FALSE(rootMenu.canShowOpenInMenuForInstagram());
  EXPECT_EQ(rootMenu.getExportImageFilePath(), "");
}

}  // namespace
}  // namespace editing_root_menu_test
