// What the start screen asks of the window's manager.
#pragma once

// The manager builds the window and the navigation between the start screen and the editing
// screen; the start screen reaches it only through these calls.
class FirstScreenManager {
 public:
  virtual ~FirstScreenManager() = default;

  // Loads the editing screen's view (GL context, engine, root menu). Called once, on a background
  // thread the start screen starts when its own view has loaded; the screen's
  // waitForTheEditingViewRequest returns once the call has ended.
  virtual void loadRetouchView() = 0;
  // Whether the editing screen can restore the last session.
  virtual bool canRestoreLastSession() = 0;
  // Whether the inactive sessions are about to be removed (Continue is then not offered).
  virtual bool checkIfSessionIsGoigBeRemoved() = 0;
  // Albums: the photo picker.
  virtual void loadImageFromGallery() = 0;
  // Continue: shows the editing screen and, unless an image is open there, restores the last
  // session.
  virtual void continueLastSession() = 0;
};
