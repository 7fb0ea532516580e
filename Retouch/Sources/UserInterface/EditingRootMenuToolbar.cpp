// The top bar's commands: Home, the unedited photo while held, undo, redo and, on a long press on
// Undo, "Revert to Original".
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <memory>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/Export/ExportViewController.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {

std::string editingRootMenuLocalized(const std::string& key) {
  return platform::Bundle::mainBundle().localizedString(key);
}

}  // namespace

void EditingRootMenu::onTopMainToolbarBtnPressed(ui::View& button) {
  checkMainThread();
  hideInfoView();
  switch (button.tag()) {
    case TopToolBarView::kHomeTag:
      // The plug-in's host leaves the editing on its own bar.
      if (!m_isExtension) goHome();
      return;
    case TopToolBarView::kExportTag:
      createExportViewIPhone();
      onSideMenuNotificationCame(true);
      return;
    case TopToolBarView::kOriginalTag:
      performInEngineScope("showing the unedited photo", [] { getPhotoEditor()->switchOriginalImage(true, false); });
      return;
    case TopToolBarView::kUndoTag:
      stepThroughHistory("undoing", [] { getPhotoEditor()->onUndo(); });
      return;
    case TopToolBarView::kRedoTag:
      stepThroughHistory("redoing", [] { getPhotoEditor()->onRedo(); });
      return;
    default:
      return;
  }
}

// The tool menu hears of the step only once the engine took it: while a job holds the engine the
// step waits in the queue.
void EditingRootMenu::stepThroughHistory(const char* what, std::function<void()> step) {
  std::weak_ptr<EditingRootMenu*> self = m_self;
  performInEngineScope(what, [self, step = std::move(step)] {
    step();
    if (const auto alive = self.lock()) (*alive)->showAdditionalControlsIfNeeded();
  });
}

void EditingRootMenu::onTopMainToolbarBtnReleased(ui::View& button) {
  checkMainThread();
  if (button.tag() == TopToolBarView::kOriginalTag)
    performInEngineScope("showing the edited photo", [] { getPhotoEditor()->switchOriginalImage(false, false); });
}

// The work toolbar belongs to the sub-menus, which this program does not build; its commands are
// the comparison's form of the main bar's.
void EditingRootMenu::onTopWorkToolbarBtnpressed(ui::View& button) {
  checkMainThread();
  if (!m_isExtension) hideInfoView();
  switch (button.tag()) {
    case TopToolBarView::kCompareTag:
      performInEngineScope("comparing with the original", [] { getPhotoEditor()->switchOriginalImage(true, true); });
      return;
    case TopToolBarView::kUndoTag:
      performInEngineScope("undoing", [] { getPhotoEditor()->onUndo(); });
      return;
    case TopToolBarView::kRedoTag:
      performInEngineScope("redoing", [] { getPhotoEditor()->onRedo(); });
      return;
    case TopToolBarView::kHelpTag:
      showHelpViewWithText("Tool help");
      return;
    default:
      return;
  }
}

void EditingRootMenu::onTopWorkToolbarBtnReleased(ui::View& button) {
  checkMainThread();
  if (button.tag() == TopToolBarView::kCompareTag)
    performInEngineScope("ending the comparison", [] { getPhotoEditor()->switchOriginalImage(false, true); });
}

// The tablet bar's history and save-and-share buttons.
void EditingRootMenu::onActionHistoryOpen(ui::View& button) {
  checkMainThread();
  onTopToolbarBtnsPressediPad(button.tag());
}

void EditingRootMenu::goHome() {
  if (SysInfo::sharedInfo().deviceProfile().isPad()) {
    hideSideMenu();
  } else if (ExportViewController* panel = m_exportViewController.get();
             panel && m_rootMenuView && panel->frame().origin.x < m_rootMenuView->frame().size.width) {
    // The phone's older Save/Share panel lies on screen: it leaves with the editing screen.
    hideExportView();
    onSideMenuNotificationCame(false);
  }
  if (m_toolMenu) m_toolMenu->handleTapAction();
  if (m_delegate == nullptr) return;
  ui::NavigationController* navigation = m_delegate->getNavigationController();
  sendOrientationSelector(navigation, KSetSupportedVCOrientationPortrait);
  if (navigation) navigation->popViewController(true);
  m_delegate->setImageWasOpened(true);
}

// The plug-in offers no "Revert to Original".
void EditingRootMenu::onTopMainToolBarLongPressed(ui::GestureRecognizer& recognizer) {
  checkMainThread();
  if (m_delegate == nullptr || m_isExtension) return;
  auto sheet = std::make_unique<ui::AlertController>("", "", ui::AlertControllerStyle::ActionSheet);
  std::weak_ptr<EditingRootMenu*> self = m_self;
  sheet->addAction({editingRootMenuLocalized("Revert to Original"), ui::AlertActionStyle::Destructive, [self] {
                      if (const auto alive = self.lock()) (*alive)->revertToOriginal();
                    }});
  sheet->addAction({editingRootMenuLocalized("Cancel"), ui::AlertActionStyle::Cancel, {}});
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
  ui::PopoverAnchor& anchor = sheet->popoverAnchor();
  // The whole button, which the sheet keeps pointing at when the window's size moves and widens it.
  anchor.sourceView = recognizer.view();
  anchor.permittedArrowDirections = ui::kPopoverArrowDirectionUp;
  m_delegate->presentController(std::move(sheet));
}

void EditingRootMenu::revertToOriginal() {
  if (m_currentTool == KToolRemoval && m_toolMenu) m_toolMenu->clearSelection();
  showAdditionalControlsIfNeeded();
  revertToHistoryItemFromPanel(0);
  if (m_bottomContainerView) m_bottomContainerView->showPreviousMenuQuickly();
  m_newTool = KToolIdle;
  m_currentTool = 0;
}
