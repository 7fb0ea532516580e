// Where the older Save/Share panels send a pressed destination, and what the phone's panel asks of
// the host that slides it.
#pragma once

#include <string>

// What an older panel's size and format lists show when one of its destinations is pressed.
struct ExportPanelChoices {
  std::string format;  // "JPG", "PNG" or "TIFF"
  float coefficient = 1;
};

// Adopted by the root menu, which passes each request on to the editing screen's destinations.
// The panels hold it as a plain link, not owned. Main thread only.
class ExportViewDelegate {
 public:
  virtual ~ExportViewDelegate() = default;

  // Called with the pressing panel's choices right before each destination it sends: the save or
  // share that destination starts is made with them.
  virtual void useExportPanelChoices(const ExportPanelChoices& choices) = 0;
  virtual void saveToLibrary() = 0;
  virtual void sendEmail() = 0;
  virtual void saveToClipboard() = 0;
  // A sharing option in the editing screen's own numbering (ExportDestinations).
  virtual void postToSocialNetwork(int option) = 0;
  virtual void openInOtherApps() = 0;
  // The exported image's size in pixels; 0 from a host that does not say.
  virtual float getCurrenAticropFrameWidth() { return 0; }
  virtual float getCurrenAticropFrameHeight() { return 0; }
};

// What the phone's older Save/Share panel asks of its host, which slides it in and out. Held as a
// plain link, not owned. Main thread only.
class ExportViewControllerDelegate {
 public:
  virtual ~ExportViewControllerDelegate() = default;
  // Slide the panel out.
  virtual void hideExportView() = 0;
  // The exported image's size in pixels, asked once by the size list.
  virtual float getCurrenAticropFrameWidth() = 0;
  virtual float getCurrenAticropFrameHeight() = 0;
};
