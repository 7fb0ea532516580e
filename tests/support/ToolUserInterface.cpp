// The tool tests' user interface: the recording double answering what the tools ask, with real background threads.
#include "tests/support/ToolUserInterface.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/Tools/DeviceTables.h"
#include "platform/GLContext.h"
#include "tests/support/BundleTextureLoader.h"

namespace mendora_test {
namespace {

constexpr int KUIDeviceMetric = 6;
constexpr int KUIProcessImage = 37;
constexpr int KUIWaitCursor = 47;
constexpr int KUIProgramSetting = 137;
constexpr int KUIStoreHintOffset = 139;
constexpr int KUIHistoryThumbnailWidth = 155;
constexpr int KUIHistoryThumbnails = 156;
constexpr PhotoEditorAction::Action KActionPrepareRemoval = 32;
constexpr PhotoEditorAction::Action KActionRemoval = 37;
constexpr PhotoEditorAction::Action KActionRemovalDone = 41;

}  // namespace

ToolUserInterface::ToolUserInterface(RecordingUserInterface& ui, platform::GLContext& context)
    : m_ui(ui), m_context(context) {
  setDeviceType(0);
  m_ui.commandAnswer = [this](int code, double x, double y) { return answer(code, x, y); };
  m_ui.backgroundRunner = [this](int action, int endAction, double x, double y, double endX, double endY) {
    startBackground(action, endAction, x, y, endX, endY, false);
  };
  m_ui.glBackgroundRunner = [this](int action, int endAction, double x, double y, double endX, double endY) {
    startBackground(action, endAction, x, y, endX, endY, true);
  };
  m_ui.textureLoader = [](const std::string& name, int* width, int* height, int) {
    return loadBundleTexture(name, width, height);
  };
}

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

double ToolUserInterface::answer(int code, double x, double y) {
  const auto index = static_cast<int>(x);
  switch (code) {
    case KUIDeviceMetric:
      if (index >= 0 && index <= 4) return device_tables::deviceMetricRow(m_device_type).metrics[index];
      if (index == 5) return device_tables::packHintOffset(hintOffsetX, hintOffsetY);
      if (index == 6) return 1;
      if (index == 7) return device_tables::isLargeTabletType(m_device_type);
      return PhotoEditorAction::KNoValue;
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
    case KUIProcessImage:
      getPhotoEditor()->doAction(KActionPrepareRemoval, 0, 0);
      m_ui.doUICommand(KUIWaitCursor, 1, 0);
      m_ui.runInBackgroundThreadWithGLContext(KActionRemoval, KActionRemovalDone, 0, 0, 0, 0);
      return PhotoEditorAction::KNoValue;
    default:
      if (device_tables::isDeviceTableCode(code)) return device_tables::deviceTableValue(code, m_device_type);
      return PhotoEditorAction::KNoValue;
  }
}

void ToolUserInterface::startBackground(int action, int endAction, double x, double y, double endX, double endY,
                                        bool withGL) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_running;
  m_threads.emplace_back([=, this] {
    if (withGL) {
      const GLViewLockScope glLock;
      std::unique_lock<std::mutex> wait(m_mutex);
      m_changed.wait(wait, [this] { return m_context_lent; });
      wait.unlock();
      const platform::GLContext::CurrentScope current(m_context);
      getPhotoEditor()->doAction(action, x, y);
    } else {
      getPhotoEditor()->doAction(action, x, y);
    }
    std::lock_guard<std::mutex> done(m_mutex);
    m_main_queue.push_back([=] { getPhotoEditor()->doAction(endAction, endX, endY); });
    --m_running;
    m_changed.notify_all();
  });
}

void ToolUserInterface::waitForBackgroundThreads() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait(lock, [this] { return m_running == 0; });
}

void ToolUserInterface::finishBackgroundWork() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_running > 0) {
        m_context.releaseCurrent();
        m_context_lent = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_running == 0; });
        m_context_lent = false;
        m_context.makeCurrent();
      }
    }
    std::vector<std::thread> finished;
    std::deque<std::function<void()>> actions;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      finished.swap(m_threads);
      actions.swap(m_main_queue);
    }
    for (std::thread& thread : finished) thread.join();
    if (actions.empty()) return;
    for (auto& action : actions) action();
  }
}

}  // namespace mendora_test
