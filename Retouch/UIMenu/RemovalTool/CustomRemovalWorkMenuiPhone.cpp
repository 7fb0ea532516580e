// The removal tool's work panel on a phone.
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPhone.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"

// After a removal, Go hides without a fade and the Eraser button is disabled.
void CustomRemovalWorkMenuiPhone::handleRetouchDone() {
  hideGoBtn();
  disableEraserBtn();
}

// The buttons get an even share with no gaps or offset. For example, width 320 with 4 buttons
// gives 80 points each. A count of 0 yields an empty layout rather than dividing by zero.
CustomRemovalWorkMenu::RowLayout CustomRemovalWorkMenuiPhone::rowLayoutForWidth(double width, size_t count) const {
  if (count == 0) return {};
  return {width / static_cast<double>(count), 0, 0};
}

std::unique_ptr<CustomButton> CustomRemovalWorkMenuiPhone::makeGoButton() const {
  return std::make_unique<CustomButton>();
}

std::unique_ptr<ui::View> CustomRemovalWorkMenuiPhone::goPressedInObjectsMode(ui::Control& go) {
  if (auto* button = dynamic_cast<ui::Button*>(&go)) playPressAnimation(*button);
  return takeGoBtn();
}

// This returns early with no work view, or with no buttons, which would otherwise divide by zero.
// Widths are truncated: 375 points for 4 buttons gives 93 each at x = 0, 93, 186 and 279, leaving
// 3 points unused on the right. Subviews that are not title-icon buttons get no share. Back keeps
// its title unshifted; every other button gets KTitleOffset.
void CustomRemovalWorkMenuiPhone::fitScreenWithSize(const ui::Size& size) {
  ui::View* work = RootMenu::rootMenu().getCurrentWorkView();
  if (work == nullptr || m_btnsCount == 0) return;
  const double width = getSmallScreenSideWidth(size.width < size.height);
  const ui::Rect frame = work->frame();
  work->setFrame({frame.origin, {width, frame.size.height}});
  const double buttonWidth = std::trunc(width / m_btnsCount);
  double x = 0;
  for (const std::unique_ptr<ui::View>& subview : work->subviews()) {
    auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get());
    if (button == nullptr) continue;
    button->setFrame({x, 0, buttonWidth, button->frame().size.height});
    button->setTitleOffset(button->tag() == KBackTag ? 0 : KTitleOffset);
    x += buttonWidth;
  }
}
