// The tablet's "History of changes" side panel: the states beside a vertical time line.
#pragma once

#include <memory>
#include <vector>

#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/UserInterface/HistoryPanels.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Control;
class ImageView;
}

// A column of rows 100 points high: each state's square thumbnail and title beside a hollow dot
// on the time line near the right edge; an end row closes the line with its end mark. The filled
// dot, a subview of the table so that it scrolls with the rows, marks the current state; tapping a
// state moves it there and asks the installed root menu to revert to that state. The panel is
// announced under "HistoryViewiPad" by its base. Its Apply button is made hidden and never shown.
class HistoryViewIPad : public SideMenuView, private ui::TableViewDataSource, private ui::TableViewDelegate {
 public:
  static constexpr const char* KNotificationName = "HistoryViewiPad";
  static constexpr const char* KTitle = "History of changes";
  static constexpr const char* KReuseIdentifier = "SimpleTableItem";
  static constexpr double KTitleHeight = 75;
  static constexpr double KApplyHeight = 50;
  // The time line's distance from the right edge: the centre of its dots.
  static constexpr double KTimeLineInset = 22.5;
  static constexpr double KDotMoveDuration = 0.35;
  static constexpr double KApplySlideDuration = 0.2;

  // The panel covering backgroundFrame, its content laid out for frame's size, over the dark
  // translucent backdrop.
  HistoryViewIPad(const ui::Rect& frame, const ui::Rect& backgroundFrame, std::vector<HistoryItemRecord> items);
  // The panel at frame with a blue background and no items; the root menu does not use it.
  explicit HistoryViewIPad(const ui::Rect& frame);
  ~HistoryViewIPad() override;

  // 100 points.
  static double getCellHeight();
  // Moves the filled dot to the row (-1 counts as row 0) at once.
  void setCurrentCell(int row);
  // The same square cut as the phone's list.
  static ui::ImagePtr squareImageFromImage(const ui::Image* image, double edge);
  // The Apply button slides the panel out to the right by its width.
  void onActionBack(const ui::Control& sender);

 private:
  friend class HistoryViewIPadTestApi;

  void createTable();
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  // Keeps the filled dot over the rows the table adds.
  void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
  // The row's piece of the time line, its centre xc.
  void composeTimeLine(ui::View& content, ui::View& rowView, int row, double xc) const;
  // The filled dot's top when it marks the row.
  double dotTopForRow(int row) const;

  std::vector<HistoryItemRecord> m_tableData;
  ui::ImagePtr m_imgEmptyDot;
  ui::ImagePtr m_imgDot;
  ui::ImagePtr m_imgTimlineEnd;
  ui::ImageView* m_viewDot = nullptr;
  ui::ImagePtr m_imgApply;
  ui::Button* m_applyButton = nullptr;
  ui::TableView* m_historyTable = nullptr;
};
