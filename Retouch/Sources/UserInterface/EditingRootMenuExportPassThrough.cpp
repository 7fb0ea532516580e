// The save-and-share screens' choices passed on to the editing screen's destinations, and the
// prepared files passed back to the phone's screen.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include "Retouch/Sources/Application/NewExportScreen.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/NavigationController.h"

ExportDestinations* EditingRootMenu::exportDestinations(const char* what) {
  checkMainThread();
  ExportDestinations* destinations = m_delegate ? m_delegate->getExportDestinations() : nullptr;
  if (destinations == nullptr)
    ALGOTEST_LOG_ERROR("Saving and sharing are not part of this build; %s does nothing", what);
  return destinations;
}

void EditingRootMenu::saveToLibrary() {
  if (ExportDestinations* destinations = exportDestinations("saving to the library")) destinations->saveToLibrary();
}

void EditingRootMenu::sendEmail() {
  if (ExportDestinations* destinations = exportDestinations("sending by mail")) destinations->sendEmail();
}

void EditingRootMenu::postToSocialNetwork(int option) {
  if (ExportDestinations* destinations = exportDestinations("sharing")) destinations->postToSocialNetwork(option);
}

void EditingRootMenu::saveToClipboard() { postToSocialNetwork(ExportDestinations::KShareToClipboard); }

void EditingRootMenu::openFileOnInstagram() { postToSocialNetwork(ExportDestinations::KShareToInstagram); }

void EditingRootMenu::openInOtherApps() { postToSocialNetwork(ExportDestinations::KShareToOtherApps); }

// The plug-in's host keeps the edit's history itself.
void EditingRootMenu::saveWithHistory() {
  if (m_isExtension) return;
  if (ExportDestinations* destinations = exportDestinations("saving with the history")) destinations->saveWithHistory();
}

// The plug-in has no save-and-share screen to ask these: its answers are fixed.
bool EditingRootMenu::canShowOpenInMenuForInstagram() {
  if (m_isExtension) return true;
  ExportDestinations* destinations = exportDestinations("asking for the open-in menu");
  return destinations != nullptr && destinations->canShowOpenInMenuForInstagram();
}

std::string EditingRootMenu::getExportImageFilePath() {
  if (m_isExtension) return {};
  ExportDestinations* destinations = exportDestinations("asking for the export file");
  return destinations ? destinations->getExportImageFilePath() : std::string();
}

std::string EditingRootMenu::getFilePathToShare() {
  if (m_isExtension) return {};
  ExportDestinations* destinations = exportDestinations("asking for the file to share");
  return destinations ? destinations->getFilePathToShare() : std::string();
}

// The controller the user sees is the one the navigation presents, else its top one; only the
// phone's screen is pushed, so only it can be that top one.
NewExportScreen* EditingRootMenu::visibleExportViewIPhone() {
  // The plug-in's files go to its host, not to a screen of its own.
  if (m_isExtension) return nullptr;
  ui::NavigationController* navigation = m_delegate ? m_delegate->getNavigationController() : nullptr;
  if (navigation == nullptr) return nullptr;
  const ui::ViewController* visible =
      navigation->presentedViewController() ? navigation->presentedViewController() : navigation->topViewController();
  const ui::ViewController* phoneScreen = m_exportViewControllerNew.controller.get();
  return phoneScreen != nullptr && visible == phoneScreen ? m_exportViewControllerNew.screen : nullptr;
}

void EditingRootMenu::shareProcessedImageToInstagrammWithFilePath(const std::string& path) {
  checkMainThread();
  if (NewExportScreen* screen = visibleExportViewIPhone()) screen->shareProcessedImageToInstagrammWithFilePath(path);
}

void EditingRootMenu::shareProcessImageToOtherAppsWithFilePath(const std::string& path) {
  checkMainThread();
  if (NewExportScreen* screen = visibleExportViewIPhone()) screen->shareProcessImageToOtherAppsWithFilePath(path);
}
