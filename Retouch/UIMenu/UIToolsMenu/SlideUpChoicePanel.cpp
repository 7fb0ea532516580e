// The small choice panel sliding up above a tablet work panel's row button.
#include "Retouch/UIMenu/UIToolsMenu/SlideUpChoicePanel.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

// The container's bottom rests on the work panel's top. For example, a parent 1024 high, a height
// of 120 and a work panel 90 high give y = 1024 - 120 - 90 = 814. Without a work panel, the
// container sits on the parent's bottom edge.
void SlideUpChoicePanel::create(const ui::Rect& buttonFrame, double height, int tag, std::unique_ptr<ui::View> panel) {
  ui::View* parent = RootMenu::rootMenu().getParentView();
  if (parent == nullptr) return;
  const ui::View* workPanel = RootMenu::rootMenu().getWorkPanel();
  const double workPanelHeight = workPanel ? workPanel->frame().size.height : 0;
  auto container = std::make_unique<ui::View>(ui::Rect{
      buttonFrame.origin.x, parent->frame().size.height - height - workPanelHeight, buttonFrame.size.width, height});
  container->setTag(tag);
  container->setClipsToBounds(true);
  // The panel starts a full height below the container's top, so clipping hides it until slideIn
  // moves it to y 0.
  panel->setFrame({0, height, buttonFrame.size.width, height});
  m_panel = container->addSubview(std::move(panel));
  m_container = parent->addSubview(std::move(container));
  // m_container is a raw pointer, so this weak lifetime is what lets container() notice that the
  // parent view has destroyed the container.
  m_containerLifetime = m_container->lifetime();
}

ui::View* SlideUpChoicePanel::container() const { return m_containerLifetime.expired() ? nullptr : m_container; }

void SlideUpChoicePanel::slideIn(double duration) {
  ui::View* shown = panel();
  if (shown == nullptr) return;
  const ui::Size size = shown->frame().size;
  animateCounted(duration, 0, 0, [shown, size] { shown->setFrame({{0, 0}, size}); });
}

void SlideUpChoicePanel::close(const void* rowsTarget, bool quickly, double duration) {
  ui::View* closing = container();
  ui::View* sliding = panel();
  // The members are cleared before the early return, so a second close finds no container and does
  // nothing.
  m_container = m_panel = nullptr;
  m_containerLifetime.reset();
  if (closing == nullptr) return;
  for (const std::unique_ptr<ui::View>& row : sliding->subviews())
    if (auto* button = dynamic_cast<ui::Control*>(row.get())) button->removeTarget(rowsTarget);
  if (quickly) {
    closing->removeFromSuperview();
    return;
  }
  const ui::Size size = sliding->frame().size;
  // The completion checks the lifetime again because the parent may destroy the container during
  // the slide, and closing is only a raw pointer.
  std::weak_ptr<const void> alive = closing->lifetime();
  animateCounted(
      duration, 0, 0, [sliding, size] { sliding->setFrame({{0, size.height}, size}); },
      [closing, alive](bool) {
        if (!alive.expired()) closing->removeFromSuperview();
      });
}
