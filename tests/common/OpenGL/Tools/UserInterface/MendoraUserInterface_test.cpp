// The engine's user interface: its answers for the codes the tools read on each device type, and
// where each operation goes (the editing screen, on which thread; the root menu; the shell's
// services; the bundle).
#include "OpenGL/Tools/UserInterface/MendoraUserInterfaceImpl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchMainView.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/AppFolders.h"
#include "platform/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"
#include "tests/common/OpenGL/PhotoEditor/SessionText.h"

namespace {

namespace fs = std::filesystem;
using platform::UserInterfaceIdiom;

// Shorthand for the value doUICommand returns when a code or index has no answer.
constexpr double KNone = PhotoEditorAction::KNoValue;

// The bundle of this program lives in a folder of its own (the user folders do as in every test
// program); it holds a plain image, and another with a retina-tablet variant.
class BundleEnvironment : public testing::Environment {
 public:
  // Runs once before any test of the program: it creates a temporary folder with a "bundle"
  // directory and writes each image file with its own name as its only content. It then points
  // MENDORA_BUNDLE_DIR at that directory, overwriting any earlier value, so resource tests can
  // compare the bytes they read with the file name.
  void SetUp() override {
    m_folder = std::make_unique<testsupport::TemporaryFolder>();
    const fs::path bundle = m_folder->file("bundle");
    fs::create_directories(bundle);
    // "knob.png" has a retina-tablet variant that the path lookup should prefer; "dot.png" has
    // none and must fall back to its plain name.
    for (const char* name : {"dot.png", "knob.png", "knob@2x~ipad.png"}) std::ofstream(bundle / name) << name;
    setenv("MENDORA_BUNDLE_DIR", bundle.c_str(), 1);
  }
  // Deleting the folder object removes the bundle after the last test; the environment variable
  // stays set.
  void TearDown() override { m_folder.reset(); }

 private:
  std::unique_ptr<testsupport::TemporaryFolder> m_folder;
};

// Registering during static initialisation hands the environment to gtest, which owns it and runs
// it around all tests; the pointer itself is not read.
testing::Environment* const g_bundle = testing::AddGlobalTestEnvironment(new BundleEnvironment);

// The editing screen: records each message with its arguments and whether it arrived on the
// main thread.
class RecordingMainView : public RetouchMainView, public RetouchViewControllerDelegate {
 public:
  // Returns a copy taken under the lock, because worker threads may record while a test reads.
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
  }
  // When true, canSwitchToMenu answers false, so a test can check that the refusal reaches the
  // caller.
  bool refuseMenus = false;

  void setUndoEnabled(bool enabled) override { record("setUndoEnabled", enabled); }
  void setRedoEnabled(bool enabled) override { record("setRedoEnabled", enabled); }
  void onEditToolChanged(int editTool, int brushSize) override { record("onEditToolChanged", editTool, brushSize); }
  // Records the query before answering, so the call list shows every query, refused or not.
  bool canSwitchToMenu(int menu) override {
    record("canSwitchToMenu", menu);
    return !refuseMenus;
  }
  void activeMenuChanged(int menu) override { record("activeMenuChanged", menu); }
  void onApplyChangesFinished() override { record("onApplyChangesFinished"); }
  void updateSlidersMaxSize() override { record("updateSlidersMaxSize"); }
  void notifyZoomChanged() override { record("notifyZoomChanged"); }
  void setImageOpenedState(bool opened) override { record("setImageOpenedState", opened); }
  void hideWorkPanelsOnStartDraw() override { record("hideWorkPanelsOnStartDraw"); }
  void handleOnFinishDrawing() override { record("handleOnFinishDrawing"); }
  // The fields are recorded in the order action, x, y, endAction, endX, endY; the calling-thread
  // test reads its expectation in this order to see where each argument of runInBackgroundThread
  // lands.
  void createNewBackgroundThread(const BackgroundAction& a) override {
    record("createNewBackgroundThread", a.action, a.x, a.y, a.endAction, a.endX, a.endY);
  }
  void createNewBackgroundThreadWithGlContext(const BackgroundAction& a) override {
    record("createNewBackgroundThreadWithGlContext", a.action, a.x, a.y, a.endAction, a.endX, a.endY);
  }
  void displayProcessingWaitCursor() override { record("displayProcessingWaitCursor"); }
  void removeWaitCursor() override { record("removeWaitCursor"); }
  void notifyProgress(double progress) override { record("notifyProgress", progress); }
  void startAnimation() override { record("startAnimation"); }
  void stopAnimation() override { record("stopAnimation"); }
  void onChangeNotSavedDiskFull() override { record("onChangeNotSavedDiskFull"); }
  void onChangeCannotBeUndone() override { record("onChangeCannotBeUndone"); }
  void startRetouching() override { record("startRetouching"); }
  // Hands back the held provider without recording anything, so writing a session leaves the call
  // list untouched.
  std::shared_ptr<ImageProvider> imageProvider() override { return provider; }
  // Takes over the restored provider; the recorded name lets the empty-session test prove that no
  // provider was set.
  void setImageProvider(std::shared_ptr<ImageProvider> restored) override {
    record("setImageProvider");
    provider = std::move(restored);
  }

  // Public so a test can set the provider a session should save and inspect the one a read
  // restored.
  std::shared_ptr<ImageProvider> provider;

 private:
  template <class... Arguments>
  void record(const char* name, Arguments... arguments) {
    std::ostringstream line;
    line << name;
    ((line << ' ' << arguments), ...);
    if (!platform::RunLoop::isMainThread()) line << " (worker)";
    // Only the push needs the lock; formatting and the thread check run before it is taken.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(line.str());
  }

  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

using Calls = std::vector<std::string>;

// A device of the model's type, the editing screen and the default root menu registered, and a
// main run loop on the virtual clock.
class MendoraUserInterfaceTest : public testing::Test {
 protected:
  // Members are built in declaration order, so the virtual run loop and the device profile exist
  // before the interface is made. The interface therefore takes its metrics from this profile, by
  // default an iPad3,1 tablet at 1024 x 768 and scale 2.
  explicit MendoraUserInterfaceTest(const char* model = "iPad3,1", UserInterfaceIdiom idiom = UserInterfaceIdiom::Pad,
                                    double width = 1024, double height = 768, double scale = 2)
      : device(SysInfoTestApi::profile(idiom, width, height, scale, model)), menu(view) {
    // The screen and the root menu become global before the interface is created, so the interface
    // finds these doubles.
    g_RetouchMainView = &view;
    RootMenu::setRootMenu(&menu);
    ui = std::make_unique<MendoraUserInterfaceImpl>();
  }
  // The globals are cleared first; the members, ui included, are destroyed afterwards in reverse
  // order, so the profile outlives the interface.
  ~MendoraUserInterfaceTest() override {
    RootMenu::setRootMenu(nullptr);
    g_RetouchMainView = nullptr;
  }

  testsupport::VirtualMainRunLoop mainLoop;
  SysInfoTestApi::ScopedProfile device;
  RecordingMainView view;
  DefaultRootMenu menu;
  // Held by pointer so it can be created in the constructor body, after the globals are set.
  std::unique_ptr<MendoraUserInterfaceImpl> ui;
};

// ---- Device answers ----

struct DeviceCase {
  const char* model;
  int deviceType;
  // The answers to code 6 for indices 0 to 4, in that order.
  double metrics[5];
  int deviceClass;
  double smallOriginalSide;  // code 144
  double secondSizeLimit;    // code 145
  double tapRetouchSize;     // code 146
  double dropSmallOriginal;  // code 147
  double largeTablet;        // code 6 index 7
};

// One row per model. Each row is checked under the same phone profile of 320 x 480 at scale 1, so
// only the model decides the answers.
const DeviceCase KDevices[] = {
    {"iPhone1,1", 1, {19, 13, 14, 0.75, 44}, 0, 2045, 2048, 400, 0, 0},
    {"iPod1,1", 3, {19, 13, 14, 0.75, 44}, 2, 2045, 2048, 400, 0, 0},
    {"iPhone2,1", 5, {19, 13, 14, 0.75, 44}, 0, 1023, 1024, 50, 1, 0},
    {"iPod3,1", 6, {19, 13, 14, 0.75, 44}, 2, 2045, 2048, 400, 0, 0},
    {"iPad1,1", 7, {25, 31, 33, 1.295, 57}, 2, 1023, 1024, 50, 1, 0},
    {"iPod4,1", 8, {38, 22, 11, 1.5, 88}, 5, 2045, 2048, 150, 1, 1},
    {"iPhone3,1", 9, {38, 22, 11, 1.5, 88}, 1, 2045, 2048, 150, 1, 1},
    {"iPhone3,2", 10, {38, 22, 11, 1.5, 88}, 1, 2045, 2048, 150, 1, 1},
    {"iPhone5,1", 13, {38, 22, 11, 1.5, 88}, 1, 4089, 4096, 200, 0, 0},
    {"iPad3,1", 14, {50, 68, 72, 2.59, 114}, 3, 4089, 4096, 200, 0, 0},
    {"iPod5,1", 15, {38, 22, 11, 1.5, 88}, 5, 2045, 2048, 150, 1, 0},
    {"iPad3,4", 16, {50, 68, 72, 2.59, 114}, 3, 4089, 4096, 200, 0, 0},
    {"iPad2,5", 17, {25, 31, 33, 1.295, 57}, 2, 2045, 2048, 400, 0, 0},
    {"iPhone7,2", 19, {38, 22, 11, 1.5, 88}, 1, 2045, 4096, 400, 0, 0},
    {"iPad6,7", 24, {50, 68, 72, 2.59, 114}, 3, 2045, 2048, 400, 0, 0},
    {"iPhone9,2", 28, {38, 22, 11, 1.5, 88}, 1, 2045, 4096, 400, 0, 0},
    // A model the table does not know: type 255.
    {"iPhone99,9", 255, {19, 31, 33, 1.295, 88}, -1, 2045, 2048, 400, 0, 0},
};

TEST(MendoraUserInterfaceDevices, AnswersTheToolsDeviceCodesFromTheDeviceType) {
  for (const DeviceCase& c : KDevices) {
    SCOPED_TRACE(c.model);
    const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 480, 1, c.model));
    ASSERT_EQ(SysInfo::sharedInfo().getDeviceType(), c.deviceType);
    MendoraUserInterfaceImpl ui;
    // Compared as doubles, since index 3 holds fractional values.
    for (int index = 0; index < 5; ++index) EXPECT_DOUBLE_EQ(ui.doUICommand(6, index, 0), c.metrics[index]);
    EXPECT_EQ(ui.getDeviceClass(), c.deviceClass);
    EXPECT_EQ(ui.doUICommand(144, 0, 0), c.smallOriginalSide);
    EXPECT_EQ(ui.doUICommand(145, 0, 0), c.secondSizeLimit);
    EXPECT_EQ(ui.doUICommand(146, 0, 0), c.tapRetouchSize);
    EXPECT_EQ(ui.doUICommand(147, 0, 0), c.dropSmallOriginal);
    EXPECT_EQ(ui.doUICommand(6, 7, 0), c.largeTablet);
  }
}

// The interface is made under a tablet profile that is gone before any query runs.
TEST(MendoraUserInterfaceDevices, MetricsAreChosenAtConstructionAndTablesAtEachCall) {
  std::unique_ptr<MendoraUserInterfaceImpl> ui;
  {
    const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(UserInterfaceIdiom::Pad, 1024, 768, 2, "iPad3,1"));
    ui = std::make_unique<MendoraUserInterfaceImpl>();
  }
  const SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 480, 1, "iPhone2,1"));
  // Index 4 and the device class still give the tablet's 114 and 3, fixed at construction, while
  // code 144 gives 1023, the current phone's value read at the call.
  EXPECT_EQ(ui->doUICommand(6, 4, 0), 114);
  EXPECT_EQ(ui->getDeviceClass(), 3);
  EXPECT_EQ(ui->doUICommand(144, 0, 0), 1023);
}

TEST(MendoraUserInterfaceDevices, DisplayScaleFollowsTheRetinaFlag) {
  for (const char* model : {"iPhone1,1", "iPad3,1"}) {
    const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(UserInterfaceIdiom::Pad, 1024, 768, 2, model));
    MendoraUserInterfaceImpl ui;
    // Index 6 is 2 on a retina display and 1 otherwise, whatever scale the profile states.
    EXPECT_EQ(ui.doUICommand(6, 6, 0), SysInfo::sharedInfo().getIsRetinaDisplay() ? 2 : 1) << model;
  }
}

// ---- Queries and settings ----

TEST_F(MendoraUserInterfaceTest, HintOffsetIsStoredInTheSettingsAndAnsweredPackedAsSigned) {
  // Setting the offset answers no value and stores both numbers in the shared settings.
  EXPECT_EQ(ui->doUICommand(139, -200, -100), KNone);
  EXPECT_EQ(Settings::sharedSettings().hintOffsetX(), -200);
  EXPECT_EQ(Settings::sharedSettings().hintOffsetY(), -100);
  // The answer is x shifted left by 16 plus the low 16 bits of y: -200 << 16 is -13107200, and
  // -100 in 16 bits is 65436, giving -13041764.
  EXPECT_EQ(ui->doUICommand(6, 5, 0), -13041764);

  ui->doUICommand(139, 30, 40);
  // With non-negative values the packing is plain: (30 << 16) | 40.
  EXPECT_EQ(ui->doUICommand(6, 5, 0), (30 << 16) | 40);
}

TEST_F(MendoraUserInterfaceTest, IndexesAndCodesWithoutAnAnswerGiveNoValue) {
  // Code 6 has no answer for index 8 and up or for negative indices.
  for (int index : {8, 100, -1}) EXPECT_EQ(ui->doUICommand(6, index, 0), KNone) << index;
  // Codes the tools send that nothing on this side answers.
  for (int code : {0, 65, 119, 142, 150, 999}) EXPECT_EQ(ui->doUICommand(code, 0, 0), KNone) << code;
  // Code 156 answers zero rather than no value.
  EXPECT_EQ(ui->doUICommand(156, 0, 0), 0);
}

TEST_F(MendoraUserInterfaceTest, ProgramSettingsAreReadFromTheSettings) {
  Settings& settings = Settings::sharedSettings();
  for (bool enabled : {false, true}) {
    settings.setHistoryEnabled(enabled);
    settings.setHideMenuOnDrawing(!enabled);
    // Index 4 follows the history setting and index 5 the hide-menu-on-drawing setting, each as 1
    // or 0; the loop flips both so each answer is seen both ways.
    EXPECT_EQ(ui->doUICommand(137, 4, 0), enabled ? 1 : 0);
    EXPECT_EQ(ui->doUICommand(137, 5, 0), enabled ? 0 : 1);
  }
  // Other indices, including negative ones, answer 0, not no value.
  EXPECT_EQ(ui->doUICommand(137, 7, 0), 0);
  EXPECT_EQ(ui->doUICommand(137, -1, 0), 0);
}

TEST_F(MendoraUserInterfaceTest, LanguageCodeCarriesTheSecondLetterInTheHighByte) {
  // The first two letters of LANGUAGE are packed with the first letter in the low byte. "en" gives
  // 0x6E65, and "ru_RU.UTF-8" gives 0x7572, because only "ru" counts.
  for (const auto& [language, code] : {std::pair{"en", 0x6E65}, std::pair{"ru_RU.UTF-8", 0x7572}}) {
    const testsupport::ScopedEnvironment variable("LANGUAGE", language);
    EXPECT_EQ(ui->doUICommand(161, 0, 0), code) << language;
  }
}

TEST_F(MendoraUserInterfaceTest, ScreenBoundsAreThoseOfTheMainScreen) {
  // Codes 107 and 108 give the current profile's screen width and height.
  EXPECT_EQ(ui->doUICommand(107, 0, 0), platform::DeviceProfile::current().screenWidth);
  EXPECT_EQ(ui->doUICommand(108, 0, 0), platform::DeviceProfile::current().screenHeight);
}

TEST_F(MendoraUserInterfaceTest, ConstantAnswers) {
  EXPECT_EQ(ui->typeName(), "MendoraUserInterfaceImpl");
  EXPECT_EQ(ui->getSelectionColor(), 0x00C78C73u);
  EXPECT_EQ(ui->getBackgroundColor(), 0x1A1E29FFu);
  EXPECT_TRUE(ui->shouldRestoreScreenAfterProcessing());
  EXPECT_FALSE(ui->areScrollBarsEnabled());
  // The answer ignores the amount passed in and is the largest int.
  EXPECT_EQ(ui->getAvailableTextureMemory(1 << 30), 2147483647);
  EXPECT_EQ(ui->getEmptyName(), "");
  EXPECT_EQ(ui->getHintState(), 0);
  // The hint state is only stored and read back.
  ui->setHintState(3);
  EXPECT_EQ(ui->getHintState(), 3);
}

// ---- The editing screen ----

TEST_F(MendoraUserInterfaceTest, CallingThreadMessagesReachTheScreenAtOnce) {
  // This call splits into separate undo and redo messages. No recorded line carries " (worker)",
  // so every message here reached the screen on the calling main thread without running the loop.
  ui->setUndoRedoEnabled(true, false);
  ui->onApplyChangesFinished();
  // Code 34 becomes onEditToolChanged, with its two arguments as tool and brush size.
  ui->doUICommand(34, 66, 12);
  // The second argument lands in endAction: the recorded "32 1 2 41 3 4" reads action 32, x 1, y
  // 2, endAction 41, endX 3, endY 4.
  ui->runInBackgroundThread(32, 41, 1, 2, 3, 4);
  ui->runInBackgroundThreadWithGLContext(37, 0, 5, 6, 0, 0);
  // Reports an opened image to the screen and also sets the imageWasOpened user default, which is
  // checked below.
  ui->onCurrentLayerChanged();
  EXPECT_EQ(view.calls(), (Calls{"setUndoEnabled 1", "setRedoEnabled 0", "onApplyChangesFinished",
                                 "onEditToolChanged 66 12", "createNewBackgroundThread 32 1 2 41 3 4",
                                 "createNewBackgroundThreadWithGlContext 37 5 6 0 0 0", "setImageOpenedState 1"}));
  EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("imageWasOpened"));
}

TEST_F(MendoraUserInterfaceTest, MenuSwitchIsRefusedWhenTheScreenRefuses) {
  for (bool refuses : {false, true}) {
    view.refuseMenus = refuses;
    // Starts out as the opposite of the expected result, so the check below proves that
    // canSwitchToMenu writes it.
    bool refuse = !refuses;
    EXPECT_EQ(ui->canSwitchToMenu(KMenuRemoval, refuse), !refuses);
    EXPECT_EQ(refuse, refuses);
  }
  // Both queries reach the screen, with the menu recorded as 3.
  EXPECT_EQ(view.calls(), (Calls{"canSwitchToMenu 3", "canSwitchToMenu 3"}));
}

TEST_F(MendoraUserInterfaceTest, ViewMessagesFromAWorkerArriveOnTheMainThreadInOrder) {
  // Every call here is made from a thread other than the main one.
  std::thread worker([this] {
    ui->onImageScaleChanged();
    ui->onStartDrawing();
    ui->onFinishDrawing();
    ui->doUICommand(47, 1, 0);
    ui->doUICommand(48, 0.25, 0);
    ui->doUICommand(47, 0, 0);
    ui->doUICommand(179, 0, 0);
    ui->doUICommand(179, 1, 0);
    ui->onChangeNotSavedDiskFull();
    ui->onChangeCannotBeUndone();
  });
  worker.join();
  // Nothing has arrived yet: the worker's messages wait on the main loop.
  EXPECT_TRUE(view.calls().empty());
  mainLoop.loop.runPending();
  // Running the loop delivers them in call order. Code 47 with 1 and then 0 shows and removes the
  // wait cursor, code 48 carries the progress, and code 179 with 0 and then 1 stops and starts the
  // animation.
  EXPECT_EQ(view.calls(),
            (Calls{"updateSlidersMaxSize", "hideWorkPanelsOnStartDraw", "handleOnFinishDrawing",
                   "displayProcessingWaitCursor", "notifyProgress 0.25", "removeWaitCursor", "stopAnimation",
                   "startAnimation", "onChangeNotSavedDiskFull", "onChangeCannotBeUndone"}));
}

TEST_F(MendoraUserInterfaceTest, ZoomNoticeWaitsForTheScaleAnimationFromAnyThread) {
  ui->onZoomChanged();
  // The worker's notice is posted to the main loop instead of being scheduled directly.
  std::thread([this] { ui->onZoomChanged(); }).join();
  // The worker's notice is scheduled when the main loop takes it over, here at the same time.
  mainLoop.loop.runPending();
  // At 0.2 seconds neither notice has fired, and at 0.21 both have. The delay therefore lies
  // between 0.2 and 0.21, counted from the same start for both notices.
  mainLoop.advance(0.2);
  EXPECT_TRUE(view.calls().empty());
  mainLoop.advance(0.01);
  EXPECT_EQ(view.calls(), (Calls{"notifyZoomChanged", "notifyZoomChanged"}));
}

// ---- The root menu ----

TEST_F(MendoraUserInterfaceTest, RootMenuCallsAndAnswers) {
  // The gesture call and code 118 both reach the root menu's two-finger double-tap handler; the
  // code answers no value.
  ui->onTwoFingersDoubleTap();
  EXPECT_EQ(ui->doUICommand(118, 0, 0), KNone);
  EXPECT_EQ(menu.calls(), (Calls{"handleTwoFingersDoubleTap", "handleTwoFingersDoubleTap"}));

  // Code 37 goes to the editing screen as startRetouching.
  EXPECT_EQ(ui->doUICommand(37, 0, 0), KNone);
  EXPECT_EQ(view.calls(), (Calls{"startRetouching"}));

  EXPECT_EQ(ui->doUICommand(155, 0, 0), 256);
  // The retina tablet: the 44-point bar in pixels; the bottom bar at the main screen's scale.
  EXPECT_EQ(ui->getToolbarHeight(), 88);
  EXPECT_EQ(ui->getBottomPanelHeight(), static_cast<int>(47 * platform::DeviceProfile::current().scale));
}

class MendoraUserInterfacePhoneTest : public MendoraUserInterfaceTest {
 protected:
  // A 414 x 736 phone at scale 3.
  MendoraUserInterfacePhoneTest() : MendoraUserInterfaceTest("iPhone7,1", UserInterfaceIdiom::Phone, 414, 736, 3) {}
};

TEST_F(MendoraUserInterfacePhoneTest, TopBarIsTallerOnA5_5InchDisplay) {
  // The expectation below depends on this profile counting as a 5.5 inch display.
  ASSERT_TRUE(SysInfo::is5_5InchDisplay());
  EXPECT_EQ(ui->getToolbarHeight(), 47 * 2);
}

// ---- The undo and session store ----

TEST_F(MendoraUserInterfaceTest, UndoBlobsGoToTheStore) {
  // Blobs are saved into the active session.
  ui->setActiveSession(3);
  const char blob[] = "undo blob";
  const int id = ui->saveUndoData(blob, sizeof blob);
  ASSERT_GT(id, 0);
  int length = 0;
  // Returns a heap buffer and sets length to its size; the caller frees the buffer with std::free.
  void* loaded = ui->loadUndoData(id, length);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(length, static_cast<int>(sizeof blob));
  EXPECT_EQ(std::memcmp(loaded, blob, sizeof blob), 0);
  std::free(loaded);
  // A deleted blob goes once the next session save has been committed.
  ui->deleteUndoData(id);
  // Writing the session documents and then flushing commits the deletion.
  ui->writeSessionDocuments({{"main.xml", "<main/>"}});
  ASSERT_TRUE(UndoDataManager::flushCache(true));
  EXPECT_EQ(ui->loadUndoData(id, length), nullptr);

  ui->setLastUndoFileNumber(400);
  // The number reaches the undo store unchanged.
  EXPECT_EQ(UndoDataManager::getLastFileNumber(), 400);
}

TEST_F(MendoraUserInterfaceTest, SessionDocumentsFoldersAndTheLastSession) {
  ui->setActiveSession(7);
  // The interface answers with the undo store's directory for the active session.
  EXPECT_EQ(fs::path(ui->getSessionDirectory()), fs::path(UndoDataManager::getSessionDirectory()));
  ui->writeSessionDocuments({{"main.xml", "<main/>"}, {"active.xml", "<active/>"}});
  ui->writeSessionData("extra.dat", "xyz", 3);
  // Session writes are cached, so the flush must succeed before they are read back.
  ASSERT_TRUE(UndoDataManager::flushCache(true));
  for (const auto& [name, text] : {std::pair{"main.xml", "<main/>"}, std::pair{"active.xml", "<active/>"},
                                   std::pair{"extra.dat", "xyz"}}) {
    int size = 0;
    char* data = static_cast<char*>(ui->readSessionData(name, size));
    ASSERT_NE(data, nullptr) << name;
    EXPECT_EQ(std::string(data), text);
    std::free(data);
  }
  const std::string unique = ui->createUniqueSessionFile();
  // Unique session files are created inside the active session's directory.
  EXPECT_EQ(fs::path(unique).parent_path(), fs::path(ui->getSessionDirectory()));

  // Starts with an unrelated entry, to show that the call replaces the list rather than appending
  // to it.
  std::vector<int> ids{99};
  ui->getAvailableSessionIds(ids);
  EXPECT_EQ(ids, UndoDataManager::getAvailableSessionsIds());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 7), ids.end());

  // Session 8 becomes active first, so the session being removed is not the active one.
  ui->setActiveSession(8);
  ui->removeSessionDirectory(7);
  ui->getAvailableSessionIds(ids);
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 7), ids.end());

  // The last session id is read from the shared settings.
  Settings::sharedSettings().setLastSessionId(8);
  EXPECT_EQ(ui->getLastSessionId(), 8);
}

TEST_F(MendoraUserInterfaceTest, SessionFileLivesInTheTemporaryFolder) {
  const fs::path path = fs::path(platform::temporaryFolder()) / "session.dat";
  // Removing any earlier file makes the read-only open fail, which shows that it creates nothing.
  fs::remove(path);
  EXPECT_EQ(ui->openSessionFile("rb"), nullptr);
  // Opening for writing creates the file at that path.
  FILE* file = ui->openSessionFile("wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(fs::exists(path));
}

// ---- The bundle ----

TEST_F(MendoraUserInterfaceTest, ResourcesAreReadFromTheBundle) {
  void* data = nullptr;
  unsigned long size = 0;
  // Yields a heap copy of the file and its size. Each bundle file holds its own name, so the bytes
  // read equal the name.
  ui->readResource(std::string("dot.png"), data, size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(data), size), "dot.png");
  std::free(data);

  // A missing resource sets the data to null and the size to zero.
  ui->readResource(std::string("missing.png"), data, size);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(MendoraUserInterfaceTest, ResourcePathPrefersTheDeviceVariant) {
  // Under the tablet profile, the suffix helper gives the retina-tablet name that the path lookup
  // is expected to prefer.
  ASSERT_EQ(SysInfo::appendDeviceSuffics("knob.png"), "knob@2x~ipad.png");
  const fs::path bundle = std::getenv("MENDORA_BUNDLE_DIR");
  ASSERT_NE(ui->getResourcePath("knob", "png"), nullptr);
  EXPECT_EQ(fs::path(ui->getResourcePath("knob", "png")), bundle / "knob@2x~ipad.png");
  ASSERT_NE(ui->getResourcePath("dot", "png"), nullptr);
  // With no variant file, the plain name is found.
  EXPECT_EQ(fs::path(ui->getResourcePath("dot", "png")), bundle / "dot.png");
  // Neither name exists, so the answer is null.
  EXPECT_EQ(ui->getResourcePath("missing", "png"), nullptr);
}

TEST_F(MendoraUserInterfaceTest, AtlasQueriesZeroTheirOutputs) {
  vect2<float> size(3, 4);
  // Each lookup returns 0 and zeroes whatever outputs it is given; null outputs are accepted.
  EXPECT_EQ(ui->getSubTexture("a", 1, 2, &size), 0u);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(size.y, 0);
  int width = 5, height = 6;
  EXPECT_EQ(ui->getSubTextureSizedAlt("a", 1, 2, 3, &width, &height), 0u);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(ui->getSubTextureSized("a", 1, 2, 3, nullptr, nullptr), 0u);
}

TEST_F(MendoraUserInterfaceTest, TheOpenImagesProviderTravelsWithTheSession) {
  // The provider types must be registered with the session serialiser before any writing or
  // reading.
  registerImageProviderSessionTypes();
  auto written = std::make_shared<PNGImageProvider>();
  written->setOriginalSize({640, 480});
  written->setOrientation(3);
  view.provider = written;
  // The provider comes from the screen's imageProvider and is written under "image_provider".
  const std::string document = mendora_test::writeSession("ui", *ui);
  EXPECT_NE(document.find("image_provider"), std::string::npos);

  view.provider.reset();
  // A separate interface reads the document, so the provider is rebuilt from the document alone
  // and handed to the screen through setImageProvider.
  MendoraUserInterfaceImpl reader;
  ASSERT_TRUE(mendora_test::readSession(document, "ui", reader));
  auto* restored = dynamic_cast<PNGImageProvider*>(view.provider.get());
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->originalSize().width, 640);
  EXPECT_EQ(restored->originalSize().height, 480);
  EXPECT_EQ(restored->orientation(), 3);

  // A session saved with no image open restores none.
  view.provider.reset();
  view.clear();
  // With no provider held, the written session restores none, and the screen receives no call at
  // all.
  const std::string empty = mendora_test::writeSession("ui", *ui);
  ASSERT_TRUE(mendora_test::readSession(empty, "ui", reader));
  EXPECT_EQ(view.provider, nullptr);
  EXPECT_TRUE(view.calls().empty());
}

}  // namespace
