// The removal menu's fixtures.
#include "RemovalToolTestFixture.h"

#include <mutex>
#include <ostream>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "tests/support/ControlTouch.h"

namespace removal_tool_test {

namespace {

// The photo: 400 x 300 with a dark square of 100 in its middle.
constexpr int kRemovalPhotoWidth = 400;
// The dark square spans x 150 to 250 and y 100 to 200, so it sits centred in the 400 x 300 photo:
// 150 + 100 / 2 = 200 is half the width and 100 + 100 / 2 = 150 is half the height.
constexpr int kRemovalPhotoHeight = 300;
constexpr int kRemovalObjectLeft = 150;
constexpr int kRemovalObjectTop = 100;
constexpr int kRemovalObjectSide = 100;

// A function-local static is built on first use. It guards the saved document, which every
// instance and the static lastActiveDocument share.
std::mutex& removalSavedDocumentMutex() {
  static std::mutex mutex;
  return mutex;
}

// Holds the text of the last "active.xml" written. It stays empty until such a write happens.
std::string& removalSavedActiveDocument() {
  static std::string document;
  return document;
}

}  // namespace

// While refuseBlobs is set, the data is answered with 0 and never reaches the base store.
// Otherwise the base decides.
int RemovalToolSavingUserInterface::saveUndoData(const void* data, int length) {
  return refuseBlobs ? 0 : MendoraUserInterfaceImpl::saveUndoData(data, length);
}

void RemovalToolSavingUserInterface::writeSessionDocuments(
    const std::vector<std::pair<std::string, std::string>>& documents) {
  for (const auto& [name, text] : documents) {
    // Only the entry named "active.xml" is kept. If the list holds it more than once, the last one
    // wins. The lock is taken per kept entry.
    if (name != "active.xml") continue;
    std::lock_guard<std::mutex> lock(removalSavedDocumentMutex());
    removalSavedActiveDocument() = text;
  }
  // The base still receives every document, unchanged, after the copy is taken.
  MendoraUserInterfaceImpl::writeSessionDocuments(documents);
}

std::string RemovalToolSavingUserInterface::lastActiveDocument() {
  // The copy is returned under the same lock, so a write on another thread cannot change it
  // mid-copy.
  std::lock_guard<std::mutex> lock(removalSavedDocumentMutex());
  return removalSavedActiveDocument();
}

std::ostream& operator<<(std::ostream& out, const RemovalToolDevice& device) { return out << device.name; }

// ---- RemovalToolRecordingRootMenu ----

void RemovalToolRecordingRootMenu::initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) {
  // The delegate is stored before the base initialisation, so any engine work asked for during it
  // already has a screen to run in.
  m_screen = &delegate;
  DefaultRootMenu::initRootMenuWithView(view, delegate);
}

void RemovalToolRecordingRootMenu::performInEngineScope(const char* what, std::function<void()> work) {
  // Before initRootMenuWithView has run there is no screen, and the work is dropped without
  // running.
  if (m_screen) m_screen->performInEngineScope(what, std::move(work));
}

void RemovalToolRecordingRootMenu::setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                                                      const std::string& title) {
  registeredMenu = menu;
  DefaultRootMenu::setCurrentToolMenu(menu, menuId, bottomMenuType, title);
}

// Calls from index m_taken on are checked. An empty prefix list takes each one; otherwise a call
// is taken once if it starts with any prefix (rfind at 0). For example, with calls {"show a",
// "hide b", "show c"}, m_taken 0 and prefixes {"show"}, the result is {"show a", "show c"} and
// m_taken becomes 3.
std::vector<std::string> RemovalToolRecordingRootMenu::take(const std::vector<std::string>& prefixes) {
  const std::vector<std::string> all = calls();
  std::vector<std::string> taken;
  for (size_t i = m_taken; i < all.size(); ++i) {
    if (prefixes.empty()) taken.push_back(all[i]);
    for (const std::string& prefix : prefixes)
      if (all[i].rfind(prefix, 0) == 0) {
        taken.push_back(all[i]);
        break;
      }
  }
  // The mark moves past every call, including ones that matched no prefix, so a later take never
  // returns them.
  m_taken = all.size();
  return taken;
}

// ---- RemovalToolScreenTest ----

RemovalToolScreenTest::RemovalToolScreenTest(const RemovalToolDevice& device)
    : m_device(SysInfoTestApi::profile(device.idiom, device.width, device.height, device.scale)) {
  recordingTools = false;
}

void RemovalToolScreenTest::SetUp() {
  // The static initialiser runs once per process, so the tools are registered and installed only
  // during the first test's SetUp.
  static const bool installed = [] {
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    return true;
  }();
  (void)installed;
  EditingScreenTest::SetUp();
  // Each test starts from the sizes a new photo starts with.
  EditingRootMenu::resetAllToolsParamsToDefaultValues();
  // The flag is static and outlives a test, so each test starts with blobs accepted.
  RemovalToolSavingUserInterface::refuseBlobs = false;
  // The factory that was installed before is kept so TearDown can put it back.
  m_previousFactory = MenuFactoryManager::installMenuFactoryMaker(getMenuFactory);
}

void RemovalToolScreenTest::TearDown() {
  // The screen closes while this test's factory is still installed, and only then is the earlier
  // one restored.
  closeScreen();
  MenuFactoryManager::installMenuFactoryMaker(m_previousFactory);
  EditingScreenTest::TearDown();
}

// Pumps first so queued work has run, then asks the editor inside the view's scope. Pumps again
// for any work the action queued. The answer stays KNoValue if the scope never runs the work.
double RemovalToolScreenTest::query(int action) {
  EXPECT_TRUE(pumpUntilIdle());
  double answer = PhotoEditorAction::KNoValue;
  screen->retouchView()->performInScope([&] { answer = getPhotoEditor()->doAction(action, 0, 0); });
  EXPECT_TRUE(pumpUntilIdle());
  return answer;
}

CustomTitleIconButton* RemovalToolScreenTest::rowButton(ui::View* row, int tag) {
  // Only the row's direct subviews are searched, and the first button with the tag wins.
  if (row == nullptr) return nullptr;
  for (const std::unique_ptr<ui::View>& subview : row->subviews())
    if (auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get()); button && button->tag() == tag)
      return button;
  return nullptr;
}

void RemovalToolScreenTest::tap(ui::Control& control) {
  // The middle is taken in the control's own bounds: a 60 x 40 button is touched at (30, 20).
  const ui::Point middle{control.bounds().size.width / 2, control.bounds().size.height / 2};
  std::weak_ptr<const void> alive = control.lifetime();
  testsupport::touchControl(control, ui::TouchPhase::Began, middle);
  // If the Began touch destroyed the control, its lifetime has expired and no Ended touch is sent
  // to it.
  if (!alive.expired()) testsupport::touchControl(control, ui::TouchPhase::Ended, middle);
  EXPECT_TRUE(pumpUntilIdle());
}

void RemovalToolScreenTest::openPhotoWithObject() {
  const std::string path = temporaryFile("removal.jpg");
  writeJpeg(path, kRemovalPhotoWidth, kRemovalPhotoHeight, kRemovalObjectLeft, kRemovalObjectTop, kRemovalObjectSide);
  ASSERT_TRUE(screen->openImageFromURL(path));
  ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
  ASSERT_TRUE(pumpUntilIdle());
}

// Eleven points at x = 150, 160, ..., 250 along y = 150 are converted to engine screen pixels
// inside the view's scope.
void RemovalToolScreenTest::strokeOverObject() {
  OpenGLRetouchView& view = *screen->retouchView();
  std::vector<vect2<float>> points;
  view.performInScope([&] {
    const float y = kRemovalObjectTop + kRemovalObjectSide / 2.0f;
    for (int x = kRemovalObjectLeft; x <= kRemovalObjectLeft + kRemovalObjectSide; x += 10)
      points.push_back(getPhotoEditor()->imageToScreen(static_cast<float>(x), y));
  });
  ASSERT_TRUE(pumpUntilIdle());
  // The engine's screen is in pixels, touches in points.
  const double scale = view.backingWidth() / view.bounds().size.width;
  auto touch = [&](vect2<float> p, EGLTouchType type) {
    // Each touch uses finger id 1 and advances the clock by one frame of 1/60 s, so every event
    // has its own timestamp.
    view.touchModel(1, static_cast<int>(p.x / scale), static_cast<int>(p.y / scale), type, mainLoop.clock.now());
    mainLoop.advance(1.0 / 60);
  };
  // Began at the first point, Moved for the other ten, and Ended repeated at the last point.
  touch(points.front(), KTouchBegan);
  for (size_t i = 1; i < points.size(); ++i) touch(points[i], KTouchMoved);
  touch(points.back(), KTouchEnded);
  ASSERT_TRUE(pumpUntilIdle());
}

void RemovalToolScreenTest::settle() {
  // One frame lets anything scheduled for the next frame start before the queued work is drained.
  mainLoop.advanceByFrames(1);
  EXPECT_TRUE(pumpUntilIdle());
}

// ---- RemovalToolEngineTest ----

void RemovalToolEngineTest::SetUp() {
  RemovalToolScreenTest::SetUp();
  startScreen();
  // The real root menu is built on the screen's view with the screen as its delegate, then made
  // the global root menu.
  rootMenu.initRootMenuWithView(screen->view(), *screen);
  RootMenu::setRootMenu(&rootMenu);
}

void RemovalToolEngineTest::TearDown() {
  // The tools go with the editor and unregister their menus from this root menu.
  closeScreen();
  RemovalToolScreenTest::TearDown();
}

void RemovalToolEngineTest::choose(int mode) {
  // Passes the removal tool with the mode, false and an empty rectangle, as the tools menu does.
  rootMenu.mainMenuBtnPressedWithType(EditingRootMenu::KToolRemoval, mode, false, ui::Rect());
  EXPECT_TRUE(pumpUntilIdle());
}

CustomButton* RemovalToolEngineTest::goButton() const {
  RemovalToolMenu* removal = menu();
  // Null when no removal menu is registered or it has no work panel.
  return removal && removal->workPanel() ? removal->workPanel()->goButton() : nullptr;
}

// ---- RemovalToolRecordingTest ----

void RemovalToolRecordingTest::SetUp() {
  RemovalToolScreenTest::SetUp();
  // Installed before the screen starts, so the menu that an engine switch creates registers with
  // the recorder.
  RootMenu::setRootMenu(&recorder);
  // The screen is started with the saving interface, so refuseBlobs and lastActiveDocument apply
  // to it.
  startScreen([]() -> PhotoEditorUserInterface* { return new RemovalToolSavingUserInterface; });
}

void RemovalToolRecordingTest::buildMode(int mode) {
  screen->performInEngineScope("switching to the removal",
                               [] { getPhotoEditor()->switchToMenu(KMenuRemoval, true); });
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_NE(menu(), nullptr);
  // Indexed by mode, so the mode must be 0, 1 or 2.
  static const char* const titles[] = {"Objects", "Lines", "Spots"};
  std::unique_ptr<ui::View> row = menu()->createWorkViewWithTitle(titles[mode], mode);
  ASSERT_NE(row, nullptr);
  // The shown row becomes the recorder's work panel, which is the view getWorkPanel and
  // getCurrentWorkView answer.
  recorder.workPanel = screen->view().addSubview(std::move(row));
  ASSERT_TRUE(pumpUntilIdle());
  // Taking with no prefixes discards the calls made so far, so a test's later takes see only what
  // follows the build.
  recorder.take({});
}

}  // namespace removal_tool_test
