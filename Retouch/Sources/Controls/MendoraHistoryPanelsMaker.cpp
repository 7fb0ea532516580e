// The program's maker of the history panels.
#include "Retouch/Sources/Controls/MendoraHistoryPanelsMaker.h"

#include "Retouch/Sources/Controls/ExifViewIPad.h"
#include "Retouch/Sources/Controls/HistoryViewIPad.h"
#include "Retouch/Sources/Controls/HistoryViewPanel.h"

// A function-local static, built on the first call and returned on every call after; C++ makes its
// initialisation happen once.
MendoraHistoryPanelsMaker& MendoraHistoryPanelsMaker::shared() {
  static MendoraHistoryPanelsMaker maker;
  return maker;
}

std::unique_ptr<HistoryStripPanel> MendoraHistoryPanelsMaker::makeHistoryViewPanel(const ui::Rect& frame,
                                                                                   std::vector<HistoryItemRecord> items,
                                                                                   ui::View& hostView) {
  // The items are moved into the phone panel, and the caller owns the panel returned.
  return std::make_unique<HistoryViewPanel>(frame, std::move(items), hostView);
}

std::unique_ptr<SideMenuView> MendoraHistoryPanelsMaker::makeHistoryViewIPad(const ui::Rect& frame,
                                                                             const ui::Rect& backgroundFrame,
                                                                             std::vector<HistoryItemRecord> items,
                                                                             int activeIndex) {
  // The row at activeIndex is marked current after construction, before the panel is returned.
  auto panel = std::make_unique<HistoryViewIPad>(frame, backgroundFrame, std::move(items));
  panel->setCurrentCell(activeIndex);
  // Returned through its SideMenuView base; the caller owns it.
  return panel;
}

std::unique_ptr<SideMenuView> MendoraHistoryPanelsMaker::makeExifViewIPad(const ui::Rect& frame,
                                                                          ExifSampleColumns columns) {
  // The sample columns are moved into the panel.
  return std::make_unique<ExifViewIPad>(frame, std::move(columns));
}
