// A removal under way when the window closes or a file is handed over: the removal is cancelled and awaited without a lock the run needs, then the program goes on.
#include "MendoraAppTest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "tests/support/DefaultRootMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/RunLoop.h"
#include "tests/common/OpenGL/PhotoEditor/PhotoEditorImplTestApi.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/Watchdog.h"

namespace application_test {
namespace {

constexpr int KPhotoWidth = 800, KPhotoHeight = 600;
// The dark square brushed over, in photo pixels.
constexpr int KObjectLeft = 300, KObjectTop = 200, KObjectSide = 200;
constexpr auto KDeadlockBound = std::chrono::seconds(60);
using retouch_codes::KActionSetBrushSize;
using retouch_codes::KActionSetEditTool;
using retouch_codes::KActionHasWork;
using retouch_codes::KActionRemoval;

// A job's scope (view lock, GL lock, context) held on a thread of its own from construction until
// the main thread has run a step posted to it, or until the bound: a main thread that waits for
// the locks instead of queueing its engine calls runs nothing meanwhile.
class JobScopeHolder {
 public:
  explicit JobScopeHolder(OpenGLRetouchView& view)
      : m_thread([this, &view] {
          OpenGLRetouchView::Scope scope = view.blockingScope();
          {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_holding = true;
          }
          m_changed.notify_all();
          platform::RunLoop::main().performOnMainThread(
              [this] {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_mainLoopRan = true;
                m_changed.notify_all();
              },
              false);
          std::unique_lock<std::mutex> lock(m_mutex);
          m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_mainLoopRan; });
          m_ranWhileHeld = m_mainLoopRan;
        }) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_holding; });
  }
  ~JobScopeHolder() {
    if (m_thread.joinable()) m_thread.join();
  }
  // Whether the main loop ran while the scope was held; waits for the holder to let go.
  bool mainLoopRanWhileHeld() {
    if (m_thread.joinable()) m_thread.join();
    return m_ranWhileHeld;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_holding = false;
  bool m_mainLoopRan = false;
  bool m_ranWhileHeld = false;
  std::thread m_thread;
};

class DuringARemoval : public MendoraAppTest {
 protected:
  // The removal's progress is observed through a recording root menu, installed before the
  // program makes the editing screen, which then uses it in place of its own.
  DuringARemoval() { RootMenu::setRootMenu(&recordingRootMenu); }
  ~DuringARemoval() override { RootMenu::setRootMenu(nullptr); }
  // The photo open in the removal tool, its dark square brushed over row by row.
  void markTheObject() {
    const std::string photo = folder.file("object.jpg");
    ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, KPhotoWidth, KPhotoHeight, KObjectLeft, KObjectTop, KObjectSide));
    launchAndStart(photo);
    ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
    ASSERT_TRUE(pumpUntilIdle());
    screen().retouchView()->performInScope([] {
      getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(RetouchViewController::KMenuRemoval), true);
      getPhotoEditor()->doAction(KActionSetEditTool, KEditToolBrush, 0);
      getPhotoEditor()->doAction(KActionSetBrushSize, 24, 0);
    });
    ASSERT_TRUE(pumpUntilIdle());
    for (float y = KObjectTop - 20; y <= KObjectTop + KObjectSide + 20; y += 30) stroke(y);
    ASSERT_TRUE(pumpUntilIdle());
    double pending = 0;
    screen().retouchView()->performInScope([&] { pending = getPhotoEditor()->doAction(KActionHasWork, 0, 0); });
    ASSERT_EQ(pending, 1) << "something is marked for removal";
  }
  // Main thread, in the view's scope.
  static bool removalIsBusy() {
    auto* tool = dynamic_cast<RetouchPhotoEditorTool*>(
        PhotoEditorImplTestApi::activeTool(static_cast<PhotoEditorImpl&>(*getPhotoEditor())));
    return tool != nullptr && tool->isBusy();
  }
  // The photo's middle row through the object, in the view's scope.
  static std::vector<uint8_t> rowThroughTheObject() {
    std::vector<uint8_t> row(static_cast<size_t>(KPhotoWidth) * 4);
    getPhotoEditor()->getCurrentLayer()->getImageSplit()->getPixelsInRect(
        row.data(), 0, KObjectTop + KObjectSide / 2, KPhotoWidth, 1, 0, false);
    return row;
  }
  // Whether the root menu was told of the removal's progress: its algorithm runs.
  bool progressShown() const {
    for (const std::string& call : recordingRootMenu.calls())
      if (call.rfind("setProgressValue", 0) == 0) return true;
    return false;
  }

 private:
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
  DefaultRootMenu recordingRootMenu;
};

TEST_F(DuringARemoval, ClosingCancelsItAwaitsItThenFlushesTheStore) {
  markTheObject();
  std::vector<uint8_t> before;
  int historyBefore = 0;
  screen().retouchView()->performInScope([&] {
    before = rowThroughTheObject();
    historyBefore = getPhotoEditor()->getNumHistoryItems();
  });
  screen().startRetouching();
  ASSERT_TRUE(pumpUntil([this] { return progressShown(); })) << "the removal's algorithm runs";

  std::vector<uint8_t> atTheSave;
  int historyAtTheSave = -1;
  duringStoreSave = [&] {
    OpenGLRetouchView::Scope scope = screen().retouchView()->tryScope();
    ASSERT_TRUE(scope) << "nothing holds the locks once the removal was awaited";
    atTheSave = rowThroughTheObject();
    historyAtTheSave = getPhotoEditor()->getNumHistoryItems();
  };
  // Another job holds the locks as the window closes: the close queues its cancel behind it and
  // keeps the main loop running, which lets the job end.
  JobScopeHolder job(*screen().retouchView());
  {
    const mendora_test::Watchdog watchdog("the termination", KDeadlockBound);
    application->terminate();
  }
  EXPECT_TRUE(job.mainLoopRanWhileHeld()) << "the close waited for the locks on the main thread";
  EXPECT_EQ(delegate->manager(), nullptr) << "the termination ended with the screens gone";
  EXPECT_EQ(storeSaves, 1);
  EXPECT_TRUE(atTheSave == before) << "the cancelled run left the photo as it was";
  EXPECT_EQ(historyAtTheSave, historyBefore) << "the cancelled run added no step";
  EXPECT_TRUE(UndoDataManager::flushCache(true)) << "nothing left to write";
}

// Catches the thread other than the main one that takes the GL lock the given time after it was
// armed, and holds it there, the lock taken, until opened. The lock's owner hook runs on the
// taking thread.
struct GLLockTakerGate {
  std::mutex mutex;
  std::condition_variable changed;
  std::thread::id mainThread;
  int takesUntilCaught = 0;
  bool caught = false;
  bool open = false;
};
GLLockTakerGate g_glLockTakerGate;

// Arms the gate on the GL lock's owner hook for its life; at its end, opens the gate and takes
// the hook off, so that a failed check leaves no thread held.
class ArmedGLLockTakerGate {
 public:
  explicit ArmedGLLockTakerGate(int takesUntilCaught);
  ~ArmedGLLockTakerGate() {
    open();
    SynchronizeGlViewObj::setOwnerHooks(nullptr, nullptr);
  }
  ArmedGLLockTakerGate(const ArmedGLLockTakerGate&) = delete;
  ArmedGLLockTakerGate& operator=(const ArmedGLLockTakerGate&) = delete;
  bool caught() {
    const std::lock_guard<std::mutex> lock(g_glLockTakerGate.mutex);
    return g_glLockTakerGate.caught;
  }
  void open() {
    {
      const std::lock_guard<std::mutex> lock(g_glLockTakerGate.mutex);
      g_glLockTakerGate.open = true;
    }
    g_glLockTakerGate.changed.notify_all();
  }
};

void holdTheCountedGLLockTaker() {
  GLLockTakerGate& gate = g_glLockTakerGate;
  std::unique_lock<std::mutex> lock(gate.mutex);
  if (gate.takesUntilCaught == 0 || std::this_thread::get_id() == gate.mainThread) return;
  if (--gate.takesUntilCaught > 0) return;
  gate.caught = true;
  gate.changed.notify_all();
  gate.changed.wait(lock, [&gate] { return gate.open; });
}

ArmedGLLockTakerGate::ArmedGLLockTakerGate(int takesUntilCaught) {
  {
    const std::lock_guard<std::mutex> lock(g_glLockTakerGate.mutex);
    g_glLockTakerGate.caught = false;
    g_glLockTakerGate.open = false;
    g_glLockTakerGate.mainThread = std::this_thread::get_id();
    g_glLockTakerGate.takesUntilCaught = takesUntilCaught;
  }
  SynchronizeGlViewObj::setOwnerHooks(&holdTheCountedGLLockTaker, nullptr);
}

// A file handed over just as a removal starts: the job that loads the handed-over photo into the
// editor (after the one that split it) holds the view's scope, its locks and the GL lock, while
// the run has set busy and has yet to take the GL lock for its first step. Leaving the removal
// tool for the new photo waits for the run, lending it the GL lock and context, so that the run
// gets through its step, stops, and the photo opens. The moment is made certain by holding the
// loading job right after it took the GL lock until the run waits for it.
TEST_F(DuringARemoval, AFileHandedOverAsItStartsStopsItAndOpens) {
  markTheObject();
  const std::string handedOver = writePhoto("handed.jpg");
  RetouchPhotoEditorTool* tool = nullptr;
  screen().retouchView()->performInScope([&] {
    tool = dynamic_cast<RetouchPhotoEditorTool*>(
        PhotoEditorImplTestApi::activeTool(static_cast<PhotoEditorImpl&>(*getPhotoEditor())));
  });
  ASSERT_TRUE(tool);
  const mendora_test::Watchdog watchdog("handing a file over as a removal starts", KDeadlockBound);
  {
    // The splitting job, then the loading one.
    ArmedGLLockTakerGate gate(2);
    ASSERT_TRUE(delegate->handleOpenURL(handedOver));
    // The main loop starts the loading job once the split is done.
    ASSERT_TRUE(pumpUntil([&gate] { return gate.caught(); }));
    EXPECT_FALSE(screen().retouchView()->tryScope()) << "the loading job holds the view's scope";
    // The run the screen's removal job started just before the hand-over put the start screen's
    // menu in front of the removal tool, on a thread of its own.
    std::atomic<bool> runReturned{false};
    double runResult = -1;
    std::thread run([&] {
      runResult = tool->doAction(KActionRemoval, 0, 0);
      runReturned = true;
    });
    while (!tool->isBusy() && !runReturned) std::this_thread::yield();
    const bool returnedEarly = runReturned;
    gate.open();
    run.join();
    ASSERT_FALSE(returnedEarly) << "the run returned " << runResult << " before it waited for the lock";
  }
  ASSERT_TRUE(pumpUntilIdle());
  OpenGLRetouchView::Scope scope = screen().retouchView()->tryScope();
  ASSERT_TRUE(scope);
  EXPECT_EQ(getPhotoEditor()->getImageWidth(), 64) << "the handed-over photo is open";
}

}  // namespace
}  // namespace application_test
