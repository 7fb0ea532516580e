// What the root menu asks of the editing screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui
class ExportDestinations;

// The editing screen as the root menu's delegate.
class RetouchViewControllerDelegate {
 public:
  virtual ~RetouchViewControllerDelegate() = default;

  // Runs the active tool's removal on the open image.
  virtual void startRetouching() = 0;
  // Runs work that calls the engine on the main thread in the screen's scope, queued in order
  // while a job holds the engine; what names the work in the log. A screen without an engine
  // drops it.
  virtual void performInEngineScope(const char* what, std::function<void()> work) {
    (void)what;
    (void)work;
  }
  // Runs work whose answer is needed at once in the screen's scope: now, when no job holds the
  // engine and no earlier work waits; otherwise not at all, answering false. An engine failure of
  // the work ends the editing chain and answers false. A screen without an engine runs nothing.
  virtual bool tryInEngineScope(const char* what, const std::function<void()>& work) {
    (void)what;
    (void)work;
    return false;
  }
  // Brings the image back to a history item (0: the unedited image).
  virtual void revertToHistoryItem(int index) { (void)index; }
  virtual void setImageWasOpened(bool opened) { (void)opened; }
  // The navigation controller holding the screen; null when it holds none.
  virtual ui::NavigationController* getNavigationController() { return nullptr; }
  // Presents the controller over the screen, animated.
  virtual void presentController(std::unique_ptr<ui::ViewController> controller) { (void)controller; }
  // The open image's format as the save-and-share screens offer it by default: "JPG", "PNG"
  // (also with no image open), "TIFF", or the upper-case extension of a system image.
  virtual std::string getCurrentImageProvider() { return "PNG"; }
  // Where the save-and-share screens' choices go; null while the screen offers none.
  virtual ExportDestinations* getExportDestinations() { return nullptr; }
  // In points: the bar a host draws over the top of the screen (the plug-in's), under which the
  // root menu's bars sit; 0 when the screen is the whole window.
  virtual double getExtensionTopBarHeight() { return 0; }
};
