// Where the save-and-share screens' choices end: the editing screen's saving and sharing.
#pragma once

#include <string>

// The editing screen's save and share destinations, as the root menu passes the save-and-share
// screens' choices on to them. Main thread only.
class ExportDestinations {
 public:
  // The options of postToSocialNetwork that the root menu sends by name.
  static constexpr int KShareToInstagram = 5;
  static constexpr int KShareToClipboard = 6;
  static constexpr int KShareToOtherApps = 7;

  virtual ~ExportDestinations() = default;

  virtual void saveToLibrary() = 0;
  // The photo saved as an edit of its source, with the history of changes.
  virtual void saveWithHistory() = 0;
  virtual void sendEmail() = 0;
  // Prepares the photo for a sharing option (2 to 9) and hands it over.
  virtual void postToSocialNetwork(int option) = 0;
  virtual bool canShowOpenInMenuForInstagram() = 0;
  virtual std::string getExportImageFilePath() = 0;
  virtual std::string getFilePathToShare() = 0;
};
