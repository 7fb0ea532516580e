// The phone's history panel: dimming view, title strip, list and their two layouts.
#include "Retouch/Sources/Controls/HistoryViewPanel.h"

#include <cmath>

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ReleaseViewLater.h"

HistoryViewPanel::HistoryViewPanel(const ui::Rect& frame, std::vector<HistoryItemRecord> items, ui::View& hostView)
    : HistoryStripPanel(frame) {
  // The blur fills the panel and stretches with it.
  auto backdrop = std::make_unique<BlurView>(ui::Rect{{0, 0}, frame.size});
  backdrop->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  addSubview(std::move(backdrop));

  // The veil covers the host's frame and lives in the host, not in this panel, so hideBgView has
  // to take it away.
  auto dimming = std::make_unique<ui::View>(hostView.frame());
  dimming->setBackgroundColor(ui::Color::black().withAlpha(KDimmingAlpha));
  dimming->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  // The tap may come to a dimming view already taken away, while its release waits.
  dimming->addGestureRecognizer(std::make_unique<ui::TapGestureRecognizer>(
      [this, panelAlive = lifetime()](ui::GestureRecognizer& tap) {
        if (!panelAlive.expired() && tap.view() == m_bgView) onTapGesture();
      }));
  // Just below the top toolbar, so that the toolbar stays bright.
  RootMenu* rootMenu = RootMenu::installedRootMenu();
  const ui::View* toolbar = rootMenu ? rootMenu->getToolbarView() : nullptr;
  // When the toolbar is a direct child of the host, the veil goes just under it; otherwise it goes
  // on top of the host's subviews.
  m_bgView = toolbar && toolbar->superview() == &hostView ? hostView.insertSubviewBelow(std::move(dimming), toolbar)
                                                          : hostView.addSubview(std::move(dimming));
  // hideBgView uses this to tell whether the veil has already been destroyed elsewhere.
  m_bgViewLifetime = m_bgView->lifetime();

  // The strip is titleHeight tall and stretches with the panel's width.
  auto title = createFirstTitlePanelViewWithFrame({0, 0, frame.size.width, titleHeight()}, KTitle);
  title->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  m_titleView = addSubview(std::move(title));

  // The list fills the space below the strip and reports to this panel as its delegate.
  auto list = std::make_unique<CustomHistoryTableView>(
      ui::Rect{0, titleHeight(), frame.size.width, frame.size.height - titleHeight()}, std::move(items));
  list->setDelegate(this);
  m_tableViewPanel = static_cast<CustomHistoryTableView*>(addSubview(std::move(list)));
}

// The veil lives in the host, so the panel takes it away as it goes, or it would stay over the
// screen.
HistoryViewPanel::~HistoryViewPanel() { hideBgView(); }

// This is 175 points on 5.5-inch displays and 225 elsewhere; titleHeight is likewise 42 or 55.
double HistoryViewPanel::panelHeight() { return SysInfo::is5_5InchDisplay() ? 175 : 225; }

double HistoryViewPanel::titleHeight() { return SysInfo::is5_5InchDisplay() ? 42 : 55; }

std::unique_ptr<ui::View> HistoryViewPanel::createFirstTitlePanelViewWithFrame(const ui::Rect& frame,
                                                                               const std::string& title) {
  auto strip = std::make_unique<ui::View>(frame);
  auto label = std::make_unique<ui::Label>();
  label->setText(title);
  label->setTextColor(ui::Color::white());
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ui::Font::fontWithName("Roboto-Light", KTitleFontSize).value_or(ui::Font::systemFont(KTitleFontSize)));
  label->sizeToFit();
  const ui::Size fitted = label->frame().size;
  // The label is sized to its text, set KTitleInset in from the left and centred vertically,
  // rounded down: a 20-point label in a 55-point strip gets y = floor(17.5) = 17.
  label->setFrame({KTitleInset, std::floor((frame.size.height - fitted.height) * 0.5), fitted.width, fitted.height});
  strip->addSubview(std::move(label));
  // Only a downward swipe over the title strip closes the panel.
  strip->addGestureRecognizer(std::make_unique<ui::SwipeGestureRecognizer>(
      ui::kSwipeDown, [this](ui::GestureRecognizer&) { onSwipeGesture(); }));
  return strip;
}

void HistoryViewPanel::setActiveItemAtIndex(int index) { m_tableViewPanel->setActiveHistoryItemAtIndex(index); }

// In portrait the panel spans the width at the bottom, with the title shown. On a 5.5-inch screen
// 736 high, the panel is at y 561 and 175 high, and the list is at y 42 and 133 high.
void HistoryViewPanel::updateToPortraitOrientationWithSize(const ui::Size& size) {
  const double panel = panelHeight(), title = titleHeight();
  m_titleView->setHidden(false);
  m_tableViewPanel->setFrame({0, title, size.width, panel - title});
  setFrame({0, size.height - panel, size.width, panel});
  m_tableViewPanel->updateToPortraitOrientationWithSize({size.width, panel - title});
}

void HistoryViewPanel::updateToLandscapeOrientationWithSize(const ui::Size& size, double toolbarHeight) {
  const double longSide = size.width, shortSide = size.height;
  // The width is a share of the short side, worked out in float precision. The panel sits at the
  // right edge, below the toolbar.
  const double width = float(shortSide) * KLandscapeWidthShare;
  // With the title hidden, the list starts at the panel's top and takes its full height.
  m_titleView->setHidden(true);
  setFrame({longSide - width, toolbarHeight, width, shortSide - toolbarHeight});
  m_tableViewPanel->setFrame({0, 0, width, shortSide - toolbarHeight});
  m_tableViewPanel->updateToLandscapeOrientationWithSize({width, shortSide - toolbarHeight});
}

void HistoryViewPanel::hideBgView() {
  ui::View* dimming = m_bgView;
  // m_bgView is cleared before the checks, so a second call, such as the destructor after a tap,
  // does nothing, and later taps fail the handler's comparison.
  m_bgView = nullptr;
  if (!dimming || m_bgViewLifetime.expired()) return;
  // The veil leaves its superview now, but its release waits, since this can run inside the veil's
  // own tap handler.
  ui::releaseViewLater(dimming->removeFromSuperview());
}

void HistoryViewPanel::onDoneBtnPressed() {
  // Each root-menu call here is skipped when no root menu is installed.
  if (RootMenu* rootMenu = RootMenu::installedRootMenu()) rootMenu->onHistoryDoneBtnPressed();
}

void HistoryViewPanel::revertToHistoryItem(int index) {
  if (RootMenu* rootMenu = RootMenu::installedRootMenu()) rootMenu->revertToHistoryItemFromPanel(index);
}

void HistoryViewPanel::onTapGesture() { hideHistoryViewWithBg(); }

void HistoryViewPanel::onSwipeGesture() { hideHistoryViewWithBg(); }

void HistoryViewPanel::hideHistoryViewWithBg() {
  hideBgView();
  // The veil goes first, then the root menu is told that the panel was dismissed.
  if (RootMenu* rootMenu = RootMenu::installedRootMenu()) rootMenu->onHistoryBgTap();
}
