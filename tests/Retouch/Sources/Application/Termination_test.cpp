// Closing the window while a removal runs: the removal is cancelled and awaited, the undo store flushed, nothing left running.
#include "MendoraAppTest.h"

#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "tests/support/TestJpeg.h"

namespace application_test {
namespace {

constexpr int KPhotoWidth = 800, KPhotoHeight = 600;
// The dark square brushed over, in photo pixels.
constexpr int KObjectLeft = 300, KObjectTop = 200, KObjectSide = 200;
using retouch_codes::KActionSetBrushSize;
using retouch_codes::KActionSetEditTool;
using retouch_codes::KActionHasWork;

class ClosingDuringARemoval : public MendoraAppTest {
 protected:
  vect2<float> onScreen(float x, float y) {
    vect2<float> point;
    screen().retouchView()->performInScope([&] { point = getPhotoEditor()->imageToScreen(x, y); });
    return point;
  }
  // One finger along the row, a frame apart.
  void stroke(float y) {
    OpenGLRetouchView& view = *screen().retouchView();
    std::vector<vect2<float>> points;
    for (float x = KObjectLeft - 20; x <= KObjectLeft + KObjectSide + 20; x += 30) points.push_back(onScreen(x, y));
    for (size_t i = 0; i < points.size(); ++i) {
      const EGLTouchType type = i == 0 ? KTouchBegan : KTouchMoved;
      view.touchModel(1, static_cast<int>(points[i].x), static_cast<int>(points[i].y), type, clock.now());
      clock.advance(1.0 / 60);
      application->runLoop().runPending();
    }
    view.touchModel(1, static_cast<int>(points.back().x), static_cast<int>(points.back().y), KTouchEnded, clock.now());
  }
};

TEST_F(ClosingDuringARemoval, CancelsAndAwaitsItThenFlushesTheStore) {
  const std::string photo = folder.file("object.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, KPhotoWidth, KPhotoHeight, KObjectLeft, KObjectTop, KObjectSide));
  launchAndStart(photo);
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  ASSERT_TRUE(pumpUntilIdle());
  screen().retouchView()->performInScope([] {
    getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(AppDelegate::KRemovalMenu), true);
    getPhotoEditor()->doAction(KActionSetEditTool, KEditToolBrush, 0);
    getPhotoEditor()->doAction(KActionSetBrushSize, 24, 0);
  });
  ASSERT_TRUE(pumpUntilIdle());
  for (float y = KObjectTop - 20; y <= KObjectTop + KObjectSide + 20; y += 30) stroke(y);
  ASSERT_TRUE(pumpUntilIdle());
  double pending = 0;
  screen().retouchView()->performInScope([&] { pending = getPhotoEditor()->doAction(KActionHasWork, 0, 0); });
  ASSERT_EQ(pending, 1) << "something is marked for removal";

  screen().startRetouching();
  ASSERT_TRUE(pumpUntil([this] { return screen().runningJobs() > 0; })) << "the removal runs";
  ASSERT_EQ(screen().activeMenu(), AppDelegate::KRemovalMenu);
  application->terminate();
  EXPECT_EQ(delegate->manager(), nullptr) << "the termination ended with the screens gone";
  EXPECT_EQ(storeSaves, 1);
  EXPECT_TRUE(UndoDataManager::flushCache(true)) << "nothing left to write";
}

}  // namespace
}  // namespace application_test
