// A table view: rows in sections from a data source, cells reused as they scroll in and out.
#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView&) { return 1; }
  virtual int numberOfRows(TableView&, int section) = 0;
  // A cell for the row: one from dequeueReusableCell when there is one, else a new one.
  virtual std::unique_ptr<TableViewCell> cellForRow(TableView&, const IndexPath& indexPath) = 0;
  virtual std::string titleForHeader(TableView&, int /*section*/) { return {}; }
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Negative: the table's own row, header or footer height (TableView::kAutomaticDimension for a
  // row: measured from its cell).
  virtual double heightForRow(TableView&, const IndexPath&) { return -1; }
  virtual double heightForHeader(TableView&, int /*section*/) { return -1; }
  virtual double heightForFooter(TableView&, int /*section*/) { return -1; }
  // Views shown over a section's header or footer height, stretched to the table's width; null:
  // the header title (if any) or nothing.
  virtual std::unique_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
  virtual std::unique_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void didSelectRow(TableView&, const IndexPath&) {}
  virtual void didDeselectRow(TableView&, const IndexPath&) {}
};

enum class TableViewScrollPosition { None, Top, Middle, Bottom };
// Grouped: sections stand apart on a grey background, each with a header space.
enum class TableViewStyle { Plain, Grouped };

// Only the rows in view have cells; a row leaving the view gives its cell to the reuse pool of
// its identifier. A tap on a row (a touch that did not become a drag) selects it, deselecting
// the previous one, and tells the delegate; selecting in code does not. Sections start with a
// header when they have a title, a header view or a header height, and end with a footer when
// they have a footer view or height. The table's own header and footer views, at their own
// heights, come before the first section and after the last. Rows are separated by a hairline.
// A cell the data source turned (rows of a table turned to run sideways, turned back upright)
// covers its row as it is shown.
class TableView : public ScrollView {
 public:
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kDefaultHeaderHeight = 28;
  static constexpr double kGroupedHeaderHeight = 35;
  // A row height that asks the row's cell: the height of its sizeThatFits at the table's width.
  static constexpr double kAutomaticDimension = -2;

  explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

  TableViewStyle style() const { return m_style; }
  void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource, reloadData(); }
  void setTableDelegate(TableViewDelegate* delegate);
  double rowHeight() const { return m_rowHeight; }
  void setRowHeight(double height) { m_rowHeight = height, reloadData(); }
  void setSectionHeaderHeight(double height) { m_headerHeight = height, reloadData(); }
  void setSectionFooterHeight(double height) { m_footerHeight = height, reloadData(); }
  // The table owns them (null removes one); their heights are their frames'.
  View* tableHeaderView() const { return m_tableHeader; }
  void setTableHeaderView(std::unique_ptr<View> view);
  View* tableFooterView() const { return m_tableFooter; }
  void setTableFooterView(std::unique_ptr<View> view);
  void setSeparatorColor(const std::optional<Color>& color);  // none: no separators
  void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

  // Asks the data source again for everything; the cells in view go to the reuse pools first.
  void reloadData();
  std::unique_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

  // The cell of a row in view; null when the row is not in view.
  TableViewCell* cellForRow(const IndexPath& indexPath) const;
  std::vector<TableViewCell*> visibleCells() const;
  std::optional<IndexPath> indexPathForRowAtPoint(const Point& point) const;
  Rect rectForRow(const IndexPath& indexPath) const;
  int numberOfRows(int section) const;

  std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
  void selectRow(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position);
  void deselectRow(const IndexPath& indexPath, bool animated);
  void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches) override;
  void touchesEnded(const TouchSet& touches) override;
  void touchesCancelled(const TouchSet& touches) override;

 protected:
  void contentOffsetDidChange() override { setNeedsLayout(), layoutIfNeeded(); }

 private:
  struct Section {
    double top = 0;
    double headerHeight = 0;
    std::vector<double> rowTops;  // content y of each row
    std::vector<double> rowHeights;
    double footerTop = 0;
    double footerHeight = 0;
  };
  void computeGeometry();
  double rowHeight(const IndexPath& indexPath);
  double headerHeight(int section);
  double footerHeight(int section);
  void layoutRows();
  // Shows the section's header or footer view while its space is in view.
  void layoutSectionViews(std::map<int, View*>& shown, bool headers, const std::function<bool(double, double)>& inView);
  std::unique_ptr<View> makeHeaderView(int section, const Rect& frame);
  void replaceTableView(View*& slot, std::unique_ptr<View> view);

  TableViewDataSource* m_dataSource = nullptr;
  TableViewDelegate* m_tableDelegate = nullptr;
  double m_rowHeight = kDefaultRowHeight;
  TableViewStyle m_style;
  double m_headerHeight = -1;
  double m_footerHeight = -1;
  View* m_tableHeader = nullptr;
  View* m_tableFooter = nullptr;
  std::optional<Color> m_separatorColor = Color::rgb(200, 199, 204);
  bool m_allowsSelection = true;

  std::vector<Section> m_sections;
  std::map<IndexPath, TableViewCell*> m_visible;
  std::map<int, View*> m_headers;
  std::map<int, View*> m_footers;
  ReusePool<TableViewCell> m_reusePool;
  std::optional<IndexPath> m_selected;
  std::optional<IndexPath> m_pressed;
};

}  // namespace ui
