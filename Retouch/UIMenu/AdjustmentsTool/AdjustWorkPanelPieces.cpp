// Pieces both adjustments work panels make the same way.
#include "Retouch/UIMenu/AdjustmentsTool/AdjustWorkPanelPieces.h"

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/ToolView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kAdjustFontName = "Roboto-Light";
// The title keeps this much room beside the icon; the icon's right inset starts from it.
constexpr double kAdjustTitleIconGap = 10;
constexpr double kAdjustIconRightInset = 5;
constexpr double kAdjustBrushButtonBackgroundAlpha = 0.3;

const ui::Color kAdjustLightGray{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};
const ui::Color kAdjustCyan{0, 1, 1, 1};

}  // namespace

// When fontWithName finds no such font the optional is empty, and styleAdjustIconRightButton then
// keeps the button's current font.
std::optional<ui::Font> adjustPanelFont(double size) { return ui::Font::fontWithName(kAdjustFontName, size); }

// The font is set before measuring, since titleWidth is taken with it; the two insets then swap
// title and icon. Example: a 20-wide icon and a 60-wide title give title insets left -20, right 30
// and image insets left 60, right -55.
void styleAdjustIconRightButton(CustomButton& button, const std::string& activeIcon, double fontSize) {
  button.setImage(ui::Image::imageNamed(activeIcon), ui::kControlStateHighlighted);
  if (auto font = adjustPanelFont(fontSize)) button.titleLabel().setFont(*font);
  const ui::ImagePtr icon = button.imageForState(ui::kControlStateNormal);
  // With no normal icon the width is 0, so the title keeps only the gap on its right.
  const double imageWidth = icon ? icon->size().width : 0;
  const double titleWidth = button.titleLabel().sizeThatFits({0, 0}).width;
  button.setTitleEdgeInsets({0, -imageWidth, 0, imageWidth + kAdjustTitleIconGap});
  button.setImageEdgeInsets({0, titleWidth, 0, kAdjustIconRightInset - titleWidth});
  button.setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
}

std::unique_ptr<ToolView> makeAdjustSlider(const ui::Rect& frame, ui::View* sourceView, CustomMenu* toolMenu,
                                           int parameterId, MeasureSliderDelegate& delegate) {
  auto slider = std::make_unique<ToolView>(frame, sourceView, toolMenu, parameterId);
  slider->setDelegate(&delegate);
  // The tag equals the parameter id, so the slider can be found by it.
  slider->setTag(parameterId);
  slider->setMinimumSliderValue(KAdjustSliderMinimum);
  slider->setMaximumSliderValue(KAdjustSliderMaximum);
  slider->setCurrentSliderValue(KAdjustSliderDefault);
  slider->setDefaultSliderValue(KAdjustSliderDefault);
  slider->setBackgroundColor(ui::Color::clear());
  return slider;
}

std::unique_ptr<CustomButton> makeAdjustBrushButton(const ui::Rect& frame, const std::string& icon,
                                                    const std::string& activeIcon) {
  auto button = std::make_unique<CustomButton>(frame, "Brush", icon, activeIcon);
  button->setTag(KAdjustBrushButtonTag);
  button->setButtonState(CustomButton::kStateNormal);
  button->setBackgroundColor(ui::Color::black().withAlpha(kAdjustBrushButtonBackgroundAlpha));
  button->setTitleColorForBtnNormalState(ui::Color::white(), kAdjustCyan);
  button->setBtnFont(adjustPanelFont(KAdjustBrushButtonFontSize), ui::Color::white(), kAdjustLightGray);
  styleAdjustIconRightButton(*button, activeIcon, KAdjustBrushButtonFontSize);
  // The flexible left margin keeps the button at the parent's right edge as the parent resizes.
  button->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
  return button;
}
