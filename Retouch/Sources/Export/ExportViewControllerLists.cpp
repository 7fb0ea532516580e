// The older Save/Share panel's drop-up lists: opening and closing them, and the panel's layout for
// a new orientation.
#include "Retouch/Sources/Export/ExportViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// Background of a bar while its list is open; `collapse` later replaces it with the faded grey or
// with clear.
const ui::Color KExportViewControllerListsBarOpen = ui::Color::rgb(22, 22, 22);

}  // namespace

// Openness is judged against the current bar height, the same measure passed to `growOpen` and
// `shrinkClosed`, so all three agree after a rotation changes that height.
bool ExportViewController::isOpen(const Bar& bar) const { return bar.isOpen(getCellHeightiPhone()); }

void ExportViewController::expand(Bar& bar) {
  // Width and closed height are taken by value now, so the animation uses the sizes from when it
  // started.
  const double width = frame().size.width, closed = getCellHeightiPhone();
  ui::View::animate(KListSlideDuration, 0, 0, [&bar, width, closed] { bar.growOpen(width, closed); });
}

void ExportViewController::collapse(Bar& bar, double duration, bool clearAfterwards, std::function<void()> then) {
  const double width = frame().size.width, closed = getCellHeightiPhone();
  // The completion holds only a weak handle from `lifetime()`; if the panel is gone before the
  // slide ends, it touches neither the bar nor `then`.
  ui::View::animate(
      duration, 0, 0, [&bar, width, closed] { bar.shrinkClosed(width, closed); },
      [&bar, alive = lifetime(), clearAfterwards, then = std::move(then)](bool) {
        if (alive.expired()) return;
        bar.view->setBackgroundColor(clearAfterwards ? ui::Color::clear() : Bar::KFadedGround);
        // `then` runs after the background is set; `onActionExpand` uses it to open the format
        // list only once the size list has shrunk.
        if (then) then();
      });
}

// The arrow turns to the close icon, the catcher comes up, the bar darkens, and only then does it
// grow.
void ExportViewController::openList(Bar& bar) {
  bar.setArrow(m_imgClose);
  m_btnHideResFormat->setHidden(false);
  bar.view->setBackgroundColor(KExportViewControllerListsBarOpen);
  expand(bar);
}

void ExportViewController::onActionExpand(ui::Button& header) {
  // Any header other than the size header counts as the format header.
  Bar& bar = &header == m_size.header ? m_size : m_format;
  if (&bar == &m_format && isOpen(m_size)) {
    // One list at a time: the size list goes first, quicker, and the format list follows.
    m_size.setArrow(m_imgExpand);
    collapse(m_size, KListSwitchDuration, false, [this] {
      // Both lists open at once: the format press closes the format list rather than opening it
      // again.
      if (isOpen(m_format)) {
        m_format.setArrow(m_imgExpand);
        collapse(m_format, KListSlideDuration, false);
      } else {
        openList(m_format);
      }
    });
    return;
  }
  if (!isOpen(bar)) {
    openList(bar);
    return;
  }
  // An open bar closes; the catcher goes down at once, not after the slide.
  bar.setArrow(m_imgExpand);
  m_btnHideResFormat->setHidden(true);
  collapse(bar, KListSlideDuration, false);
}

// Unlike the other closing paths, each arrow returns to the expand image only when its bar's
// collapse has finished.
void ExportViewController::onActionHideBottomPanels() {
  m_btnHideResFormat->setHidden(true);
  for (Bar* bar : {&m_size, &m_format}) {
    if (isOpen(*bar)) collapse(*bar, KListSlideDuration, false, [this, bar] { bar->setArrow(m_imgExpand); });
  }
}

// The catcher goes with the list: left up, the next tap outside the bars would only hide it.
void ExportViewController::closeListAfterChoice(Bar& bar) {
  bar.setArrow(m_imgExpand);
  m_btnHideResFormat->setHidden(true);
  // Arrow and catcher are reset even when the bar is already closed; the background ends clear.
  if (isOpen(bar)) collapse(bar, KListSlideDuration, true);
}

// The flag is ignored: every report closes the list.
void ExportViewController::hideImageSizeView(bool /*hide*/) { closeListAfterChoice(m_size); }

void ExportViewController::hideImageFormatView(bool /*hide*/) { closeListAfterChoice(m_format); }

void ExportViewController::stringChanged(const std::string& size) { m_size.value->setText(size); }

void ExportViewController::stringChangedFormat(const std::string& format) { m_format.value->setText(format); }

void ExportViewController::rotateToOrientationPortrait(int screenWidth, int screenHeight, bool hide, int topMargin) {
  const double width = frame().size.width;
  // Width stays as it was. Example: screen 375 wide, panel 320: shown at x 55, hidden at x 375,
  // just past the edge.
  setFrame(
      {hide ? double(screenWidth) : screenWidth - width, double(topMargin), width, double(screenHeight - topMargin)});
  layOutForRotation(KTitleCentreY - m_backImageHeight / 2, portraitGridTop());
}

// As wide as the screen is high.
void ExportViewController::rotateToOrientationLandscape(int screenWidth, int screenHeight, bool hide, int topMargin) {
  // Example: screen 736 by 414: the panel is 414 wide, shown at x 322, hidden at x 736.
  setFrame({double(hide ? screenWidth : screenWidth - screenHeight), double(topMargin), double(screenHeight),
            double(screenHeight - topMargin)});
  layOutForRotation(KTitleTopLandscape, KTitleTopLandscape + m_backImageHeight);
}

// An open list collapses at once; the bars' backgrounds and the catcher stay as they were.
void ExportViewController::layOutForRotation(double titleTop, double gridTop) {
  const ui::Size size = frame().size;
  const double bar = getCellHeightiPhone();
  m_lblExportTitle->setFrame({KTitleLeft, titleTop, KTitleWidth, m_backImageHeight});
  m_shareView->setFrame({0, gridTop, size.width, 2 * m_buttonSide + 85});
  // The size bar sits one bar height plus one point above the format bar. Example: height 600, bar
  // 47: size bar at 505, format bar at 553.
  m_size.view->setFrame({0, size.height - 2 * bar - 1, size.width, bar});
  m_format.view->setFrame({0, size.height - bar, size.width, bar});
  const double arrowWidth = m_imgExpand ? m_imgExpand->size().width : 0;
  for (Bar* each : {&m_size, &m_format}) {
    // Running grow and shrink animations are dropped, so the frames set here are the final ones.
    each->view->layer().removeAllAnimations();
    each->header->layer().removeAllAnimations();
    each->header->setFrame({0, 0, size.width, bar - 1});
    // The arrow stays at the right end of the header's new width.
    each->header->setImageEdgeInsets({0, size.width - KArrowRightMargin - arrowWidth, 0, 0});
    each->setArrow(m_imgExpand);
    each->header->setBackgroundColor(Bar::KClosedHeader);
    const double headerWidth = each->header->frame().size.width;
    // Example: header 320 wide, arrow 12: x = 160 − 30 − 12 = 118, so the label is 160 wide and
    // ends at 278.
    each->value->setFrame(
        {headerWidth / 2 - KValueRightMargin - arrowWidth, 0, headerWidth / 2, each->header->frame().size.height});
    ui::TableView& list = each->view->tableView();
    list.reloadData();
    // The list sits under the header row and is one bar height per row; it is reloaded first so
    // the row count is current.
    list.setFrame({0, bar, list.frame().size.width, bar * list.numberOfRows(0)});
  }
}
