// Pieces both adjustments work panels make the same way: the slider and the look of their buttons.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

class CustomButton;
class CustomMenu;
class MeasureSliderDelegate;
class ToolView;
namespace ui {
class Font;
class View;
}  // namespace ui

// A view of the panel's tree, or null once the tree has destroyed it.
template <class View>
class AdjustLiveView {
 public:
  void set(View* view) {
    m_view = view;
    m_lifetime = view ? view->lifetime() : std::weak_ptr<const void>();
  }
  View* get() const { return m_lifetime.expired() ? nullptr : m_view; }

 private:
  View* m_view = nullptr;
  std::weak_ptr<const void> m_lifetime;
};

// The slider's range and its value at the start and on a double tap.
inline constexpr float KAdjustSliderMinimum = -100;
inline constexpr float KAdjustSliderMaximum = 100;
inline constexpr float KAdjustSliderDefault = 0;
// The Brush button beside the slider.
inline constexpr int KAdjustBrushButtonTag = 113;
inline constexpr double KAdjustBrushButtonWidth = 140;
inline constexpr double KAdjustBrushButtonFontSize = 12;

std::optional<ui::Font> adjustPanelFont(double size);

// The icon right of the title, the content right-aligned, in "Roboto-Light" of the size; the
// active icon also while pressed.
void styleAdjustIconRightButton(CustomButton& button, const std::string& activeIcon, double fontSize);

// The measuring slider of the adjustment with the parameter id (also its tag) from -100 to 100 at
// 0, reporting to the delegate, its bubble in the source view, on a clear background.
std::unique_ptr<ToolView> makeAdjustSlider(const ui::Rect& frame, ui::View* sourceView, CustomMenu* toolMenu,
                                           int parameterId, MeasureSliderDelegate& delegate);

// "Brush" (tag 113, state 0) with the icons, white titles (cyan when active, light gray while
// pressed) over black at 0.3, kept at the right edge.
std::unique_ptr<CustomButton> makeAdjustBrushButton(const ui::Rect& frame, const std::string& icon,
                                                    const std::string& activeIcon);
