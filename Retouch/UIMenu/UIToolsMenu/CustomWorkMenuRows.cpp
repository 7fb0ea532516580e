// The work panel's button rows: the phone's scroll row, the tablet's centred row and the default
// row descriptions of the tools whose panels use the base.
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

namespace {

// The phone row's buttons start this far down, except on a 5.5-inch display.
constexpr double kPhoneRowTopMargin = 10;
// The gap between image and title on the phone row's buttons, passed to createButtonWithFrame.
constexpr int kPhoneRowImgTextSpace = 2;
constexpr double kPadRowFontSize = 12;
constexpr double kPhoneRowFontSize = 10;
constexpr double kSeparatorWidth = 1;
constexpr double kSeparatorAlpha = 0.15;

std::unique_ptr<ui::View> separator(double x, double height, unsigned autoresizingMask) {
  auto line = std::make_unique<ui::View>(ui::Rect{x, 0, kSeparatorWidth, height});
  line->setBackgroundColor(ui::Color::black().withAlpha(kSeparatorAlpha));
  line->setAutoresizingMask(autoresizingMask);
  return line;
}

}  // namespace

// The button list and count are rebuilt from empty, so calling this again drops the pointers into
// an earlier row.
std::unique_ptr<ui::View> CustomWorkMenu::createWorkViewForiPhoneWithFrame(const ui::Rect& frame) {
  auto row = std::make_unique<ui::ScrollView>(frame);
  row->setTag(KButtonRowTag);
  m_workPanelBtnsArray.clear();
  m_btnsCount = 0;
  const PanelItems items = getStructForWorkPanel();
  const size_t count = items.size();
  // An empty description gives an empty scroll row, and the width division below never runs with
  // zero.
  if (count == 0) return row;
  // Equal widths fill the frame: a 320-point row with four items gives 80-point buttons at x 0,
  // 80, 160 and 240.
  const double width = frame.size.width / static_cast<double>(count);
  // The buttons start this far down and are shortened by the same amount, so they still end at the
  // row's bottom.
  const double top = SysInfo::is5_5InchDisplay() ? 0 : kPhoneRowTopMargin;
  for (size_t i = 0; i < count; ++i) {
    std::unique_ptr<CustomTitleIconButton> button =
        createButtonWithFrame({static_cast<double>(i) * width, top, width, frame.size.height - top}, items.icons[i],
                              items.activeIcons[i], items.titles[i], kPhoneRowImgTextSpace);
    // The active icon also serves as the highlighted image while the button is pressed.
    button->setImage(ui::Image::imageNamed(items.activeIcons[i]), ui::kControlStateHighlighted);
    button->titleLabel().setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Word wrap with unlimited lines lets a long title break across lines inside its narrow cell.
    button->titleLabel().setNumberOfLines(0);
    connect(*button, ui::kControlEventTouchUpInside, &CustomWorkMenu::onWorkPanelBtnPressed);
    button->setTag(items.tags[i]);
    // The row owns the button; the pointer kept in the list is valid only while the row lives.
    m_workPanelBtnsArray.push_back(static_cast<CustomTitleIconButton*>(row->addSubview(std::move(button))));
    ++m_btnsCount;
  }
  // The first button starts active, except in the red-eye tool.
  if (!m_workPanelBtnsArray.empty() && m_toolType != KToolRedEye)
    m_workPanelBtnsArray.front()->setButtonState(CustomButton::kStateActive);
  return row;
}

std::unique_ptr<ui::View> CustomWorkMenu::createWorkViewForiPadWithFrame(const ui::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  auto row = std::make_unique<ui::ScrollView>(frame);
  row->setTag(KButtonRowTag);
  const double rowWidth = RootMenu::rootMenu().getMainMenuBtnsFrame().width;
  // The container is as wide as the main menu's buttons and centred in the row: in a 1024-point
  // row, a 600-point container starts at 212. Its flexible margins keep it centred when the row
  // resizes.
  auto container = std::make_unique<ui::View>(ui::Rect{width / 2 - rowWidth / 2, 0, rowWidth, height});
  container->setBackgroundColor(ui::Color::clear());
  container->setTag(KPadButtonContainerTag);
  container->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);

  const PanelItems items = getStructForWorkPanel();
  // Without items the container is still added to the row, empty.
  if (items.size() == 0) {
    row->addSubview(std::move(container));
    return row;
  }
  const double buttonWidth = rowWidth / static_cast<double>(items.size());
  double x = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    // Origins are truncated to whole points while widths stay fractional: a 700-point container
    // with three items gives 233.33-point buttons at x 0, 233 and 466.
    std::unique_ptr<CustomTitleIconButton> button = createButtonWithFrame(
        {std::trunc(x), 0, buttonWidth, height}, items.icons[i], items.activeIcons[i], items.titles[i], 0);
    button->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
    button->setBackgroundImage(ui::Image::imageNamed("history_item_transparent"), ui::kControlStateNormal);
    button->setImage(ui::Image::imageNamed(items.activeIcons[i]), ui::kControlStateHighlighted);
    button->titleLabel().setNumberOfLines(0);
    connect(*button, ui::kControlEventTouchUpInside, &CustomWorkMenu::onWorkPanelBtnPressed);
    button->setTag(items.tags[i]);
    // Unlike the phone row, the tablet row makes its first button active in every tool. It also
    // gets a separator on its left edge, and each button gets one on its right, so every edge and
    // gap shows one line.
    if (i == 0) {
      button->setButtonState(CustomButton::kStateActive);
      button->addSubview(separator(0, height, ui::kAutoresizingFlexibleRightMargin));
    }
    button->addSubview(separator(buttonWidth - kSeparatorWidth, height, ui::kAutoresizingFlexibleLeftMargin));
    container->addSubview(std::move(button));
    x += buttonWidth;
  }
  row->addSubview(std::move(container));
  return row;
}

// The four lists are indexed together. Their tags become the buttons' tags, by which a press is
// told apart: eraser 102 and settings 106 recur across tools.
PanelItems CustomWorkMenu::getStructForWorkPanel() {
  switch (m_toolType) {
    case KToolBrushes:
      return {{"Brush", "Eraser", "Show Mask", "Settings"},
              {"brush_normal", "eraser_normal", "additional_panel_show_mask", "brush_settings_normal"},
              {"brush_active", "eraser_active", "additional_panel_show_mask_active", "brush_settings_active"},
              {100, 102, 103, 106}};
    case KToolLiquify:
      return {{"Brush", "Eraser", "Settings"},
              {"brush_normal", "eraser_normal", "brush_settings_normal"},
              {"brush_active", "eraser_active", "brush_settings_active"},
              {115, 102, 106}};
    case KToolRedEye:
      return {{"Automatic mode", "Mark eye"}, {"go_normal", "lasso_normal"}, {"go_active", "lasso_active"}, {105, 101}};
    case KToolCrop:
      return {{"Proportions", "Move", "Settings"},
              {"straighten_normal", "move_normal", "brush_settings_normal"},
              {"straighten_active", "move_active", "brush_settings_active"},
              {109, 104, 106}};
    // Removal, adjustments, clone stamp and any other type get the empty description, so the base
    // builds an empty row for them.
    default:
      return {};
  }
}

std::unique_ptr<CustomTitleIconButton> CustomWorkMenu::createButtonWithFrame(const ui::Rect& frame,
                                                                             const std::string& icon,
                                                                             const std::string& activeIcon,
                                                                             const std::string& title,
                                                                             int imgTextSpace) {
  auto button = std::make_unique<CustomTitleIconButton>(frame, title, icon, activeIcon);
  button->titleLabel().setTextAlignment(ui::TextAlignment::Center);
  // Titles are 12 points on a tablet and 10 on a phone.
  const double fontSize = SysInfo::sharedInfo().getIsiPadDevice() ? kPadRowFontSize : kPhoneRowFontSize;
  // When the font cannot be loaded, the label keeps its default font.
  if (auto font = ui::Font::fontWithName("Roboto-Light", fontSize)) button->titleLabel().setFont(*font);
  // Centres the image and title with imgTextSpace between them, after the font is set.
  button->centerImageAndTitle(static_cast<float>(imgTextSpace));
  button->setBackgroundColor(ui::Color::clear());
  return button;
}
