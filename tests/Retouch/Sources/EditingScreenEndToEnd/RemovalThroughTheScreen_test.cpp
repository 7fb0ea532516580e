// The editing screen with the program's own tools: a 12-megapixel photo opened and fitted, an object
// brushed and removed, undone and redone, and the session restored by a new screen.
#include "EditingScreenTest.h"

#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Sessions/SessionManagerImpl.h"
#include "tests/common/Sessions/SessionManagerTestApi.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/TestPhotoEditor.h"

namespace editing_screen_test {
namespace {

using testsupport::ObjectPhoto;
using testsupport::Rgb;
using testsupport::showsObject;
using testsupport::showsSurroundings;
using retouch_codes::KActionSetBrushSize;
using retouch_codes::KActionSetEditTool;

// Runs the program's installed tools on a screen with a 640 by 480 pad profile and reads back what
// the view draws.
class RemovalThroughTheScreen : public EditingScreenTest {
 protected:
  // Set in the constructor, so the flag is already cleared when SetUp starts the screen.
  RemovalThroughTheScreen() { recordingTools = false; }

  // A larger screen than the other tests', so that the screenshots show something.
  SysInfoTestApi::ScopedProfile largeScreen{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 640, 480, 1)};

  void SetUp() override {
    EditingScreenTest::SetUp();
    // A static local is initialised once per process, so the registration and installation run for
    // the first test only and never twice.
    static const bool installed = [] {
      registerPhotoEditorToolSessionTypes();
      installPhotoEditorTools();
      return true;
    }();
    (void)installed;
    // The screen is started only after the tools are installed.
    startScreen();
  }

  // The view's last frame, rows from the top.
  std::vector<uint8_t> frame() {
    OpenGLRetouchView& view = *screen->retouchView();
    OpenGLRetouchView::Scope scope = view.tryScope();
    EXPECT_TRUE(scope);
    // The texture comes back with its rows bottom first; the loop copies source row height - 1 - y
    // to row y, so with a height of h the top row is source row h - 1.
    std::vector<uint8_t> pixels = mendora_test::readTexture(view.framebufferTexture(), view.backingWidth());
    // Each row holds backingWidth pixels of four bytes, RGBA.
    const size_t row = static_cast<size_t>(view.backingWidth()) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < view.backingHeight(); ++y)
      std::copy_n(pixels.begin() + static_cast<long>(row * (view.backingHeight() - 1 - y)), row,
                  flipped.begin() + static_cast<long>(row * y));
    return flipped;
  }
  Rgb at(const std::vector<uint8_t>& pixels, int x, int y) {
    // Pixels are stored row after row, four bytes each: x = 1, y = 2 on a width of 640 gives (2 *
    // 640 + 1) * 4 = 5124; alpha is dropped.
    const size_t i = (static_cast<size_t>(y) * screen->retouchView()->backingWidth() + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Where a photo pixel is on the screen.
  vect2<float> onScreen(float x, float y) {
    vect2<float> point;
    // The conversion has to run inside the view's scope, so the point is passed out by reference.
    screen->retouchView()->performInScope([&] { point = getPhotoEditor()->imageToScreen(x, y); });
    return point;
  }
  void savePng(const std::vector<uint8_t>& pixels, const std::string& name) {
    const char* folder = std::getenv("MENDORA_SCREENSHOT_DIR");
    // Screenshots are written only when MENDORA_SCREENSHOT_DIR is set; otherwise the call does
    // nothing.
    if (folder == nullptr) return;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen->retouchView()->backingWidth());
    image.height = static_cast<png_uint_32>(screen->retouchView()->backingHeight());
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed; they are written top first,
    // as frame() returns them.
    EXPECT_TRUE(png_image_write_to_file(&image, (std::string(folder) + "/" + name).c_str(), 0, pixels.data(), 0,
                                        nullptr));
  }
  // One finger along the points, a frame apart.
  void stroke(const std::vector<vect2<float>>& points) {
    auto touch = [&](vect2<float> p, EGLTouchType type) {
      // Each touch uses finger 1 and is stamped with the main loop's clock, which then advances by
      // 1/60 s; the coordinates are truncated to whole numbers.
      screen->retouchView()->touchModel(1, static_cast<int>(p.x), static_cast<int>(p.y), type, mainLoop.clock.now());
      mainLoop.advance(1.0 / 60);
    };
    touch(points.front(), KTouchBegan);
    for (size_t i = 1; i < points.size(); ++i) touch(points[i], KTouchMoved);
    // The last point is sent again as the end, so a single point gives a began and an ended at the
    // same place.
    touch(points.back(), KTouchEnded);
  }
};

TEST_F(RemovalThroughTheScreen, APhotoIsFittedAnObjectRemovedUndoneAndRedone) {
  const std::string path = temporaryFile("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(path));
  // A plain path with no scheme is accepted here.
  ASSERT_TRUE(screen->openImageFromURL(path));
  ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advanceByFrames(0.5);
  const std::vector<uint8_t> fitted = frame();
  savePng(fitted, "fitted.png");
  // The view is square, so side serves as both its width and its height.
  const int side = screen->retouchView()->backingWidth();
  // The photo fills the screen (4:3 like the photo), centred in the square view.
  const Rgb left = at(fitted, side / 4, side / 2);
  EXPECT_NEAR(left.b, 128, 12) << "the photo's blue channel is 128 outside the object";
  EXPECT_NEAR(left.r, 64, 20) << "a quarter across the photo";
  const vect2<float> objectCentre = onScreen(ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  EXPECT_NEAR(objectCentre.x, side / 2, 2) << "the photo is centred";
  EXPECT_TRUE(showsObject(at(fitted, side / 2, side / 2))) << "the object is shown";

  // Brush over the object with the removal tool, through its actions and one finger.
  screen->retouchView()->performInScope([] {
    // The removal menu, the brush tool and a brush size of 24 are set through engine actions
    // inside the view's scope.
    getPhotoEditor()->switchToMenu(KMenuRemoval, true);
    getPhotoEditor()->doAction(KActionSetEditTool, KEditToolBrush, 0);
    getPhotoEditor()->doAction(KActionSetBrushSize, 24, 0);
  });
  ASSERT_TRUE(pumpUntilIdle());
  for (const std::vector<testsupport::PhotoPoint>& row : testsupport::strokesOverObject()) {
    std::vector<vect2<float>> points;
    // Each row of photo points is mapped to screen points and drawn as one finger stroke.
    for (const testsupport::PhotoPoint& point : row) points.push_back(onScreen(point.x, point.y));
    stroke(points);
  }
  ASSERT_TRUE(pumpUntilIdle());
  double pending = 0;
  // The action's return value is carried out of the scope by reference.
  screen->retouchView()->performInScope([&] { pending = getPhotoEditor()->doAction(32, 0, 0); });
  ASSERT_EQ(pending, 1) << "the brushed object waits for removal";

  // The removal's end is detected by the root menu's handleRetouchFinished call, which the pump
  // loop waits for.
  RootMenu::rootMenu().processImage();
  ASSERT_TRUE(pumpUntil([this] { return !rootMenuCalls({"handleRetouchFinished"}).empty(); }));
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advanceByFrames(0.5);
  const std::vector<uint8_t> removed = frame();
  savePng(removed, "removed.png");
  EXPECT_TRUE(showsSurroundings(at(removed, side / 2, side / 2))) << "the object is gone";
  EXPECT_TRUE(screen->retouchView()->isAnimating()) << "the engine restarted the timer";

  // After undo and after redo, the loop is pumped and frames are advanced before the centre pixel
  // is sampled.
  screen->onUndo();
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advanceByFrames(0.5);
  EXPECT_TRUE(showsObject(at(frame(), side / 2, side / 2))) << "undo brings the object back";
  screen->onRedo();
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advanceByFrames(0.5);
  EXPECT_TRUE(showsSurroundings(at(frame(), side / 2, side / 2))) << "redo removes it again";
  // The undo cache must be flushed successfully before the screen is closed and the session is
  // read back.
  EXPECT_TRUE(UndoDataManager::flushCache(true));

  // As at a new launch: another screen with a new editor and session manager restores the session.
  EActiveMenu savedMenu = KMenuIdle;
  screen->retouchView()->performInScope([&] {
    savedMenu = getPhotoEditor()->getActiveMenu();
    // The active session id is stored as the last session, which is what canRestoreLastSession
    // checks.
    Settings::sharedSettings().setLastSessionId(getSessionManager()->getActiveSessionId());
  });
  ASSERT_TRUE(pumpUntilIdle());
  closeScreen();
  // Resetting the session manager between closing and starting makes the new screen begin like a
  // fresh launch.
  SessionManagerTestApi::reset();
  startScreen();
  // The listed session must pass the same checks as in the session tests before it is restored.
  ASSERT_TRUE(RetouchViewController::canRestoreLastSession());
  screen->restoreLastSession();
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advanceByFrames(0.5);
  EActiveMenu restoredMenu = KMenuIdle;
  screen->retouchView()->performInScope([&] { restoredMenu = getPhotoEditor()->getActiveMenu(); });
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(restoredMenu, savedMenu) << "the tool of the saved session is active again";
  EXPECT_TRUE(showsSurroundings(at(frame(), side / 2, side / 2))) << "the restored photo shows the removal";
  // Undoing on the new screen shows that the history was restored along with the image.
  screen->onUndo();
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advanceByFrames(0.5);
  EXPECT_TRUE(showsObject(at(frame(), side / 2, side / 2))) << "the restored history undoes the removal";
}

}  // namespace
}  // namespace editing_screen_test
