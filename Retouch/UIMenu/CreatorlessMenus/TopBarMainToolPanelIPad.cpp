// The tablet's grey top bar of undo, redo and history buttons.
#include "Retouch/UIMenu/CreatorlessMenus/TopBarMainToolPanelIPad.h"

#include <string>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/CreatorlessMenus/CreatorlessMenuColors.h"
#include "Retouch/UIMenu/CreatorlessMenus/TopBarMainToolIPadDelegate.h"

namespace {

struct TopBarIPadHistoryButton {
  const char* title;
  int tag;
};

// From the right edge leftwards, one button side and a 10-point gap apart.
constexpr TopBarIPadHistoryButton kTopBarIPadHistoryButtons[] = {{"S", 3}, {"I", 2}, {"H", 0}, {"ORG", 1}};
// The step is the 46-point button side plus a 10-point gap.
constexpr double kTopBarIPadHistoryStep = 56;
// Undo ends 5 points left of the middle, Redo starts 5 points right of it.
constexpr double kTopBarIPadMiddleGap = 5;

// Every button is a 46-point square at y 2, leaving 2 points above and below in the 50-point bar.
std::unique_ptr<CustomButton> topBarIPadButton(double x, const std::string& title, unsigned autoresizingMask) {
  using namespace creatorless_menu_colors;
  auto button = std::make_unique<CustomButton>(
      ui::Rect{x, TopBarMainToolPanelIPad::KButtonTop, TopBarMainToolPanelIPad::KButtonSide,
               TopBarMainToolPanelIPad::KButtonSide},
      title, kDarkGray, kGray);
  button->setBtnFont(std::nullopt, ui::Color::white(), kGray);
  button->setAutoresizingMask(autoresizingMask);
  return button;
}

}  // namespace

TopBarMainToolPanelIPad::TopBarMainToolPanelIPad(const ui::Rect& frame)
    : ui::View({frame.origin, {frame.size.width, KHeight}}) {
  setBackgroundColor(creatorless_menu_colors::kGray);
  createPanel();
}

void TopBarMainToolPanelIPad::createPanel() {
  const double width = bounds().size.width;
  const unsigned centred = ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin;
  // For example, width 768 puts Undo at 384 - 5 - 46 = 333 and Redo at 389.
  addSubview(topBarIPadButton(width / 2 - kTopBarIPadMiddleGap - KButtonSide, "Undo", centred));
  addSubview(topBarIPadButton(width / 2 + kTopBarIPadMiddleGap, "Redo", centred));

  // The first step puts S at width - 56, so its right edge sits 10 points in from the bar's edge.
  double x = width;
  for (const TopBarIPadHistoryButton& entry : kTopBarIPadHistoryButtons) {
    x -= kTopBarIPadHistoryStep;
    // A flexible left margin keeps each history button at its distance from the right edge as the
    // bar resizes.
    std::unique_ptr<CustomButton> button = topBarIPadButton(x, entry.title, ui::kAutoresizingFlexibleLeftMargin);
    button->setTag(entry.tag);
    // Only the history buttons get an action; Undo and Redo are given none.
    button->addTarget(this, [this](ui::Control& sender) { onAction(sender); }, ui::kControlEventTouchUpInside);
    addSubview(std::move(button));
  }
}

void TopBarMainToolPanelIPad::onAction(ui::View& button) {
  if (m_delegate != nullptr) m_delegate->onActionHistoryOpen(button);
}
