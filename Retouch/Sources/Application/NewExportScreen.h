// The save-and-share screen as the window manager and the root menu reach it.
#pragma once

#include <functional>
#include <string>

// The save-and-share screen implements this; the window manager recognises it on top of the
// navigation stack and pops back to the editing screen when another file is opened, and the root
// menu reads the user's choices from it while the editing screen saves or shares.
class NewExportScreen {
 public:
  virtual ~NewExportScreen() = default;
  // The screen is left for the editing screen because a file is being opened.
  virtual void exportScreenWillBeLeftForOpening() = 0;
  // "JPG", "PNG" or "TIFF".
  virtual std::string getCurrenFileFormatSave() = 0;
  // The chosen size as a share of the image's.
  virtual float getCoefForImage() = 0;
  // The JPEG quality, 0 to 100.
  virtual int getExportViewIPhoneHPGQuality() = 0;
  // The editing screen prepared the file at path for the sharing the screen asked for.
  virtual void shareProcessedImageToInstagrammWithFilePath(const std::string& path) = 0;
  virtual void shareProcessImageToOtherAppsWithFilePath(const std::string& path) = 0;
  // The editing screen's wait messages while this screen is on top: shown, taken away, and the
  // progress as a fraction from 0 to 1.
  virtual void showProgressViewWithTitle(const std::string& title, const std::string& value) = 0;
  virtual void hideProgressView() = 0;
  // A Cancel button on the wait now showing, which runs onCancel once; it goes with the wait.
  virtual void offerProgressCancel(std::function<void()> onCancel) = 0;
  virtual void setProgressValue(double value) = 0;
};
