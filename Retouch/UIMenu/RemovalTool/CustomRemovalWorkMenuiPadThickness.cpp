// The tablet removal panel's small line-thickness panel: three choices sliding up above the
// Settings button.
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPad.h"

#include <memory>
#include <optional>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "platform/Bundle.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace {

// One choice of the thickness panel: the key of its localized title, the image name whose
// "_active" variant marks it as chosen, and the tag that becomes the active thickness when it is
// pressed.
struct RemovalThicknessRow {
  const char* title;
  const char* image;
  int tag;
};
// Rows are stacked top to bottom in this order, 44 points each, so the three rows fill the
// 132-point panel exactly. Their tags 10 to 12 are the same numbers as the menu's thin, medium and
// thick title tags.
constexpr RemovalThicknessRow kRemovalThicknessRows[] = {
    {"Thin", "lines_thin_quick", 10},
    {"Medium line", "lines_middle_quick", 11},
    {"Thick", "lines_thick_quick", 12},
};
constexpr double kRemovalThicknessFontSize = 10;
constexpr double kRemovalThicknessSeparatorWidth = 140;
const ui::Color kRemovalThicknessBackground = ui::Color::rgb(42, 47, 61);

}  // namespace

// The parent view owns the container, whose rows call into the panel.
CustomRemovalWorkMenuiPad::~CustomRemovalWorkMenuiPad() { showThicknessPanel(false, true); }

// Whatever container the slide-up panel holds now; showThicknessPanel builds a new panel only
// while this is null.
ui::View* CustomRemovalWorkMenuiPad::thicknessContainer() const { return m_thicknessChoices.container(); }

// The sender is ignored; any press opens the panel with a slide.
void CustomRemovalWorkMenuiPad::onThicknessBtnPressed(ui::Control&) { showThicknessPanel(true, false); }

// The tag is stored first, so a panel built later marks this row active. The delegate hears of the
// press before the panel slides shut. Without a delegate, only the tag changes and the panel
// closes.
void CustomRemovalWorkMenuiPad::onThicknessPanelBtnPressed(ui::Control& sender) {
  m_activeLineThickness = sender.tag();
  if (m_delegate) m_delegate->onFirstTitleButtonPressed(sender);
  showThicknessPanel(false, false);
}

// Each row spans the full width at y = 0, 44 and 88. A 1-point separator, 140 points wide, sits on
// the last line of each row but the final one, at y = 43 and 87.
std::unique_ptr<ui::View> CustomRemovalWorkMenuiPad::makeThicknessPanel(double width) {
  auto panel = std::make_unique<ui::View>(ui::Rect{0, 0, width, KThicknessPanelHeight});
  panel->setBackgroundColor(kRemovalThicknessBackground);
  // The font may be absent; it is passed on as an optional.
  const std::optional<ui::Font> font = ui::Font::fontWithName("BaronNeue", kRemovalThicknessFontSize);
  double y = 0;
  for (const RemovalThicknessRow& row : kRemovalThicknessRows) {
    const std::string image = row.image;
    auto button = std::make_unique<CustomButton>(ui::Rect{0, y, width, KThicknessRowHeight},
                                                 platform::Bundle::mainBundle().localizedString(row.title), image,
                                                 image + "_active");
    button->setBtnFont(font, ui::Color::white(), ui::Color::white());
    button->setTag(row.tag);
    // Only the row whose tag equals the remembered thickness starts active; with the initial 0, no
    // row does.
    if (row.tag == m_activeLineThickness) button->setButtonState(CustomButton::kStateActive);
    connect(*button, ui::kControlEventTouchUpInside,
            static_cast<void (CustomWorkMenu::*)(ui::Control&)>(&CustomRemovalWorkMenuiPad::onThicknessPanelBtnPressed));
    panel->addSubview(std::move(button));
    y += KThicknessRowHeight;
    // The final row is found by its tag, so this holds only while no earlier row shares the third
    // row's tag.
    if (row.tag != kRemovalThicknessRows[2].tag) {
      auto separator = std::make_unique<ui::View>(ui::Rect{0, y - 1, kRemovalThicknessSeparatorWidth, 1});
      separator->setBackgroundColor(ui::Color::black().withAlpha(0.2));
      panel->addSubview(std::move(separator));
    }
  }
  return panel;
}

// Closing is left to the slide-up panel, at once or sliding. Opening builds the panel only when no
// container exists, sized from the frame recorded for the thickness button. Otherwise it reuses
// the existing panel and just slides it in again.
void CustomRemovalWorkMenuiPad::showThicknessPanel(bool show, bool quickly) {
  if (!show) {
    m_thicknessChoices.close(this, quickly, KThicknessSlideDuration);
    return;
  }
  if (thicknessContainer() == nullptr)
    m_thicknessChoices.create(m_thicknessBtnFrame, KThicknessPanelHeight, KThicknessContainerTag,
                              makeThicknessPanel(m_thicknessBtnFrame.size.width));
  m_thicknessChoices.slideIn(KThicknessSlideDuration);
}
