// The mark of the save-and-share screen, which the window manager pops back from when a file is opened.
#pragma once

#include <string>

// The save-and-share screen implements this; the window manager recognises it on top of the
// navigation stack and pops back to the editing screen when another file is opened.
class NewExportScreen {
 public:
  virtual ~NewExportScreen() = default;
  // The screen is left for the editing screen because a file is being opened.
  virtual void exportScreenWillBeLeftForOpening() = 0;
  // The editing screen's wait messages while this screen is on top: shown, taken away, and the
  // progress as a fraction from 0 to 1.
  virtual void showProgressViewWithTitle(const std::string& title, const std::string& value) = 0;
  virtual void hideProgressView() = 0;
  virtual void setProgressValue(double value) = 0;
};
