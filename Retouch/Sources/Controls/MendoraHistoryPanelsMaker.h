// The program's maker of the history panels the root menu shows.
#pragma once

#include "Retouch/Sources/UserInterface/HistoryPanels.h"

// Makes the phone's HistoryViewPanel, the tablet's HistoryViewIPad and its ExifViewIPad.
class MendoraHistoryPanelsMaker : public HistoryPanelsMaker {
 public:
  // The one the program installs at launch.
  static MendoraHistoryPanelsMaker& shared();

  std::unique_ptr<HistoryStripPanel> makeHistoryViewPanel(const ui::Rect& frame, std::vector<HistoryItemRecord> items,
                                                          ui::View& hostView) override;
  std::unique_ptr<SideMenuView> makeHistoryViewIPad(const ui::Rect& frame, const ui::Rect& backgroundFrame,
                                                    std::vector<HistoryItemRecord> items, int activeIndex) override;
  std::unique_ptr<SideMenuView> makeExifViewIPad(const ui::Rect& frame, ExifSampleColumns columns) override;
};
