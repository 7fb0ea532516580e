// The tool tests' user interface: the recording double answering what the tools ask, with real background threads.
#include "tests/support/ToolUserInterface.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/Tools/DeviceTables.h"
#include "platform/GLContext.h"
#include "tests/support/BundleTextureLoader.h"
#include "tests/support/LoadScaledDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace mendora_test {
namespace {

constexpr int KUIProcessImage = 37;
constexpr int KUIWaitCursor = 47;
constexpr int KUIProgramSetting = 137;
constexpr int KUIStoreHintOffset = 139;
constexpr int KUIHistoryThumbnailWidth = 155;
constexpr int KUIHistoryThumbnails = 156;
constexpr PhotoEditorAction::Action KActionPrepareRemoval = 32;
constexpr PhotoEditorAction::Action KActionRemoval = 37;
constexpr PhotoEditorAction::Action KActionRemovalDone = 41;
// The render loop's pace while background work runs.
constexpr auto KFrameInterval = std::chrono::milliseconds(2);
// How long background work may take on an idle machine before it counts as a hang.
constexpr auto KBackgroundWorkLimit = std::chrono::seconds(120);

// Background work that does not end is a hang of the engine's: the process ends with a message
// rather than holding the run, since its threads cannot be left running behind the test.
[[noreturn]] void abortForUnendedWork(const testsupport::LoadScaledDeadline& deadline) {
  std::fprintf(stderr, "the tools' background work did not end within %lld s\n", deadline.waitedSeconds());
  std::abort();
}

}  // namespace

// The device type is set first, so deviceClass is filled before any answer is asked for. Both
// background runners go to startBackground alike. The texture loader ignores its last argument.
ToolUserInterface::ToolUserInterface(RecordingUserInterface& ui, platform::GLContext& context)
    : m_ui(ui), m_context(context) {
  setDeviceType(0);
  m_ui.commandAnswer = [this](int code, double x, double y) { return answer(code, x, y); };
  m_ui.backgroundRunner = [this](int action, int endAction, double x, double y, double endX, double endY) {
    startBackground(action, endAction, x, y, endX, endY);
  };
  m_ui.glBackgroundRunner = [this](int action, int endAction, double x, double y, double endX, double endY) {
    startBackground(action, endAction, x, y, endX, endY);
  };
  m_ui.textureLoader = [](const std::string& name, int* width, int* height, int) {
    return loadBundleTexture(name, width, height);
  };
}

// Background work is finished first, so no thread still calls answer or queues into this object.
// Then the callbacks are cleared, so later calls on m_ui no longer reach it.
ToolUserInterface::~ToolUserInterface() {
  finishBackgroundWork();
  m_ui.commandAnswer = nullptr;
  m_ui.backgroundRunner = nullptr;
  m_ui.glBackgroundRunner = nullptr;
}

void ToolUserInterface::setDeviceType(int type) {
  m_device_type = type;
  m_ui.deviceClass = device_tables::deviceMetricRow(type).deviceClass;
}

// unansweredCodes is checked before the switch, so it overrides even the codes handled there. x is
// truncated to an index. For example, code 137 with x = 4 gives programSettings[4], which is 1 by
// default, and any setting not in the map gives 0.
double ToolUserInterface::answer(int code, double x, double y) {
  if (unansweredCodes.count(code) != 0) return PhotoEditorAction::KNoValue;
  const auto index = static_cast<int>(x);
  switch (code) {
    case KUIProgramSetting: {
      const auto found = programSettings.find(index);
      return found != programSettings.end() ? found->second : 0;
    }
    case KUIStoreHintOffset:
      hintOffsetX = index;
      hintOffsetY = static_cast<int>(y);
      return PhotoEditorAction::KNoValue;
    case KUIHistoryThumbnailWidth:
      return 64;
    case KUIHistoryThumbnails:
      return device_tables::KHistoryThumbnails;
    // The wait cursor and the background run go through m_ui, so both are recorded. The background
    // run comes back through glBackgroundRunner to startBackground.
    case KUIProcessImage:
      getPhotoEditor()->doAction(KActionPrepareRemoval, 0, 0);
      m_ui.doUICommand(KUIWaitCursor, 1, 0);
      m_ui.runInBackgroundThreadWithGLContext(KActionRemoval, KActionRemovalDone, 0, 0, 0, 0);
      return PhotoEditorAction::KNoValue;
    default:
      // The device codes as the program answers them, for this double's device.
      return device_tables::deviceCommandAnswer(
          code, x, {device_tables::deviceMetricRow(m_device_type), m_device_type, hintOffsetX, hintOffsetY, false});
  }
}

// m_running rises under the lock before the thread exists, so a waiter cannot see 0 in between.
// The thread runs doAction without the lock. It then queues the end action and lowers the count in
// one locked step, so once m_running is 0 every end action is already queued.
void ToolUserInterface::startBackground(int action, int endAction, double x, double y, double endX, double endY) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_running;
  // With or without the GL context alike: engine work takes it with the GL lock where it needs it.
  m_threads.emplace_back([=, this] {
    getPhotoEditor()->doAction(action, x, y);
    std::lock_guard<std::mutex> done(m_mutex);
    m_main_queue.push_back([=] { getPhotoEditor()->doAction(endAction, endX, endY); });
    --m_running;
    m_changed.notify_all();
  });
}

// Waits only: the threads stay unjoined, the queue is not run, and the calling thread keeps the GL
// context.
void ToolUserInterface::waitForBackgroundThreads() {
  std::unique_lock<std::mutex> lock(m_mutex);
  testsupport::LoadScaledDeadline deadline(KBackgroundWorkLimit);
  while (!m_changed.wait_until(lock, deadline.end(), [this] { return m_running == 0; }))
    if (deadline.passed()) abortForUnendedWork(deadline);
}

// The loop repeats because queued end actions may start more background work. It returns only when
// a round finds the queue empty.
void ToolUserInterface::finishBackgroundWork() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_running > 0) {
        // The context is released so the background threads can take it. With drawFrame set,
        // wakeUp is capped at KFrameInterval after each frame, so frames come about every 2 ms.
        // The lock is dropped around renderFrame so threads can finish their locked step.
        m_context.releaseCurrent();
        testsupport::LoadScaledDeadline deadline(KBackgroundWorkLimit);
        while (m_running > 0) {
          if (deadline.passed()) abortForUnendedWork(deadline);
          auto wakeUp = deadline.end();
          if (drawFrame) {
            lock.unlock();
            renderFrame();
            lock.lock();
            wakeUp = std::min(wakeUp, std::chrono::steady_clock::now() + KFrameInterval);
          }
          m_changed.wait_until(lock, wakeUp, [this] { return m_running == 0; });
        }
        if (!m_context.makeCurrent()) ADD_FAILURE() << "the background work kept the GL context";
      }
    }
    std::vector<std::thread> finished;
    std::deque<std::function<void()>> actions;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // The threads and actions are swapped out under the lock, then joined and run outside it. An
      // action may call startBackground, which locks m_mutex.
      finished.swap(m_threads);
      actions.swap(m_main_queue);
    }
    for (std::thread& thread : finished) thread.join();
    if (actions.empty()) return;
    for (auto& action : actions) action();
  }
}

// A smartlock result of 0 counts as the GL lock taken. The context is current only while that lock
// is held. frameListener hears skipped frames too.
void ToolUserInterface::renderFrame() {
  SynchronizeGlViewObj* glLock = SynchronizeGlViewObj::getSynchronizeGlViewObj();
  const bool drawn = glLock->smartlock() == 0;
  if (drawn) {
    if (m_context.makeCurrent()) {
      drawFrame();
      m_context.releaseCurrent();
    } else {
      ADD_FAILURE() << "the GL context was current elsewhere while the GL lock was free";
    }
    glLock->unlock();
  }
  if (frameListener) frameListener(drawn);
}

}  // namespace mendora_test
