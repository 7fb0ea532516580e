// The brushes tool's work panel on a tablet: the row, its layout and its buttons.
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPad.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/Controls/SettingsContainerPulse.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

// Normal titles are a pale grey-blue at 0.42 alpha; highlighted titles and the normal-state active
// colour are the green.
ui::Color brushesPadTitleColor() { return ui::Color::rgb(196, 203, 222, 0.42); }
ui::Color brushesPadActiveTitleColor() { return ui::Color::rgb(0, 199, 140); }
// The brush-type button's background alpha, and the total darkness its pressed look is meant to
// reach.
constexpr double kBrushesPadTypeButtonAlpha = 0.4;
constexpr double kBrushesPadTypeButtonHighlightedAlpha = 0.8;

// A missing named font falls back to the system font of the same size, so measuring and drawing
// never go without a font.
ui::Font brushesPadFont(double size) {
  const std::optional<ui::Font> font = ui::Font::fontWithName(CustomBrushesWorkMenuiPad::KFontName, size);
  return font ? *font : ui::Font::systemFont(size);
}

// The row's titles are fixed English, shown in lower case.
std::string brushesPadShownTitle(const std::string& title) { return utf8ChangeCase(title, false); }

}  // namespace

// The heights start at zero, and the panel counts as wholly visible only off a tablet device.
// m_toolType must be set before the row is built, because getStructForWorkPanel returns nothing
// for any other type. The owning pointer keeps the row, m_workPanelView is a plain alias of it,
// and the lifetime token expires with the view.
void CustomBrushesWorkMenuiPad::initWithTool(int toolType, const ui::Rect& frame, const std::string&,
                                             int parameterId, CustomMenu* toolMenu) {
  m_applyPanelHeight = 0;
  m_titleViewHeight = 0;
  m_isPanelWholeVisible = !SysInfo::sharedInfo().getIsiPadDevice();
  m_toolMenu = toolMenu;
  m_parameterID = parameterId;
  m_activeBrushType = parameterId;
  m_toolType = toolType;
  m_ownedWorkPanelView = createWorkViewForiPadWithFrame(frame);
  m_workPanelView = m_ownedWorkPanelView.get();
  m_workPanelViewLifetime = m_workPanelView->lifetime();
}

// Four parallel lists, indexed alike: titles, normal icons, active icons, tags. The back arrow's
// title is a single space. The sixth item, the brush-type button, starts with Lighten's title and
// icons, matching type 0 of the type panel.
PanelItems CustomBrushesWorkMenuiPad::getStructForWorkPanel() {
  if (m_toolType != KToolBrushes) return {};
  return {{" ", "Brush", "Eraser", "Show Mask", "Settings", "Lighten"},
          {"menu_down_arrow_normal", "brush_quick_normal", "eraser_quick_normal", "show_mask_quick_normal",
           "brush_settings_quick_normal", "lighten_quick_normal"},
          {"menu_down_arrow_active", "brush_quick_active", "eraser_quick_active", "show_mask_quick_active",
           "brush_settings_quick_active", "lighten_quick_active"},
          {KBackButtonTag, KBrushButtonTag, KEraserButtonTag, KShowMaskButtonTag, KSettingsButtonTag,
           KBrushTypeButtonTag}};
}

// Each title is measured unconstrained, and the widest counts. For example, a longest title of
// 40.6, a measuring image 24 wide and the 36 margin give 100.6, which is truncated to 100. A
// missing image adds nothing.
int CustomBrushesWorkMenuiPad::calculateBtnSizeForiPadWithFontSize(double fontSize,
                                                                   const std::vector<std::string>& titles) {
  ui::Label measure;
  measure.setFont(brushesPadFont(fontSize));
  double longest = 0;
  for (const std::string& title : titles) {
    measure.setText(title);
    longest = std::max(longest, measure.sizeThatFits({0, 0}).width);
  }
  const ui::ImagePtr image = ui::Image::imageNamed(KMeasureImage);
  return static_cast<int>(longest + (image ? image->size().width : 0) + KButtonExtraWidth);
}

// The button list and count are cleared first, so building the row again does not add to the old
// buttons. Titles are lower-cased before measuring, so the width fits the shown text. Every button
// starts with zero width; layoutRow sets the real frames.
std::unique_ptr<ui::View> CustomBrushesWorkMenuiPad::createWorkViewForiPadWithFrame(const ui::Rect& frame) {
  auto row = std::make_unique<ui::ScrollView>(frame);
  row->setTag(KButtonRowTag);
  m_workPanelBtnsArray.clear();
  m_btnsCount = 0;
  const PanelItems items = getStructForWorkPanel();
  std::vector<std::string> titles;
  for (const std::string& title : items.titles) titles.push_back(brushesPadShownTitle(title));
  m_buttonWidth = calculateBtnSizeForiPadWithFontSize(KFontSize, titles);
  const ui::Font font = brushesPadFont(KFontSize);
  for (size_t i = 0; i < items.size(); ++i) {
    auto button = std::make_unique<CustomTitleIconButton>(ui::Rect{0, 0, 0, frame.size.height}, titles[i],
                                                          items.icons[i], items.activeIcons[i]);
    connect(*button, ui::kControlEventTouchUpInside, &CustomWorkMenu::onWorkPanelBtnPressed);
    // The back arrow keeps the default title offset.
    if (items.tags[i] != KBackButtonTag) button->setTitleOffset(KTitleOffset);
    button->setBackgroundColor(ui::Color::clear());
    button->titleLabel().setFont(font);
    button->titleLabel().setNumberOfLines(1);
    button->setTitleColor(brushesPadTitleColor(), ui::kControlStateNormal);
    button->setTitleColor(brushesPadActiveTitleColor(), ui::kControlStateHighlighted);
    button->setTitleColorForBtnNormalState(brushesPadTitleColor(), brushesPadActiveTitleColor());
    button->setImage(ui::Image::imageNamed(items.activeIcons[i]), ui::kControlStateHighlighted);
    button->setTag(items.tags[i]);
    // Brush starts as the chosen tool.
    if (items.tags[i] == KBrushButtonTag) button->setButtonState(CustomButton::kStateActive);
    if (items.tags[i] == KBrushTypeButtonTag) {
      // The pressed look darkens the button's own background to the highlighted alpha.
      button->setBackgroundColor(ui::Color::black().withAlpha(kBrushesPadTypeButtonAlpha));
      // With alphas of 0.4 and 0.8 this is 1 - 0.2/0.6 ≈ 0.667. A 0.667 layer over 0.4 black
      // totals 0.8, since 1 - 0.6 × 0.333 = 0.8.
      const double pressed = 1 - (1 - kBrushesPadTypeButtonHighlightedAlpha) / (1 - kBrushesPadTypeButtonAlpha);
      button->setBackgroundColor(ui::Color::black().withAlpha(pressed), ui::kControlStateHighlighted);
    }
    // The row owns the button. The list keeps non-owning pointers, valid only while the row lives.
    m_workPanelBtnsArray.push_back(static_cast<CustomTitleIconButton*>(row->addSubview(std::move(button))));
    ++m_btnsCount;
  }
  layoutRow(*row, frame.size.width);
  return row;
}

// The span is five button widths, or the main menu's button frame width when that is wider, and
// each of the five gets a fifth of it. For example, a width of 768, a button width of 100 and a
// main frame of 600 give a span of 600 and a step of 120. The buttons start at 84, 204, 324, 444
// and 564, and the type button at 668. x is truncated to an int after each step.
void CustomBrushesWorkMenuiPad::layoutRow(ui::View& row, double width) {
  const double span = std::max(static_cast<double>(KSpanButtonCount * m_buttonWidth),
                               static_cast<double>(RootMenu::rootMenu().getMainMenuBtnsFrame().width));
  const double step = span / KSpanButtonCount;
  int x = static_cast<int>((width - span) / 2);
  for (const std::unique_ptr<ui::View>& subview : row.subviews()) {
    auto* button = dynamic_cast<CustomButton*>(subview.get());
    if (button == nullptr) continue;
    const double height = button->frame().size.height;
    if (button->tag() == KBrushTypeButtonTag) {
      // Saved so that the type panel opens above this button, with its width.
      m_brushTypeBtnFrame = {width - m_buttonWidth, 0, static_cast<double>(m_buttonWidth), height};
      button->setFrame(m_brushTypeBtnFrame);
    } else {
      button->setFrame({static_cast<double>(x), 0, step, height});
      x = static_cast<int>(x + step);
    }
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  }
}

// Without a row there is nothing to fit. The new width comes from the orientation (portrait when
// height exceeds width). The origin and height are kept.
void CustomBrushesWorkMenuiPad::fitScreenWithSize(const ui::Size& size) {
  ui::View* row = getWorkPanelView();
  if (row == nullptr) return;
  const double width = getSmallScreenSideWidth(size.height > size.width);
  const ui::Rect frame = row->frame();
  row->setFrame({frame.origin.x, frame.origin.y, width, frame.size.height});
  layoutRow(*row, width);
}

ui::View* CustomBrushesWorkMenuiPad::rowButton(int tag) const {
  ui::View* row = getWorkPanelView();
  return row ? row->viewWithTag(tag) : nullptr;
}

// The base handles the press first. The type button toggles the panel: it opens when no container
// exists and closes otherwise. Any other button closes it. The delegate hears of the press last.
void CustomBrushesWorkMenuiPad::onWorkPanelBtnPressed(ui::Control& sender) {
  CustomWorkMenu::onWorkPanelBtnPressed(sender);
  if (auto* button = dynamic_cast<ui::Button*>(&sender)) playSettingsClosePulse(button->imageView());
  if (sender.tag() == KBrushTypeButtonTag)
    showBrushTypePanel(brushTypeContainer() == nullptr, false);
  else
    showBrushTypePanel(false, false);
  if (CustomWorkMenuDelegate* toolMenu = delegate()) toolMenu->onWorkPanelButtonPressed(sender);
}

// Apply and cancel are only forwarded. Nothing happens without a delegate.
void CustomBrushesWorkMenuiPad::onApplyCancelBntPressed(ui::Control& sender) {
  if (CustomWorkMenuDelegate* toolMenu = delegate()) toolMenu->onApplyCancelPanelButtonPressed(sender);
}

void CustomBrushesWorkMenuiPad::enableEraserBtn() {
  if (auto* eraser = dynamic_cast<CustomButton*>(rowButton(KEraserButtonTag))) eraser->setEnabled(true);
}

// An eraser left in its active-with-settings state is put back to normal, so a disabled Eraser
// does not stay shown as chosen.
void CustomBrushesWorkMenuiPad::disableEraserBtn() {
  auto* eraser = dynamic_cast<CustomButton*>(rowButton(KEraserButtonTag));
  if (eraser == nullptr) return;
  eraser->setEnabled(false);
  if (eraser->getCurrentState() == CustomButton::kStateActiveWithSettings)
    eraser->setButtonState(CustomButton::kStateNormal);
}

// Without a delegate the answer is no.
bool CustomBrushesWorkMenuiPad::checkActiveSelection() {
  CustomWorkMenuDelegate* toolMenu = delegate();
  return toolMenu && toolMenu->getHasSelection();
}
