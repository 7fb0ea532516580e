// The tablet removal panel's small line-thickness panel: three choices sliding up above the
// Settings button.
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPad.h"

#include <memory>
#include <optional>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "platform/Bundle.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace {

struct RemovalThicknessRow {
  const char* title;
  const char* image;
  int tag;
};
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

ui::View* CustomRemovalWorkMenuiPad::thicknessContainer() const {
  return m_thicknessContainerLifetime.expired() ? nullptr : m_thicknessContainerView;
}

void CustomRemovalWorkMenuiPad::onThicknessBtnPressed(ui::Control&) { showThicknessPanel(true, false); }

void CustomRemovalWorkMenuiPad::onThicknessPanelBtnPressed(ui::Control& sender) {
  m_activeLineThickness = sender.tag();
  if (m_delegate) m_delegate->onFirstTitleButtonPressed(sender);
  showThicknessPanel(false, false);
}

void CustomRemovalWorkMenuiPad::createThicknessSmallPanelWithFrame(const ui::Rect& frame) {
  ui::View* parent = RootMenu::rootMenu().getParentView();
  if (parent == nullptr) return;
  auto container = std::make_unique<ui::View>(frame);
  container->setTag(KThicknessContainerTag);
  container->setClipsToBounds(true);
  const double width = frame.size.width;
  auto panel = std::make_unique<ui::View>(ui::Rect{0, frame.size.height, width, frame.size.height});
  panel->setBackgroundColor(kRemovalThicknessBackground);
  const std::optional<ui::Font> font = ui::Font::fontWithName("BaronNeue", kRemovalThicknessFontSize);
  double y = 0;
  for (const RemovalThicknessRow& row : kRemovalThicknessRows) {
    const std::string image = row.image;
    auto button = std::make_unique<CustomButton>(ui::Rect{0, y, width, KThicknessRowHeight},
                                                 platform::Bundle::mainBundle().localizedString(row.title), image,
                                                 image + "_active");
    button->setBtnFont(font, ui::Color::white(), ui::Color::white());
    button->setTag(row.tag);
    if (row.tag == m_activeLineThickness) button->setButtonState(CustomButton::kStateActive);
    connect(*button, ui::kControlEventTouchUpInside,
            static_cast<void (CustomWorkMenu::*)(ui::Control&)>(&CustomRemovalWorkMenuiPad::onThicknessPanelBtnPressed));
    panel->addSubview(std::move(button));
    y += KThicknessRowHeight;
    if (row.tag != kRemovalThicknessRows[2].tag) {
      auto separator = std::make_unique<ui::View>(ui::Rect{0, y - 1, kRemovalThicknessSeparatorWidth, 1});
      separator->setBackgroundColor(ui::Color::black().withAlpha(0.2));
      panel->addSubview(std::move(separator));
    }
  }
  m_thicknessPanel = container->addSubview(std::move(panel));
  m_thicknessContainerView = parent->addSubview(std::move(container));
  m_thicknessContainerLifetime = m_thicknessContainerView->lifetime();
}

void CustomRemovalWorkMenuiPad::showThicknessPanel(bool show, bool quickly) {
  if (show) {
    if (thicknessContainer() == nullptr) {
      const ui::View* parent = RootMenu::rootMenu().getParentView();
      const ui::View* workPanel = RootMenu::rootMenu().getWorkPanel();
      const double parentHeight = parent ? parent->frame().size.height : 0;
      const double workPanelHeight = workPanel ? workPanel->frame().size.height : 0;
      createThicknessSmallPanelWithFrame({m_thicknessBtnFrame.origin.x,
                                          parentHeight - KThicknessPanelHeight - workPanelHeight,
                                          m_thicknessBtnFrame.size.width, KThicknessPanelHeight});
    }
    ui::View* panel = m_thicknessPanel;
    if (thicknessContainer() == nullptr) return;
    const ui::Rect frame = panel->frame();
    animateCounted(KThicknessSlideDuration, 0, 0, [panel, frame] { panel->setFrame({{0, 0}, frame.size}); });
    return;
  }
  ui::View* container = thicknessContainer();
  m_thicknessContainerView = m_thicknessPanel = nullptr;
  m_thicknessContainerLifetime.reset();
  if (container == nullptr) return;
  // The panel lets go of the container at once: what the slide leaves is removed at its end.
  for (const std::unique_ptr<ui::View>& row : container->subviews().front()->subviews())
    if (auto* button = dynamic_cast<ui::Control*>(row.get())) button->removeTarget(this);
  if (quickly) {
    container->removeFromSuperview();
    return;
  }
  ui::View* panel = container->subviews().front().get();
  const ui::Rect frame = panel->frame();
  std::weak_ptr<const void> alive = container->lifetime();
  animateCounted(
      KThicknessSlideDuration, 0, 0, [panel, frame] { panel->setFrame({{0, frame.size.height}, frame.size}); },
      [container, alive](bool) {
        if (!alive.expired()) container->removeFromSuperview();
      });
}
