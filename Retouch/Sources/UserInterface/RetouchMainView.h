// What the engine's user interface asks of the editing screen, and the screen registered to answer.
#pragma once

#include <memory>

class ImageProvider;

// A request of the engine to run editor work off the main thread: doAction(action, x, y) on a
// background thread, then, when endAction is not 0, doAction(endAction, endX, endY) on the main
// thread.
struct BackgroundAction {
  int action = 0;
  double x = 0;
  double y = 0;
  int endAction = 0;
  double endX = 0;
  double endY = 0;

  bool operator==(const BackgroundAction&) const = default;
};

// The editing screen as the engine's user interface sees it. The methods marked "main thread"
// are only ever called there; the others are called on whatever thread the engine used and must
// be safe there.
class RetouchMainView {
 public:
  virtual ~RetouchMainView() = default;

  virtual void setUndoEnabled(bool enabled) = 0;
  virtual void setRedoEnabled(bool enabled) = 0;
  virtual void onEditToolChanged(int editTool, int brushSize) = 0;
  // Asked before the engine switches menus; the engine refuses the switch on false.
  virtual bool canSwitchToMenu(int menu) = 0;
  // Main thread; the engine's switch waits until it returns.
  virtual void activeMenuChanged(int menu) = 0;
  virtual void onApplyChangesFinished() = 0;
  // Main thread.
  virtual void updateSlidersMaxSize() = 0;
  // Main thread.
  virtual void notifyZoomChanged() = 0;
  virtual void setImageOpenedState(bool opened) = 0;
  // Main thread.
  virtual void hideWorkPanelsOnStartDraw() = 0;
  // Main thread.
  virtual void handleOnFinishDrawing() = 0;
  virtual void createNewBackgroundThread(const BackgroundAction& action) = 0;
  virtual void createNewBackgroundThreadWithGlContext(const BackgroundAction& action) = 0;
  // Main thread.
  virtual void displayProcessingWaitCursor() = 0;
  // Main thread.
  virtual void removeWaitCursor() = 0;
  // Main thread; progress from 0 to 1.
  virtual void notifyProgress(double progress) = 0;
  // Main thread: the render timer.
  virtual void startAnimation() = 0;
  virtual void stopAnimation() = 0;
  // Main thread: a change could not be stored because the disk is full; the user is told.
  virtual void onChangeNotSavedDiskFull() = 0;
  // Main thread: a change was refused because an undo file it needs is damaged; the user is told.
  virtual void onChangeCannotBeUndone() = 0;
  // The provider of the open image, null while none is open. Any thread (a session save asks).
  virtual std::shared_ptr<ImageProvider> imageProvider() = 0;
  // A provider restored with a session becomes the open image's. Any thread (a restore runs in
  // the background).
  virtual void setImageProvider(std::shared_ptr<ImageProvider> provider) = 0;

  // Expires when the screen goes. A message queued for the screen on the main run loop checks it
  // there before it is delivered: a plug-in's screen may be closed while the messages of its last
  // engine calls still wait, and the next screen may take the same address.
  std::weak_ptr<const void> mainViewLifetime() const { return m_mainViewLifetime; }

 private:
  std::shared_ptr<const void> m_mainViewLifetime = std::make_shared<int>(0);
};

// The registered editing screen; the screen sets it before it installs the engine's user
// interface and every message of that user interface goes to it. Not owned.
extern RetouchMainView* g_RetouchMainView;
