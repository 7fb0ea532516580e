// The phone's save-and-share screen handing a file the editing screen wrote to another program:
// the open-in menu from the screen's own view, one hand-over at a time.
#include <cstdlib>
#include <memory>
#include <string>

#include "Retouch/Sources/Export/NewExportViewController.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/TestMarkers.h"
#include "platform/ui/AlertController.h"

namespace {

using platform::DocumentInteractionController;

// The sharing option a hand-over of the type came for.
int newExportHandOverOption(const std::string& typeIdentifier) {
  return typeIdentifier == DocumentInteractionController::KInstagramPhotoType ? ExportDestinations::KShareToInstagram
                                                                                : ExportDestinations::KShareToOtherApps;
}

void printNewExportHandOverMarker(bool taken, const std::string& typeIdentifier) {
  const std::string marker =
      (taken ? "shared " : "share refused ") + std::to_string(newExportHandOverOption(typeIdentifier));
  platform::printTestMarker(marker.c_str());
}

std::string newExportHandOverText(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

// The desktop could not show the menu or hand the file over.
void presentNewExportHandOverError(ui::ViewController& screen) {
  auto alert = std::make_unique<ui::AlertController>(newExportHandOverText("Error"), newExportHandOverText("Error"),
                                                     ui::AlertControllerStyle::Alert);
  alert->addAction({newExportHandOverText("OK"), ui::AlertActionStyle::Default, {}});
  screen.presentViewController(std::move(alert), true);
}

// The system versions below which no open-in menu exists, and the one whose menu is always there.
constexpr float KFirstVersionWithOpenIn = 3.2f;
constexpr float KAlwaysOpenInVersionStart = 4.1f;
constexpr float KAlwaysOpenInVersionEnd = 4.2f;

}  // namespace

void NewExportViewController::shareProcessedImageToInstagrammWithFilePath(const std::string& path) {
  presentOpenInMenuForFile(path, DocumentInteractionController::KInstagramPhotoType);
}

void NewExportViewController::shareProcessImageToOtherAppsWithFilePath(const std::string& path) {
  presentOpenInMenuForFile(path, "");
}

// The desktop's menu has no place in the screen to point from; the caption Instagram would take
// with the file has no desktop counterpart.
void NewExportViewController::presentOpenInMenuForFile(const std::string& path, const std::string& typeIdentifier) {
  if (m_docController) {
    ALGOTEST_LOG_ERROR("Cannot hand %s over: another hand-over is in progress", path.c_str());
    printNewExportHandOverMarker(false, typeIdentifier);
    return;
  }
  m_filePathToShare = path;
  m_docController = std::make_unique<DocumentInteractionController>(path, typeIdentifier, this);
  if (m_docController->presentOpenInMenu()) return;
  m_docController.reset();
  m_filePathToShare.clear();
  printNewExportHandOverMarker(false, typeIdentifier);
  presentNewExportHandOverError(*this);
}

// The receiving program opens the file after the desktop answered: it stays, and the outbox removes
// it a day later.
void NewExportViewController::documentInteractionController(DocumentInteractionController& controller,
                                                            const std::string& /*application*/) {
  m_filePathToShare.clear();
  printNewExportHandOverMarker(true, controller.typeIdentifier());
  if (&controller == m_docController.get()) m_docController.reset();
}

// The file and its path stay.
void NewExportViewController::documentInteractionControllerDidDismissOpenInMenu(DocumentInteractionController& controller) {
  printNewExportHandOverMarker(false, controller.typeIdentifier());
  const bool failed = controller.handOverFailed();
  if (&controller == m_docController.get()) m_docController.reset();
  if (failed) presentNewExportHandOverError(*this);
}

bool NewExportViewController::canShowOpenInMenuForInstagram() {
  const float version = std::strtof(SysInfo::sharedInfo().deviceProfile().systemVersion.c_str(), nullptr);
  if (version < KFirstVersionWithOpenIn) return false;
  if (version >= KAlwaysOpenInVersionStart && version < KAlwaysOpenInVersionEnd) return true;
  NewExportViewControllerDelegate* delegate = exportDelegate();
  DocumentInteractionController probe(delegate ? delegate->getExportImageFilePath() : std::string(),
                                      DocumentInteractionController::KInstagramPhotoType, this);
  return probe.canPresentOpenInMenu();
}
