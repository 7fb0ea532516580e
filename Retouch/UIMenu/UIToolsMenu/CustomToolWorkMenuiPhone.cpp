// The phone layout of the crop, liquify and red-eye work panels in either orientation.
#include "Retouch/UIMenu/UIToolsMenu/CustomToolWorkMenuiPhone.h"

#include <algorithm>
#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

// The apply strip's buttons take the orientation's colours and the strip's height; its title shows
// only in landscape.
void fitToolPhoneApplyStrip(ui::View& strip, double width, double y, double height, bool portrait) {
  // The strip spans the full new width at the y it is given, which the caller sets so the strip
  // sits at the panel's bottom.
  strip.setFrame({0, y, width, height});
  strip.setBackgroundColor(portrait ? ui::Color::clear() : ui::Color::white());
  for (const std::unique_ptr<ui::View>& subview : strip.subviews()) {
    if (auto* button = dynamic_cast<ui::Button*>(subview.get())) {
      const int tag = button->tag();
      // Only the apply and cancel buttons are restyled. Any other button keeps its colours and
      // frame.
      if (tag != CustomWorkMenu::KApplyButtonTag && tag != CustomWorkMenu::KCancelButtonTag) continue;
      CustomWorkMenu::setApplyCancelTitleColors(*button, portrait);
      const ui::Rect frame = button->frame();
      // The button keeps its x and width, and only its height follows the strip.
      button->setFrame({frame.origin.x, frame.origin.y, frame.size.width, height});
    } else if (auto* label = dynamic_cast<ui::Label*>(subview.get())) {
      label->setHidden(portrait);
      // The loop stops at the first label, so later subviews are not visited.
      // createApplyCancelPanelWithFrame adds the label after both buttons, which keeps them
      // reachable.
      return;
    }
  }
}

}  // namespace

void CustomToolWorkMenuiPhone::fitScreenWithSize(const ui::Size& size) {
  // A square size counts as landscape.
  const bool portrait = size.width < size.height;
  const bool large = SysInfo::is5_5InchDisplay();
  const double side = getSmallScreenSideWidth(portrait);
  const double panelHeight =
      portrait ? (large ? KLargePortraitPanelHeight : KPortraitPanelHeight) : KLandscapePanelHeight;
  // A portrait panel on a phone that is not 5.5-inch gets 44. Every other case gets 34, which in
  // landscape equals KLandscapeApplyHeight.
  const double applyHeight = portrait && !large ? KPortraitApplyHeight : KLargeApplyHeight;
  RootMenu& root = RootMenu::rootMenu();
  // The root menu resizes the panel first. Heights below come from the panel's resulting frame,
  // not from panelHeight.
  root.updateWorkPanelSize({side, panelHeight}, portrait);
  ui::View* panel = root.getWorkPanel();
  if (panel == nullptr) return;
  const double workPanelHeight = panel->frame().size.height;

  if (ui::View* strip = panel->viewWithTag(KApplyCancelPanelTag))
    fitToolPhoneApplyStrip(*strip, size.width, workPanelHeight - applyHeight, applyHeight, portrait);
  ui::View* titleStrip = panel->viewWithTag(KTitlePanelTag);
  if (titleStrip != nullptr) {
    titleStrip->setHidden(!portrait);
    const ui::Rect frame = titleStrip->frame();
    titleStrip->setFrame({0, frame.origin.y, side, frame.size.height});
  }

  auto* row = dynamic_cast<ui::ScrollView*>(panel->viewWithTag(KButtonRowTag));
  if (row == nullptr) return;
  if (revealsButtonRow()) {
    row->setHidden(false);
    row->setAlpha(1);
    row->setBackgroundColor(ui::Color::clear());
  }
  const double rowY = portrait ? (large ? KLargePortraitRowTop : KPortraitRowTop) : 0;
  // The row fills the space between its top and the apply strip. For example, a portrait 164 panel
  // on a smaller phone gives 164 - 44 - 55 = 65.
  const double rowHeight = workPanelHeight - applyHeight - rowY;
  row->setFrame({row->frame().origin.x, rowY, size.width, rowHeight});

  const double smaller = getSmallScreenSideWidth(true);
  const double larger = getSmallScreenSideWidth(false);
  const int count = m_btnsCount;
  // With no buttons the row still gets its frame, but its content size is left unchanged.
  if (count <= 0) return;
  double buttonWidth = 0;
  double top = 0;
  double x = 0;
  if (portrait) {
    if (hidesTriangleInPortrait() && titleStrip != nullptr)
      if (ui::View* triangle = titleStrip->viewWithTag(KTriangleTag)) triangle->setHidden(true);
    // Example: a shorter side of 320 with 7 buttons gives 64 each and a content width of 448 to
    // scroll. With 3 buttons each is about 106.7 and they fill the side.
    buttonWidth = smaller / std::min(count, KButtonsInView);
    top = large ? 0 : KPortraitButtonTop;
    row->setContentSize({buttonWidth * count, rowHeight});
  } else {
    // Example: a main-menu width of 300 with 2 buttons gives 300 / 2 / 2 = 75 each. With 4 buttons
    // and a longer side of 568, each is 568 / 5 = 113.6.
    buttonWidth =
        count > KLandscapeHalfMenuButtons ? larger / KButtonsInView : root.getMainMenuBtnsFrame().width / 2 / count;
    if (buttonWidth * count > larger) {
      row->setContentSize({buttonWidth * count, rowHeight});
    } else {
      // The centring offset is truncated. Example: (568 - 150) / 2 = 209. When the offset is below
      // 1, the content size is left as it was.
      x = static_cast<int>((larger - buttonWidth * count) / 2);
      if (x >= 1) row->setContentSize({size.width, rowHeight});
    }
  }

  for (const std::unique_ptr<ui::View>& subview : row->subviews()) {
    auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get());
    if (button == nullptr) continue;
    button->setFrame({x, top, buttonWidth, rowHeight - top});
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    if (portrait)
      button->centerImageAndTitle(KPortraitImgTextSpace);
    else
      button->alignImgAndTxtinOneLineVerticallyWithSpacing(KLandscapeImgTextSpace);
    // Truncating after each step keeps origins on whole points while widths stay fractional, so a
    // button may overlap its neighbour by a fraction of a point.
    x = std::trunc(x + buttonWidth);
  }
}
