// The tablet's save-and-share screen: building at the first layout, size changes, leaving it and
// its status line.
#include "Retouch/Sources/Export/NewExportViewControllerIPad.h"

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

NewExportViewControllerIPad::NewExportViewControllerIPad(const std::string& /*name*/,
                                                         const std::string& notificationName,
                                                         NewExportViewControllerDelegate& delegate)
    : ExportScreenBase(notificationName, delegate) {}

double NewExportViewControllerIPad::barHeight() const { return SysInfo::is5_5InchDisplay() ? 43 : 50; }

void NewExportViewControllerIPad::viewWillLayoutSubviews() {
  if (m_built) return;
  m_built = true;
  const ui::Size size = view().frame().size;
  createContentWithWidth(static_cast<int>(size.width), static_cast<int>(size.height));
}

// Every controller on screen hears the window's new size; the sheet takes its own size in it,
// stays centred, and lays its content out again for that size.
void NewExportViewControllerIPad::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  if (!m_built) return;
  const ui::Size sheet = ui::ViewController::formSheetSize(size);
  coordinator.animateAlongsideTransition([this, alive = lifetime(), size, sheet](const ui::TransitionCoordinator&) {
    if (alive.expired()) return;
    view().setFrame({size.width / 2 - sheet.width / 2, size.height / 2 - sheet.height / 2, sheet.width, sheet.height});
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    if (screen.size.width < screen.size.height || sheet.width / screen.size.width < KSmallArrangementShare)
      rotateContentSmallSize(sheet);
    else
      rotateContentNormalSize(sheet);
  });
}

void NewExportViewControllerIPad::rotateContentNormalSize(const ui::Size& size) {
  makeGeneralRotationCorrections(size);
  makeToolMenuRotationNormal(size);
}

void NewExportViewControllerIPad::rotateContentSmallSize(const ui::Size& size) {
  makeGeneralRotationCorrections(size);
  makeToolMenuRotationSmall(size);
}

// Sharing, mail and the clipboard go on in the editing screen; the library saves show their
// progress here.
void NewExportViewControllerIPad::destinationPerformed(int tag) {
  if (tag == KExportTagGallery || tag == KExportTagWithHistory) return;
  dismissViewController(true);
}

bool NewExportViewControllerIPad::performKeyCommand(ui::KeyCommand command) {
  if (command != ui::KeyCommand::Dismiss) return false;
  // Not again while the sheet comes or goes.
  if (isAppeared()) onActionBack();
  return true;
}

void NewExportViewControllerIPad::onActionBack() {
  ui::ViewController* presenter = presentingViewController();
  auto* navigation = dynamic_cast<ui::NavigationController*>(presenter);
  sendOrientationSelector(navigation, KSetSupportedVCOrientationAll);
  dismissViewController(true, [] {});
  if (navigation == nullptr) return;
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application ? application->window() : nullptr;
  if (window == nullptr) return;
  for (ui::ViewController* controller : navigation->viewControllers()) {
    if (dynamic_cast<RetouchViewControllerDelegate*>(controller) != nullptr) {
      controller->willRotateToInterfaceOrientation(window->interfaceOrientation(), 0);
      break;
    }
  }
}

// A format change centres on the view's width now, a size or quality change on the width the
// screen was built for.
void NewExportViewControllerIPad::updateStatusLine(StatusLineCause cause) {
  const ui::Size size = view().frame().size;
  if (cause == StatusLineCause::SizeOrQuality)
    setLabelsSizeFormatText(m_screenWidth, m_screenHeight);
  else
    setLabelsSizeFormatText(static_cast<int>(size.width), static_cast<int>(size.height));
}

void NewExportViewControllerIPad::setLabelsSizeFormatText(int width, int /*height*/) {
  for (CustomLabel* label : {m_labelTextFormat, m_labelTextSize}) {
    const ui::Rect frame = label->frame();
    label->setFrame({0, frame.origin.y, static_cast<double>(width / 2), frame.size.height});
  }
  setStatusTextsCentred(width);
}
