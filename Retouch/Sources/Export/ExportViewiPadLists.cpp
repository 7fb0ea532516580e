// The tablet's older Save/Share panel: opening and closing its size and format lists.
#include "Retouch/Sources/Export/ExportViewiPad.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "platform/ui/Button.h"

namespace {

const ui::Color KExportViewiPadOpenHeaderColor = ui::Color::rgb(36, 41, 46);
const ui::Color KExportViewiPadClosedHeaderColor = ui::Color::black().withAlpha(0.5);
// A bar the catcher closed stays faded.
const ui::Color KExportViewiPadFadedBarColor = ui::Color::rgb(22, 22, 22, 0.2);

}  // namespace

bool ExportViewiPad::isCollapsed(const Bar& bar) { return bar.view->frame().size.height == KBarHeight; }

double ExportViewiPad::listHeight(const Bar& bar) const { return bar.view->tableView().frame().size.height; }

void ExportViewiPad::setVisibleHideBottomPanelsBtn(bool hidden) { m_btnHideResFormat->setHidden(hidden); }

void ExportViewiPad::setHeaderImage(Bar& bar, const std::shared_ptr<const ui::Image>& image) {
  bar.header->setImage(image, ui::kControlStateNormal);
  bar.header->setImage(image, ui::kControlStateHighlighted);
}

void ExportViewiPad::toggleBar(Bar& bar) {
  if (isCollapsed(bar)) {
    setVisibleHideBottomPanelsBtn(false);
    expandBar(bar);
  } else {
    setVisibleHideBottomPanelsBtn(true);
    collapseBar(bar, KListDuration, false);
  }
}

// The bar grows upwards by its list's height, keeping its bottom edge.
void ExportViewiPad::expandBar(Bar& bar) {
  const double width = bounds().size.width, list = listHeight(bar);
  animateCounted(
      KListDuration, 0, 0,
      [&bar, width, list] {
        const double y = bar.view->frame().minY();
        bar.view->setFrame({0, y - list, width, list + KBarHeight});
        bar.header->setBackgroundColor(KExportViewiPadOpenHeaderColor);
      },
      [this, alive = lifetime(), &bar](bool) {
        if (!alive.expired()) setHeaderImage(bar, m_imgClose);
      });
}

void ExportViewiPad::collapseBar(Bar& bar, double duration, bool faded, std::function<void()> then) {
  const double width = bounds().size.width, list = listHeight(bar);
  animateCounted(
      duration, 0, 0,
      [&bar, width, list] {
        const double y = bar.view->frame().minY();
        bar.view->setFrame({0, y + list, width, KBarHeight});
        bar.header->setBackgroundColor(KExportViewiPadClosedHeaderColor);
      },
      [this, alive = lifetime(), &bar, faded, then = std::move(then)](bool) {
        if (alive.expired()) return;
        if (faded) bar.view->setBackgroundColor(KExportViewiPadFadedBarColor);
        setHeaderImage(bar, m_imgExpand);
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
