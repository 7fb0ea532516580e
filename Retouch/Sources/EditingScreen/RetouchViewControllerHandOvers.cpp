// The editing screen's hand-overs of a written file to other programs.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "algotest/algotest/algotest_log.h"

bool RetouchViewController::canShowOpenInMenuForInstagram() {
  ALGOTEST_LOG_ERROR("Asking for the open-in menu is not part of this build yet");
  return false;
}

std::string RetouchViewController::getExportImageFilePath() {
  ALGOTEST_LOG_ERROR("Asking for the export file is not part of this build yet");
  return {};
}

std::string RetouchViewController::getFilePathToShare() {
  ALGOTEST_LOG_ERROR("Asking for the file to share is not part of this build yet");
  return {};
}

void RetouchViewController::sendToOtherApp() {
  ALGOTEST_LOG_ERROR("Handing the photo to other programs is not part of this build yet");
}

void RetouchViewController::shareProcessedImageToInstagramm() {
  removeWaitCursor();
  ALGOTEST_LOG_ERROR("Handing the photo to Instagram is not part of this build yet");
}

void RetouchViewController::shareProcessImageToOtherAppsWithFileName(const std::optional<std::string>&) {
  removeWaitCursor();
  ALGOTEST_LOG_ERROR("Handing the photo to other programs is not part of this build yet");
}
