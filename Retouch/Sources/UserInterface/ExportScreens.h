// The save-and-share screens as the root menu makes them and as they reach back to it.
#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// What a save-and-share screen asks of the root menu that opened it. Main thread only.
class NewExportViewControllerDelegate {
 public:
  virtual ~NewExportViewControllerDelegate() = default;

  // The open image's size in pixels, for the screen's size labels; 0 while a job holds the engine.
  virtual float getCurrenAticropFrameWidth() = 0;
  virtual float getCurrenAticropFrameHeight() = 0;
  // The open image's kind ("JPG", "PNG", "TIFF", …): the screen's default format.
  virtual std::string getCurrentImageProvider() = 0;
  // The destinations the screen offers, passed on to the editing screen.
  virtual void saveToClipboard() = 0;
  virtual void saveToLibrary() = 0;
  virtual void postToSocialNetwork(int option) = 0;
  virtual void sendEmail() = 0;
  virtual void openFileOnInstagram() = 0;
  virtual void openInOtherApps() = 0;
  virtual void saveWithHistory() = 0;
  // The file the Instagram probe names: "" where the editing screen is not reached.
  virtual std::string getExportImageFilePath() { return {}; }
};

// Makes the save-and-share screens. Each screen it makes is a ui::ViewController that implements
// NewExportScreen. Until the program installs a maker, Export opens nothing.
class ExportScreensMaker {
 public:
  virtual ~ExportScreensMaker() = default;

  // The phone's screen, pushed over the editing screen.
  virtual std::unique_ptr<ui::ViewController> makeExportViewController(const std::string& name,
                                                                       const std::string& notificationName,
                                                                       NewExportViewControllerDelegate& delegate) = 0;
  // The tablet's screen, presented as a form sheet.
  virtual std::unique_ptr<ui::ViewController> makeExportViewControllerIPad(
      const std::string& name, const std::string& notificationName, NewExportViewControllerDelegate& delegate) = 0;

  // The installed maker (not owned), or null.
  static ExportScreensMaker* installed();
  // Installs a maker (not owned); null removes it.
  static void install(ExportScreensMaker* maker);
};
