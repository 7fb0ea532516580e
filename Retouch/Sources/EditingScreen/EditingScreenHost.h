// What the editing screen asks of the window manager that created it.
#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

// The window manager as the editing screen and its background work see it; every call comes on
// the main thread.
class EditingScreenHost {
 public:
  virtual ~EditingScreenHost() = default;

  // An image was opened into the editor.
  virtual void imageWasOpened() = 0;
  // Whether the image being opened came through the manager's own gallery path, which shows the
  // editing screen itself.
  virtual bool imageOpenedFromGallery() = 0;
  virtual void setImageOpenedFromGallery(bool fromGallery) = 0;
  // Shows the editing screen above the start screen.
  virtual void pushWorkViewController() = 0;
  // Whether the inactive sessions are about to be removed.
  virtual bool checkIfSessionIsGoigBeRemoved() = 0;
  // Leaves the editing screen for the start screen (an opening failed with no image open).
  virtual void returnToStartScreen() = 0;
  // The last session was restored into the editor and is shown.
  virtual void lastSessionRestored() {}
  // The last session could not be restored (and is no longer the last one): the editing screen,
  // which shows nothing, gives way to the start screen.
  virtual void lastSessionNotRestored() {}
  // Sessions were removed or the last one changed: whatever offers Continue looks again.
  virtual void sessionsChanged() {}
  // The screen the user sees now, where an alert must go; null when the editing screen is always
  // the one shown.
  virtual ui::ViewController* visibleViewController() { return nullptr; }
  // The settings-and-help table for the information button; null where the build has none.
  virtual std::unique_ptr<ui::ViewController> createInfoScreen() { return nullptr; }
};
