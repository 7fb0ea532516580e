// The tablet's older Save/Share panel: opening and closing its size and format lists.
#include "Retouch/Sources/Export/ExportViewiPad.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "platform/ui/Button.h"

bool ExportViewiPad::isCollapsed(const Bar& bar) { return !bar.isOpen(KBarHeight); }

void ExportViewiPad::setVisibleHideBottomPanelsBtn(bool hidden) { m_btnHideResFormat->setHidden(hidden); }

void ExportViewiPad::toggleBar(Bar& bar) {
  if (isCollapsed(bar)) {
    setVisibleHideBottomPanelsBtn(false);
    expandBar(bar);
  } else {
    setVisibleHideBottomPanelsBtn(true);
    collapseBar(bar, KListDuration, false);
  }
}

void ExportViewiPad::expandBar(Bar& bar) {
  const double width = bounds().size.width;
  animateCounted(
      KListDuration, 0, 0, [&bar, width] { bar.growOpen(width, KBarHeight); },
      [this, alive = lifetime(), &bar](bool) {
        if (!alive.expired()) bar.setArrow(m_imgClose);
      });
}

// A bar the catcher closed stays faded.
void ExportViewiPad::collapseBar(Bar& bar, double duration, bool faded, std::function<void()> then) {
  const double width = bounds().size.width;
  animateCounted(
      duration, 0, 0, [&bar, width] { bar.shrinkClosed(width, KBarHeight); },
      [this, alive = lifetime(), &bar, faded, then = std::move(then)](bool) {
        if (alive.expired()) return;
        if (faded) bar.view->setBackgroundColor(Bar::KFadedGround);
        bar.setArrow(m_imgExpand);
        if (then) then();
      });
}

void ExportViewiPad::onActionExpand(ui::Control& sender) {
  if (&sender == m_size.header) {
    toggleBar(m_size);
  } else if (&sender == m_format.header) {
    if (isCollapsed(m_size)) {
      toggleBar(m_format);
      return;
    }
    // The size list makes way first; the format list moves only once it has closed.
    collapseBar(m_size, KListSwitchDuration, false, [this] { toggleBar(m_format); });
  }
}

void ExportViewiPad::onActionHideBottomPanels() {
  setVisibleHideBottomPanelsBtn(true);
  for (Bar* bar : {&m_size, &m_format})
    if (!isCollapsed(*bar)) collapseBar(*bar, KListDuration, true);
}

// A row was chosen: the list closes, and so does the catcher, as on every other closing path.
void ExportViewiPad::hideImageSizeView(bool /*hide*/) {
  setVisibleHideBottomPanelsBtn(true);
  if (!isCollapsed(m_size)) collapseBar(m_size, KListDuration, false);
}

void ExportViewiPad::hideImageFormatView(bool /*hide*/) {
  setVisibleHideBottomPanelsBtn(true);
  if (!isCollapsed(m_format)) collapseBar(m_format, KListDuration, false);
}
