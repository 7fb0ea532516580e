// The phone's "History of Changes" panel: a sheet over the bottom of the editing screen in
// portrait, a column on the right below the top toolbar in landscape.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomHistoryTableView.h"
#include "Retouch/Sources/UserInterface/HistoryPanels.h"

// A dark sheet with a title strip (portrait only) over the history list. While it is up, a
// dimming view lies over the host view just below the top toolbar; a tap on it, or a downward
// swipe on the title strip, takes the dimming view away and tells the installed root menu, which
// hides the panel. A chosen state goes to the root menu as a revert.
class HistoryViewPanel : public HistoryStripPanel, private HistoryTableDelegate {
 public:
  static constexpr const char* KTitle = "History of Changes";
  static constexpr double KDimmingAlpha = 0.15;
  static constexpr double KTitleFontSize = 20;
  static constexpr double KTitleInset = 20;
  static constexpr float KLandscapeWidthShare = 0.55f;

  // The panel at frame listing items; its dimming view goes into hostView.
  HistoryViewPanel(const ui::Rect& frame, std::vector<HistoryItemRecord> items, ui::View& hostView);
  // Takes the dimming view away if it is still up.
  ~HistoryViewPanel() override;

  // The portrait panel's height: 175 points on a 5.5-inch phone, 225 elsewhere.
  static double panelHeight();
  // The portrait title strip's height: 42 points on a 5.5-inch phone, 55 elsewhere.
  static double titleHeight();

  // A strip of frame with the title in white "Roboto-Light" at 20 points, 20 points in and
  // vertically centred; a downward swipe on it closes the panel.
  std::unique_ptr<ui::View> createFirstTitlePanelViewWithFrame(const ui::Rect& frame, const std::string& title);

  void setActiveItemAtIndex(int index) override;
  // size: the screen's width and height.
  void updateToPortraitOrientationWithSize(const ui::Size& size);
  // size: the screen's longer and shorter side.
  void updateToLandscapeOrientationWithSize(const ui::Size& size, double toolbarHeight) override;
  void hideBgView() override;
  // Sent by no control of the panel; passes Done on to the root menu.
  void onDoneBtnPressed();

 private:
  friend class HistoryViewPanelTestApi;

  void revertToHistoryItem(int index) override;
  void onTapGesture();
  void onSwipeGesture();
  void hideHistoryViewWithBg();

  CustomHistoryTableView* m_tableViewPanel = nullptr;
  ui::View* m_titleView = nullptr;
  // Owned by the host view, which may destroy it first: the lifetime tells.
  ui::View* m_bgView = nullptr;
  std::weak_ptr<const void> m_bgViewLifetime;
};
