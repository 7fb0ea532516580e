// The removal tool's work panel on a tablet.
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPad.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"

// On the tablet, Go fades out over KGoFadeOutDuration instead of vanishing at once.
void CustomRemovalWorkMenuiPad::removeGoBtn() { fadeOutGoBtn(KGoFadeOutDuration); }

void CustomRemovalWorkMenuiPad::handleRetouchDone() {
  removeGoBtn();
  disableEraserBtn();
}

// The row spans at most half the small screen side. A wider row centres its buttons in that half
// with fixed spacing; a narrower one splits its width evenly with no gap. For example, with width
// 1024, half 384, spacing 10 and five buttons, each button is 68.8 wide and first x is 320. A
// count of zero gives all zeros.
CustomRemovalWorkMenu::RowLayout CustomRemovalWorkMenuiPad::rowLayoutForWidth(double width, size_t count) const {
  if (count == 0) return {};
  const double n = static_cast<double>(count);
  const double halfScreen = menuscreen::smallScreenSideWidth(false) * 0.5;
  RowLayout layout;
  double span = width;
  if (width > halfScreen) {
    span = halfScreen;
    layout.spacing = KButtonSpacing;
    layout.buttonWidth = (halfScreen - KButtonSpacing * (n - 1)) / n;
  } else {
    layout.buttonWidth = width / n;
  }
  layout.firstX = std::trunc((width - span) / 2);
  return layout;
}

std::unique_ptr<CustomButton> CustomRemovalWorkMenuiPad::makeGoButton() const {
  return std::make_unique<CustomTitleIconButton>();
}

// Go's press is handled by the base like a row press, then Go fades out. Nothing is taken out, so
// the method returns null.
std::unique_ptr<ui::View> CustomRemovalWorkMenuiPad::goPressedInObjectsMode(ui::Control& go) {
  CustomWorkMenu::onWorkPanelBtnPressed(go);
  removeGoBtn();
  return nullptr;
}

// Only in Lines mode does Settings act as the thickness button: its frame is recorded and the
// thickness resets to the initial value.
void CustomRemovalWorkMenuiPad::onRowButtonAdded(CustomTitleIconButton& button) {
  if (m_parameterID == KModeLines && button.tag() == KSettingsTag) {
    recordThicknessButtonFrame(button);
    m_activeLineThickness = KInitialLineThickness;
  }
}

// The frame is converted into the root menu's parent view coordinates; a button with no superview
// keeps its own origin.
void CustomRemovalWorkMenuiPad::recordThicknessButtonFrame(const ui::View& button) {
  const ui::View* parent = RootMenu::rootMenu().getParentView();
  const ui::Rect frame = button.frame();
  const ui::Point origin = button.superview() ? button.superview()->convertPoint(frame.origin, parent) : frame.origin;
  m_thicknessBtnFrame = {origin, frame.size};
}

// The parent view takes the full size, and the current work view is widened while keeping its
// height. Its direct CustomButton subviews are laid out again with the row's rule, and in Lines
// mode the Settings frame is recorded again. Without a work view, only the parent view is resized.
void CustomRemovalWorkMenuiPad::fitScreenWithSize(const ui::Size& size) {
  showThicknessPanel(false, true);
  RootMenu& root = RootMenu::rootMenu();
  if (ui::View* parent = root.getParentView()) parent->setFrame({0, 0, size.width, size.height});
  ui::View* work = root.getCurrentWorkView();
  if (work == nullptr) return;
  const ui::Rect frame = work->frame();
  work->setFrame({frame.origin, {size.width, frame.size.height}});
  std::vector<CustomButton*> buttons;
  for (const std::unique_ptr<ui::View>& subview : work->subviews())
    if (auto* button = dynamic_cast<CustomButton*>(subview.get())) buttons.push_back(button);
  const RowLayout layout = rowLayoutForWidth(size.width, buttons.size());
  double x = layout.firstX;
  for (CustomButton* button : buttons) {
    button->setFrame({x, 0, layout.buttonWidth, button->frame().size.height});
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    button->alignImgAndTxtinOneLineVerticallyWithSpacing(0);
    if (m_parameterID == KModeLines && button->tag() == KSettingsTag) recordThicknessButtonFrame(*button);
    x = std::trunc(x + layout.buttonWidth + layout.spacing);
  }
}
