// The engine's image margins that keep the photo clear of the bars, and the layout for a new
// window size.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "platform/ui/View.h"

namespace {

// Room left around the photo inside the bars when it is zoomed to fit.
constexpr int kEditingRootMenuImageMargin = 50;

}  // namespace

void EditingRootMenu::setNewImageMargins(int top, int right, int bottom, int left) {
  checkMainThread();
  performInEngineScope("setting the image margins", [top, right, bottom, left] {
    PhotoEditor* editor = getPhotoEditor();
    editor->setFitImageMargins(left, top, right, bottom);
    editor->setImageMargins(left + kEditingRootMenuImageMargin, top + kEditingRootMenuImageMargin,
                            right + kEditingRootMenuImageMargin, bottom + kEditingRootMenuImageMargin);
  });
}

void EditingRootMenu::repositionPhoto() {
  ui::View* topBar = getToolbarView();
  if (m_bottomContainerView == nullptr || topBar == nullptr) return;
  setNewImageMargins(static_cast<int>(topBar->frame().size.height), 0,
                     static_cast<int>(m_bottomContainerView->frame().size.height), 0);
}

void EditingRootMenu::updateControlsOnRotateToFitWindowSize(const ui::Size& size) {
  checkMainThread();
  if (m_bottomContainerView) m_bottomContainerView->updatePanelsToFitSize(size);
  if (m_toolMenu) m_toolMenu->fitScreenWithSize(size);
}
