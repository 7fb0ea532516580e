// An editing screen that offers recording save and share destinations, for tests of what the
// save-and-share panels and the root menu pass on to it.
#pragma once

#include <string>
#include <vector>

#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"

namespace testsupport {

// Records each destination reached, in order ("postToSocialNetwork 5"); the queries answer fixed files.
class RecordingExportDestinations : public ExportDestinations {
 public:
  void saveToLibrary() override { calls.push_back("saveToLibrary"); }
  void saveWithHistory() override { calls.push_back("saveWithHistory"); }
  void sendEmail() override { calls.push_back("sendEmail"); }
  void postToSocialNetwork(int option) override { calls.push_back("postToSocialNetwork " + std::to_string(option)); }
  bool canShowOpenInMenuForInstagram() override { return true; }
  std::string getExportImageFilePath() override { return "MendoraImg.jpg"; }
  std::string getFilePathToShare() override { return "share.png"; }
  std::vector<std::string> calls;
};

// The root menu's delegate offering those destinations, or none while offered is false.
class EditingScreenWithRecordingDestinations : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
  ExportDestinations* getExportDestinations() override { return offered ? &destinations : nullptr; }
  RecordingExportDestinations destinations;
  bool offered = true;
};

}  // namespace testsupport
