// The adjustments panels' brush-mode small panel.
#include "Retouch/UIMenu/AdjustmentsTool/AdjustBrushModeSmallPanel.h"

#include <utility>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustWorkPanelPieces.h"
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelActionLinks.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

// The line under every row but the last.
constexpr double kAdjustRowLineHeight = 1;
// Black at this alpha over the blur, so the line darkens the rows rather than covering them.
constexpr double kAdjustRowLineAlpha = 0.2;

}  // namespace

// Only stores its arguments; no view exists until the first show or a direct
// createBrushModeSmallPanelWithFrame call.
AdjustBrushModeSmallPanel::AdjustBrushModeSmallPanel(std::vector<Row> rows, BlurView::Style style,
                                                     WorkPanelActionLinks& links,
                                                     std::function<void(ui::Control&)> onPress)
    : m_rows(std::move(rows)), m_style(style), m_links(links), m_onPress(std::move(onPress)) {}

// A container left behind would float over the photo with buttons that reach nothing.
AdjustBrushModeSmallPanel::~AdjustBrushModeSmallPanel() {
  // Goes through container(), so a container the view tree already destroyed is never touched.
  if (ui::View* shown = container()) shown->removeFromSuperview();
}

// m_container is a raw pointer into a tree this object does not own; the lifetime token expires
// when that view is destroyed, and an empty weak_ptr counts as expired, so this gives null before
// the first show too.
ui::View* AdjustBrushModeSmallPanel::container() const { return m_containerLifetime.expired() ? nullptr : m_container; }

ui::View* AdjustBrushModeSmallPanel::panel() const { return container() ? m_panel : nullptr; }

// Clearing all three makes container() report none, so the next show builds a fresh container.
void AdjustBrushModeSmallPanel::forget() {
  m_container = nullptr;
  m_panel = nullptr;
  m_containerLifetime.reset();
}

// Example with a 140×120 frame and three rows: rows are 40 high at y 0, 40 and 80, lines sit at y
// 39 and 79, and the blur starts at y 120, fully clipped until it slides to 0.
std::unique_ptr<ui::View> AdjustBrushModeSmallPanel::createBrushModeSmallPanelWithFrame(const ui::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  auto container = std::make_unique<ui::View>(frame);
  container->setBackgroundColor(ui::Color::clear());
  container->setClipsToBounds(true);
  container->setTag(KContainerTag);
  container->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin);
  auto blur = std::make_unique<BlurView>(ui::Rect{0, height, width, height}, m_style);
  const double rowHeight = height / static_cast<double>(m_rows.size());
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const Row& row = m_rows[i];
    const double y = rowHeight * static_cast<double>(i);
    auto button =
        std::make_unique<CustomButton>(ui::Rect{0, y, KWidth, rowHeight}, row.title, row.icon, row.activeIcon);
    button->setTag(row.tag);
    button->setBtnFont(adjustPanelFont(KFontSize), ui::Color::white(), ui::Color::white());
    button->setTitleColorForBtnNormalState(ui::Color::white(), ui::Color::white());
    button->titleLabel().setLineBreakMode(ui::LineBreakMode::WordWrap);
    button->titleLabel().setNumberOfLines(0);
    styleAdjustIconRightButton(*button, row.activeIcon, KFontSize);
    // Every row sends to the same onPress; the pressed control's tag tells the rows apart.
    m_links.addAction(*button, ui::kControlEventTouchUpInside, m_onPress);
    blur->addSubview(std::move(button));
    if (i + 1 < m_rows.size()) {
      auto line =
          std::make_unique<ui::View>(ui::Rect{0, y + rowHeight - kAdjustRowLineHeight, KWidth, kAdjustRowLineHeight});
      line->setBackgroundColor(ui::Color::black().withAlpha(kAdjustRowLineAlpha));
      blur->addSubview(std::move(line));
    }
  }
  // The container owns the blur; m_panel stays a raw pointer that panel() trusts only while the
  // container lives.
  m_panel = container->addSubview(std::move(blur));
  return container;
}

void AdjustBrushModeSmallPanel::showBrushModePanel(bool show, bool quickly, const ui::Rect& containerFrame) {
  // Bumped on every call, before any early return, so a pending hide's end sees a newer number and
  // leaves the container. Example: a hide makes 1, a show before its slide ends makes 2, and the
  // hide's end finds 2, not 1.
  const int generation = ++*m_generation;
  if (show) {
    if (!container()) {
      ui::View* parent = RootMenu::rootMenu().getParentView();
      if (!parent) return;
      std::unique_ptr<ui::View> made = createBrushModeSmallPanelWithFrame(containerFrame);
      made->setHidden(true);
      m_container = parent->addSubview(std::move(made));
      m_containerLifetime = m_container->lifetime();
    }
    // A show during a pending hide reuses that container and slides the panel back up from
    // wherever the hide left it.
    m_container->setHidden(false);
    // A quick hide leaves the panel hidden, so it is shown again here.
    m_panel->setHidden(false);
    ui::View* slide = m_panel;
    ui::View::animate(
        KSlideDuration,
        [slide] {
          slide->setFrame({{0, 0}, slide->frame().size});
        },
        raiseInterfaceAnimationCounter());
    return;
  }
  if (!container()) return;
  ui::View* slide = m_panel;
  ui::View* shown = m_container;
  ui::View::animate(
      KSlideDuration,
      [slide, quickly] {
        // A quick hide sets the panel hidden instead of moving it; the container is still removed
        // when the animation ends.
        if (quickly)
          slide->setHidden(true);
        else
          slide->setFrame({{0, slide->frame().size.height}, slide->frame().size});
      },
      raiseInterfaceAnimationCounter(
          [this, shown, generation, alive = std::weak_ptr<int>(m_generation), shownAlive = m_containerLifetime](bool) {
            // alive expires once this object is destroyed, since m_generation has no other owner,
            // so this is used only while it exists; shownAlive guards the container the same way.
            if (alive.expired() || *alive.lock() != generation || shownAlive.expired()) return;
            shown->setHidden(true);
            shown->removeFromSuperview();
            forget();
          }));
}
