// The editing screen's hand-overs of a written file to other programs: Instagram's program and the
// desktop's chooser ("Open in..."), straight or through the phone's save-and-share screen.
#include <filesystem>
#include <utility>

#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/EditingScreen/ShareOutbox.h"
#include "Retouch/Sources/Export/NewExportViewController.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/SharingParentWindow.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/AppFolders.h"
#include "platform/Bundle.h"
#include "platform/TestMarkers.h"
#include "platform/ui/FrontMostScreen.h"
#include "platform/ui/NavigationController.h"

namespace {

namespace fs = std::filesystem;

using platform::DocumentInteractionController;

// The names share_outbox writes under: the other-apps file is "share." plus the last export
// provider's save extension, or "share.jpg" when there is no provider or the photo was encoded
// here.
constexpr char KInstagramFileName[] = "insta.igo";
constexpr char KSharedFileNameStart[] = "share.";
constexpr char KExportImageFileName[] = "MendoraImg.jpg";
// The root menu's progress view over the whole window (a tablet) or the editing screen.
constexpr int KPreparingParentViewTypePad = 0;
// The parentViewType sendToOtherApp passes to displayWaitCursorWithTitle when the device profile
// is not a tablet.
constexpr int KPreparingParentViewType = 1;
constexpr int KSendToOtherAppQuality = 100;

std::string localizedHandOverText(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

// The sharing option a hand-over of the type came for.
int handOverOption(const std::string& typeIdentifier) {
  // Any type but Instagram's photo type, including the empty type the other-apps hand-over uses,
  // maps to the other-apps option.
  return typeIdentifier == DocumentInteractionController::KInstagramPhotoType ? ExportDestinations::KShareToInstagram
                                                                                : ExportDestinations::KShareToOtherApps;
}

// Prints "shared " or "share refused " followed by the option's number, so tests can tell how each
// hand-over ended.
void printHandOverMarker(bool taken, int option) {
  const std::string marker = (taken ? "shared " : "share refused ") + std::to_string(option);
  platform::printTestMarker(marker.c_str());
}

}  // namespace

// ---- Files ----

std::string RetouchViewController::getExportImageFilePath() {
  return (fs::path(platform::documentsFolder()) / KExportImageFileName).string();
}

// Set while an open-in menu shows. It is cleared when the menu cannot be presented or a program
// takes the file, and kept when the menu is only dismissed.
std::string RetouchViewController::getFilePathToShare() { return m_filePathToShare; }

// Shows no menu and starts no program: it only asks whether a program takes Instagram's links.
bool RetouchViewController::canShowOpenInMenuForInstagram() {
  // A local controller, separate from m_docController, so the check does not disturb a running
  // hand-over; it is destroyed on return.
  DocumentInteractionController probe(getExportImageFilePath(), DocumentInteractionController::KInstagramPhotoType,
                                      this);
  return probe.canPresentOpenInMenu();
}

// ---- Hand-overs ----

void RetouchViewController::shareProcessedImageToInstagramm() {
  // The wait cursor goes first, so every return below leaves the screen without it.
  removeWaitCursor();
  // One open-in hand-over at a time: a second one is refused without an alert, and its prepared
  // data stays waiting because it has not been taken yet.
  if (m_docController) {
    ALGOTEST_LOG_ERROR("Cannot share image to instagram app. Share process already runned.");
    return handOverRefused(KShareToInstagram, false);
  }
  // From here the data is out of the slot, and a failed write does not put it back.
  const std::optional<std::vector<uint8_t>> data = takeExportImageData();
  if (!data) {
    ALGOTEST_LOG_ERROR("Cannot share image to instagram app. Nothing to share.");
    return handOverRefused(KShareToInstagram, false);
  }
  const std::optional<std::string> path = share_outbox::writeFile(*data, KInstagramFileName);
  // Only a failed write alerts; the busy and nothing-to-share cases just log and print the refusal
  // marker.
  if (!path) return handOverRefused(KShareToInstagram, true);
  handOverWrittenFile(*path, DocumentInteractionController::KInstagramPhotoType, KShareToInstagram);
}

void RetouchViewController::shareProcessImageToOtherAppsWithFileName(const std::optional<std::string>& path) {
  removeWaitCursor();
  if (m_docController) {
    ALGOTEST_LOG_ERROR("Cannot share image to anoter app. Share process already runned.");
    return handOverRefused(KShareToOtherApps, false);
  }
  std::string file;
  // A given path must already exist. The error_code overload keeps fs::exists from throwing, and
  // an error counts as a missing file.
  if (path) {
    std::error_code error;
    if (!fs::exists(*path, error)) {
      ALGOTEST_LOG_ERROR("Cannot share image to anoter app. File for sharing does not exist");
      return handOverRefused(KShareToOtherApps, false);
    }
    file = *path;
  } else {
    const std::optional<std::vector<uint8_t>> data = takeExportImageData();
    if (!data) {
      ALGOTEST_LOG_ERROR("Cannot share image to anoter app. Nothing to share.");
      return handOverRefused(KShareToOtherApps, false);
    }
    const std::shared_ptr<ImageProvider> provider = lastExportImageProvider();
    const std::string extension = provider ? provider->saveExtension() : "jpg";
    const std::optional<std::string> written = share_outbox::writeFile(*data, KSharedFileNameStart + extension);
    if (!written) return handOverRefused(KShareToOtherApps, true);
    file = *written;
  }
  // The empty type identifier is what handOverOption maps back to the other-apps option when the
  // hand-over ends.
  handOverWrittenFile(file, "", KShareToOtherApps);
}

// The phone's save-and-share screen, when it is the screen the user sees, presents the menu from
// its own view; the tablet's form sheet leaves it to the editing screen.
void RetouchViewController::handOverWrittenFile(const std::string& path, const std::string& typeIdentifier,
                                                int option) {
  // With no navigation controller, visible is null, the dynamic_cast yields null, and the menu is
  // presented from this screen.
  ui::NavigationController* navigation = navigationController();
  ui::ViewController* visible = navigation != nullptr ? &ui::frontMostScreenOfNavigation(*navigation) : nullptr;
  // The phone's save-and-share screen takes the path; this screen keeps no controller or path for
  // that hand-over.
  if (auto* phoneScreen = dynamic_cast<NewExportViewController*>(visible)) {
    if (option == KShareToInstagram) {
      phoneScreen->shareProcessedImageToInstagrammWithFilePath(path);
    } else {
      phoneScreen->shareProcessImageToOtherAppsWithFilePath(path);
    }
    return;
  }
  // The path is set before presenting so getFilePathToShare answers while the menu shows; a failed
  // presentation undoes both fields, leaving the state as before.
  m_filePathToShare = path;
  // this is the delegate, so one of the two end callbacks below resets m_docController and frees
  // the next hand-over.
  m_docController = std::make_unique<DocumentInteractionController>(path, typeIdentifier, this);
  if (!m_docController->presentOpenInMenu(sharingParentWindow())) {
    m_docController.reset();
    m_filePathToShare.clear();
    handOverRefused(option, true);
  }
}

// Every refusal prints the marker; the alert uses the localised "Error" text as both title and
// message.
void RetouchViewController::handOverRefused(int option, bool alert) {
  printHandOverMarker(false, option);
  if (alert) showAlert(localizedHandOverText("Error"), localizedHandOverText("Error"));
}

// ---- The hand-over's end ----

// The receiving program opens the file after the desktop answered, so the file stays; the outbox
// removes it a day later.
void RetouchViewController::documentInteractionController(DocumentInteractionController& controller,
                                                          const std::string& /*application*/) {
  m_filePathToShare.clear();
  printHandOverMarker(true, handOverOption(controller.typeIdentifier()));
  if (&controller == m_docController.get()) m_docController.reset();
}

// The file stays for another try.
void RetouchViewController::documentInteractionControllerDidDismissOpenInMenu(DocumentInteractionController& controller) {
  // The option and the failure are read before the reset, which may destroy the controller the
  // reference points to.
  const int option = handOverOption(controller.typeIdentifier());
  const bool failed = controller.handOverFailed();
  if (&controller == m_docController.get()) m_docController.reset();
  // A plain dismissal only prints the refusal marker; only a failed hand-over alerts.
  // m_filePathToShare is kept.
  handOverRefused(option, failed);
}

// ---- The photo as a JPEG file for other programs ----

void RetouchViewController::sendToOtherApp() {
  const bool pad = SysInfo::sharedInfo().deviceProfile().isPad();
  displayWaitCursorWithTitle(localizedHandOverText("Preparing the photo..."),
                             pad ? KPreparingParentViewTypePad : KPreparingParentViewType);
  // The job captures this, so the screen must outlive it (runningJobs() is 0 before destruction).
  m_jobs.start([this] { saveImageForAnotherApp(); });
}

void RetouchViewController::saveImageForAnotherApp() {
  std::optional<std::string> path;
  {
    // The blocking scope covers only the encoding and the write. It ends before the main-thread
    // step is posted, so that step does not meet held locks.
    OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
    // An engine failure leaves path empty, so the step below shows the error alert.
    int errorKind = 0;
    callEngine("saving the photo for another program", [&path] {
      JPGImageProvider provider;
      provider.setQuality(KSendToOtherAppQuality);
      // (-1, -1) is the size getNewScaledImageSize gives for the editor's own size: the photo is
      // encoded unscaled.
      const std::optional<std::vector<uint8_t>> bytes = provider.saveToMemoryWithWidth(-1, -1);
      if (bytes) path = share_outbox::writeFile(*bytes, std::string(KSharedFileNameStart) + "jpg");
    }, errorKind);
  }
  // path is captured by value; postToMainThread drops the step if the screen is gone by then.
  postToMainThread([this, path] {
    // The path branch of the handler checks again that the file exists before handing it over.
    if (path) return shareProcessImageToOtherAppsWithFileName(*path);
    ALGOTEST_LOG_ERROR("Saving to disk error( Open in other apps!)");
    removeWaitCursor();
    showAlert(localizedHandOverText("Error"), localizedHandOverText("Error"));
  });
}
