// The plug-in's controller: appearance, layout, size changes and the height of the host's bar.
#include "extension/SendalixViewController.h"

#include <algorithm>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/TransitionCoordinator.h"

namespace {

// Re-centres the image in the view.
constexpr PhotoEditorAction::Action KSendalixActionCenterImage = 109;
// The GL view hears of a size change a little after it, once the new frame is laid out.
constexpr double KSendalixRotationNoticeDelay = 0.1;

// A guide the host has laid out sits at least this low; above it the bar's usual heights apply.
constexpr double KSendalixLaidOutGuideTop = 32;
constexpr double KSendalixLandscapePhoneBarHeight = 32;
constexpr double KSendalixBarHeight = 44;

}  // namespace

void SendalixViewController::viewWillAppear(bool) {
  RootMenu::rootMenu().showAdditionalControlsIfNeeded();
  _setNeedsLayout = true;
  view().setNeedsLayout();
}

// Only the first layout after appearing refits the controls.
void SendalixViewController::viewDidLayoutSubviews() {
  if (_setNeedsLayout) RootMenu::rootMenu().updateControlsOnRotateToFitWindowSize(view().bounds().size);
  _setNeedsLayout = false;
}

void SendalixViewController::viewDidAppear(bool) {
  fitToScreen();
  performInEngineScope("re-centring the image", [] { getPhotoEditor()->doAction(KSendalixActionCenterImage, 0, 0); });
  _glView->didFinishRotate(view().frame());
  RootMenu::rootMenu().updateControlsOnRotateToFitWindowSize(view().bounds().size);
}

// A size change while the host has the plug-in in the background sends no begin-rotation notice:
// the view draws nothing then, and the finishing refit brings it up to date.
void SendalixViewController::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  if (!_glView->isApplicationInBackground())
    performAfterDelay("notifyGLAboutRotation", KSendalixRotationNoticeDelay, [this] { notifyGLAboutRotation(); });
  coordinator.animateAlongsideTransition(
      [size](const ui::TransitionCoordinator&) { RootMenu::rootMenu().updateControlsOnRotateToFitWindowSize(size); },
      [this](const ui::TransitionCoordinator&) {
        performAfterDelay("notifyGLAboutFinishRotation", KSendalixRotationNoticeDelay,
                          [this] { notifyGLAboutFinishRotation(); });
      });
}

void SendalixViewController::fitToScreen() {
  if (!_canRotate) return;
  _glView->setNeedsLayout();
}

void SendalixViewController::notifyGLAboutRotation() { _glView->willBeginRotate(); }

void SendalixViewController::notifyGLAboutFinishRotation() {
  // A window larger than the square made at load gets a larger square, so that the picture never
  // leaves the part of the window the view covers. Its framebuffer is asked for at once, before the
  // margins and the fit below: while a job holds the view they wait behind it and meet its size. Left
  // to the view's next layout, the rebuild would come after them and set the whole square's margins.
  const ui::Size size = view().bounds().size;
  const double side = std::max(size.width, size.height);
  if (side > _glView->frame().size.width) {
    _glView->setFrame(ui::Rect(0, 0, side, side));
    _glView->setCenter({view().bounds().midX(), view().bounds().midY()});
    _glView->updateOpenGLContentWithSize({side, side});
  }
  fitToScreen();
  _glView->didFinishRotate(view().frame());
  // The photo fits between the bars of the new size, as it did when it was opened; before a photo
  // is loaded there is nothing to fit, and the load fits it to the margins set above.
  performInEngineScope("fitting the photo", [] { getPhotoEditor()->zoomToFitScreen(nullptr, false); });
}

double SendalixViewController::getExtensionTopBarHeight() {
  if (topLayoutGuideView_ == nullptr) return 0;
  topLayoutGuideView_->layoutIfNeeded();
  const double top = topLayoutGuideView_->frame().origin.y;
  if (top >= KSendalixLaidOutGuideTop) return top;
  // The host has not laid the guide out yet.
  if (SysInfo::sharedInfo().deviceProfile().isPad()) return KSendalixBarHeight;
  const ui::Size size = view().bounds().size;
  return size.height < size.width ? KSendalixLandscapePhoneBarHeight : KSendalixBarHeight;
}
