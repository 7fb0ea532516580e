// The dispatcher between the editing screen, its panels and the engine, as its callers see it.
#pragma once

namespace ui {
class View;
}

// The root menu of the editing screen. The screens and the engine's user interface reach the one
// installed object through rootMenu(); the full menu and a default that stands in until it is
// installed both implement this.
class RootMenu {
 public:
  virtual ~RootMenu() = default;

  // The installed root menu. Asking before one is installed is a broken invariant.
  static RootMenu& rootMenu();
  // Installs a root menu (not owned); null removes it.
  static void setRootMenu(RootMenu* menu);

  virtual void handleTwoFingersDoubleTap() = 0;
  // Starts the removal of the active tool.
  virtual void processImage() = 0;
  // The top toolbar; its frame is in points.
  virtual ui::View* getToolbarView() = 0;
  // In points.
  virtual float getCurrentBottomPanelHeight() = 0;
  // The largest side, in pixels, of the history panel's thumbnails.
  virtual int getHistoryImageMaxWidth() = 0;
};
