// The editing screen's sharing: the photo prepared for a destination and handed over.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// The root menu's progress view over the editing screen, and over the whole window.
constexpr int KSocialParentViewType = 1;
constexpr int KPageLoadingParentViewType = 0;

}  // namespace

void RetouchViewController::sendEmail() { ALGOTEST_LOG_ERROR("Sending by mail is not part of this build yet"); }

void RetouchViewController::postToSocialNetwork(int option) {
  ALGOTEST_LOG_ERROR("Sharing option %d is not part of this build yet", option);
}

// ---- Host of the sharing back-ends ----

void RetouchViewController::DisplayWaitingCursorForSocialWithTitle(const std::string& title) {
  displayWaitCursorWithTitle(title, KSocialParentViewType);
}

void RetouchViewController::RemoveWaitingCursorForSocial() { removeWaitCursor(); }

void RetouchViewController::DisplayWaitingCursorWithTitle(const std::string& title) {
  displayWaitCursorWithTitle(title, KPageLoadingParentViewType);
}
