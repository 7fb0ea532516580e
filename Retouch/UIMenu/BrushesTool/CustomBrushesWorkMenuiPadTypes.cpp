// The tablet brushes panel's brush-type panel: Lighten, Darken and Smooth sliding up above the
// brush-type button.
#include <memory>
#include <optional>
#include <string>

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPad.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// One row of the type panel: its title, icon names and tag.
struct BrushesPadTypeRow {
  const char* title;
  const char* image;
  const char* activeImage;
  int tag;
};
// Top to bottom; the tag is the brush type.
constexpr BrushesPadTypeRow kBrushesPadTypeRows[] = {
    {"Lighten", "lighten_quick_normal", "lighten_quick_active", 0},
    {"Darken", "darken_quick_normal", "darken_quick_active", 1},
    {"Smooth", "smooth_quick_normal", "smooth_quick_active", 2},
};
// The type rows' font size, the gap between title and icon, and the inset from the right edge.
constexpr double kBrushesPadTypeFontSize = 11;
constexpr double kBrushesPadTypeTitleGap = 8;
constexpr double kBrushesPadTypeRightInset = 10;

// A linear search by tag. An unknown tag gives null, which onBrushTypePanelBtnPressed ignores.
const BrushesPadTypeRow* brushesPadTypeRow(int tag) {
  for (const BrushesPadTypeRow& row : kBrushesPadTypeRows)
    if (row.tag == tag) return &row;
  return nullptr;
}

}  // namespace

// The parent view owns the container, whose rows call into the panel.
CustomBrushesWorkMenuiPad::~CustomBrushesWorkMenuiPad() { showBrushTypePanel(false, true); }

ui::View* CustomBrushesWorkMenuiPad::brushTypeContainer() const { return m_brushTypeChoices.container(); }

// The panel is 132 high: three rows of 44 on a light blur. The font may be absent and is passed on
// as is. A button whose tag equals m_activeBrushType is marked active, so reopening shows the
// current type.
std::unique_ptr<ui::View> CustomBrushesWorkMenuiPad::makeBrushTypePanel(double width) {
  auto panel = std::make_unique<BlurView>(ui::Rect{0, 0, width, KBrushTypePanelHeight}, BlurView::Style::Light);
  const std::optional<ui::Font> font = ui::Font::fontWithName("Roboto-Light", kBrushesPadTypeFontSize);
  double y = 0;
  for (const BrushesPadTypeRow& row : kBrushesPadTypeRows) {
    auto button = std::make_unique<CustomButton>(ui::Rect{0, y, width, KBrushTypeRowHeight}, row.title, row.image,
                                                 row.activeImage);
    button->setBtnFont(font, ui::Color::white(), ui::Color::white());
    button->setImage(ui::Image::imageNamed(row.activeImage), ui::kControlStateHighlighted);
    // The title stands left of the icon, the pair against the right edge.
    const ui::ImagePtr icon = ui::Image::imageNamed(row.image);
    const double iconWidth = icon ? icon->size().width : 0;
    const double titleWidth = button->titleLabel().sizeThatFits({0, 0}).width;
    // These insets swap title and icon. For example, with an icon 24 wide and a title 40 wide, the
    // title moves 24 left and the icon 48 right (title plus the 8 gap).
    button->setTitleEdgeInsets({0, -iconWidth, 0, iconWidth + kBrushesPadTypeTitleGap});
    button->setImageEdgeInsets({0, titleWidth + kBrushesPadTypeTitleGap, 0, -titleWidth});
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    button->setContentEdgeInsets({0, 0, 0, kBrushesPadTypeRightInset});
    button->setTag(row.tag);
    if (row.tag == m_activeBrushType) button->setButtonState(CustomButton::kStateActive);
    // The handler is cast to the base's member-pointer type that connect takes.
    connect(*button, ui::kControlEventTouchUpInside,
            static_cast<void (CustomWorkMenu::*)(ui::Control&)>(&CustomBrushesWorkMenuiPad::onBrushTypePanelBtnPressed));
    panel->addSubview(std::move(button));
    y += KBrushTypeRowHeight;
    // A 1-high separator sits on each row's bottom line (y 43 and 87), but not under the last row.
    if (row.tag != kBrushesPadTypeRows[2].tag) {
      auto separator = std::make_unique<ui::View>(ui::Rect{0, y - 1, width, 1});
      separator->setBackgroundColor(ui::Color::black().withAlpha(0.2));
      panel->addSubview(std::move(separator));
    }
  }
  return panel;
}

// A close hands itself to the choice panel and slides for 0.2 unless quickly. Showing builds the
// container only when none exists, from the frame layoutRow last saved, and slides in every time.
void CustomBrushesWorkMenuiPad::showBrushTypePanel(bool show, bool quickly) {
  if (!show) {
    m_brushTypeChoices.close(this, quickly, KBrushTypeSlideDuration);
    return;
  }
  if (brushTypeContainer() == nullptr)
    m_brushTypeChoices.create(m_brushTypeBtnFrame, KBrushTypePanelHeight, KBrushTypeContainerTag,
                              makeBrushTypePanel(m_brushTypeBtnFrame.size.width));
  m_brushTypeChoices.slideIn(KBrushTypeSlideDuration);
}

// An unknown tag changes nothing. Only the pressed row is marked active and the others are reset.
// The row's type button takes the chosen icons and its lower-cased title.
void CustomBrushesWorkMenuiPad::onBrushTypePanelBtnPressed(ui::Control& sender) {
  const BrushesPadTypeRow* chosen = brushesPadTypeRow(sender.tag());
  if (chosen == nullptr) return;
  m_activeBrushType = chosen->tag;
  if (ui::View* panel = m_brushTypeChoices.panel())
    for (const std::unique_ptr<ui::View>& subview : panel->subviews())
      if (auto* button = dynamic_cast<CustomButton*>(subview.get()))
        button->setButtonState(button == &sender ? CustomButton::kStateActive : CustomButton::kStateNormal);
  if (auto* typeButton = dynamic_cast<CustomButton*>(rowButton(KBrushTypeButtonTag))) {
    typeButton->setIconImage(chosen->image, chosen->activeImage);
    typeButton->setImage(ui::Image::imageNamed(chosen->activeImage), ui::kControlStateHighlighted);
    typeButton->setTitle(utf8ChangeCase(chosen->title, false), ui::kControlStateNormal);
  }
  // The slide keeps the pressed row alive until the delegate has read it.
  showBrushTypePanel(false, false);
  if (CustomWorkMenuDelegate* toolMenu = delegate()) toolMenu->onFiltersListButtonPressed(sender);
}
