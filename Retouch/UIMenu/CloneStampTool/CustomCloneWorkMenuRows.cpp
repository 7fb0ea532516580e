// The clone stamp's work panel: the phone's and the tablet's row layouts.
#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/UIMenu/CloneStampTool/CustomCloneWorkMenu.h"
#include "platform/ui/Control.h"

// ---- Phone ----

std::unique_ptr<ui::View> CustomCloneWorkMenuiPhone::createWorkViewForiPhoneWithFrame(const ui::Rect& frame) {
  // The phone's work view is the shared row that createRowWithFrame builds; only the layout hooks
  // below differ from the tablet's.
  return createRowWithFrame(frame);
}

CustomCloneWorkMenu::RowLayout CustomCloneWorkMenuiPhone::rowLayoutForWidth(double width) const {
  // The row starts at x 0 and splits the whole width evenly across KButtonCount buttons, with no
  // gap between them.
  return {0, width / KButtonCount, 0};
}

// The phone's back button reacts on touch down, while the tablet's waits for touch-up-inside.
unsigned CustomCloneWorkMenuiPhone::backButtonEvents() const { return ui::kControlEventTouchDown; }

// The slide target moves the back button left by its own width, measured from x 0 and not from its
// current origin.
double CustomCloneWorkMenuiPhone::backButtonSlidX(const ui::Rect& frame) const { return -frame.size.width; }

void CustomCloneWorkMenuiPhone::prepareBackButtonSlide(CustomButton& button) {
  button.setButtonState(CustomButton::kStateActive);
}

void CustomCloneWorkMenuiPhone::relayoutRow(ui::View& workView, double width) {
  // Without this guard a count of zero would divide by zero when the step is computed.
  if (m_btnsCount <= 0) return;
  // The step is truncated, so any remainder stays at the right end. For example, width 375 with 4
  // buttons gives a step of 93, buttons at 0, 93, 186 and 279, and 3 spare points.
  const double step = std::trunc(width / m_btnsCount);
  int index = 0;
  for (const std::unique_ptr<ui::View>& subview : workView.subviews()) {
    auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get());
    // Subviews that are not title-icon buttons are skipped and do not advance the index, so the
    // buttons pack together with no holes.
    if (button == nullptr) continue;
    const ui::Rect frame = button->frame();
    // Only x and width change; each button keeps its own y and height.
    button->setFrame({index * step, frame.origin.y, step, frame.size.height});
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    ++index;
  }
}

// ---- Tablet ----

std::unique_ptr<ui::View> CustomCloneWorkMenuiPad::createWorkViewForiPadWithFrame(const ui::Rect& frame) {
  return createRowWithFrame(frame);
}

CustomCloneWorkMenu::RowLayout CustomCloneWorkMenuiPad::rowLayoutForWidth(double width) const {
  // A row wider than half the small-device side packs its buttons into that half and centres them.
  // A narrower row spreads evenly, as on the phone.
  const double half = getSmallDeviceScreenSideWidth(false) / 2;
  if (half < width) {
    const double buttonWidth = (half - (KButtonCount - 1) * KButtonGap) / KButtonCount;
    // The leading offset centres the packed half. For example, width 1024 against a half of 384
    // gives trunc(640 / 2) = 320.
    return {std::trunc((width - half) / 2), buttonWidth, KButtonGap};
  }
  return {0, width / KButtonCount, 0};
}

unsigned CustomCloneWorkMenuiPad::backButtonEvents() const { return ui::kControlEventTouchUpInside; }

double CustomCloneWorkMenuiPad::backButtonSlidX(const ui::Rect& frame) const {
  // Unlike the phone's, the slide starts from the button's current origin and moves it one width
  // to the left.
  return frame.origin.x - frame.size.width;
}

void CustomCloneWorkMenuiPad::relayoutRow(ui::View& workView, double width) {
  const RowLayout layout = rowLayoutForWidth(width);
  // x is an int, so each position is truncated as it is stepped. For example, 320 + 90.5 + 8 lands
  // at 418, not 418.5.
  int x = static_cast<int>(layout.firstX);
  for (const std::unique_ptr<ui::View>& subview : workView.subviews()) {
    // Here any CustomButton is placed, not only title-icon buttons.
    auto* button = dynamic_cast<CustomButton*>(subview.get());
    if (button == nullptr) continue;
    const ui::Rect frame = button->frame();
    button->setFrame({static_cast<double>(x), frame.origin.y, layout.buttonWidth, frame.size.height});
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    // On the tablet the picture and the title sit side by side with no spacing.
    button->alignImgAndTxtinOneLineVerticallyWithSpacing(0);
    x = static_cast<int>(x + layout.buttonWidth + layout.gap);
  }
}
