// The tool tests' user interface: the recording double answering what the tools ask, with real background threads.
#pragma once

#include "tests/support/RecordingUserInterface.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {
class GLContext;
}

namespace mendora_test {

// Installs its answers into a RecordingUserInterface (which keeps recording every call):
// - the device answers of codes 6, 144 to 147 (the product's device dispatch, on a display that is
//   not retina) and the device class from the product's device tables for `deviceType` (0, an
//   unlisted type, by default);
// - code 137 from `programSettings` (setting 4, the history, on by default; unknown settings 0);
//   code 139 stores the magnifier offset that code 6 index 5 then answers packed;
// - code 37 plays the editing screen's removal sequence: action 32, the wait cursor, action 37 on
//   a background thread with the GL context and action 41 on the main queue;
// - background requests run doAction(action, x, y) on a real thread and queue the end action on
//   the test's main queue; the GL variant is the same: the engine work takes the GL context with
//   the GL lock where it needs it, while the test thread has lent it (in finishBackgroundWork);
// - bundle images as textures;
// - no value (PhotoEditorAction::KNoValue) for the codes in `unansweredCodes`, as a user interface
//   that does not know them answers.
// The test thread calls finishBackgroundWork() where the screens' main loop would run.
class ToolUserInterface {
 public:
  ToolUserInterface(RecordingUserInterface& ui, platform::GLContext& context);
  // Waits for every background thread.
  ~ToolUserInterface();
  ToolUserInterface(const ToolUserInterface&) = delete;
  ToolUserInterface& operator=(const ToolUserInterface&) = delete;

  // Picks the device type's metric row and device class.
  void setDeviceType(int type);
  int deviceType() const { return m_device_type; }
  // Lends the GL context to the background threads until all have finished, takes it back, then
  // runs the queued end actions (and whatever they start) on the calling thread until none is left.
  // Meanwhile, when drawFrame is set, it plays the screen's render loop (see renderFrame).
  void finishBackgroundWork();
  // Waits until the background threads without the GL context have finished, leaving their end
  // actions queued (a job between its background part and its main-thread part).
  void waitForBackgroundThreads();

  // One frame of the render loop, while background work runs: the GL lock is only tried; with it
  // the context is made current, drawFrame runs and both are given back; without it the frame is
  // skipped. frameListener hears each frame on the test thread: drawn or skipped.
  std::function<void()> drawFrame;
  std::function<void(bool drawn)> frameListener;

  std::map<int, double> programSettings{{4, 1}};
  int hintOffsetX = -100;
  int hintOffsetY = 120;
  std::set<int> unansweredCodes;

 private:
  double answer(int code, double x, double y);
  void startBackground(int action, int endAction, double x, double y, double endX, double endY);
  bool joinFinishedThreads();
  void renderFrame();

  RecordingUserInterface& m_ui;
  platform::GLContext& m_context;
  int m_device_type = 0;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_running = 0;
  std::vector<std::thread> m_threads;
  std::deque<std::function<void()>> m_main_queue;
};

}  // namespace mendora_test
