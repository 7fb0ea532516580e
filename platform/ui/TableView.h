// A table view: rows in sections from a data source, cells reused as they scroll in and out.
#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class TableView;

struct IndexPath {
  int section = 0;
  int row = 0;
  bool operator==(const IndexPath&) const = default;
  auto operator<=>(const IndexPath&) const = default;
};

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
  // Negative: the table's own row or header height.
  virtual double heightForRow(TableView&, const IndexPath&) { return -1; }
  virtual double heightForHeader(TableView&, int /*section*/) { return -1; }
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void didSelectRow(TableView&, const IndexPath&) {}
  virtual void didDeselectRow(TableView&, const IndexPath&) {}
};

enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// Only the rows in view have cells; a row leaving the view gives its cell to the reuse pool of
// its identifier. A tap on a row (a touch that did not become a drag) selects it, deselecting
// the previous one, and tells the delegate; selecting in code does not. Sections start with a
// header when they have a title or a header height. Rows are separated by a hairline.
class TableView : public ScrollView {
 public:
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kDefaultHeaderHeight = 28;

  explicit TableView(const Rect& frame = {});

  void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource, reloadData(); }
  void setTableDelegate(TableViewDelegate* delegate);
  double rowHeight() const { return m_rowHeight; }
  void setRowHeight(double height) { m_rowHeight = height, reloadData(); }
  void setSectionHeaderHeight(double height) { m_headerHeight = height, reloadData(); }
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
  };
  void computeGeometry();
  void layoutRows();
  void enqueue(std::unique_ptr<TableViewCell> cell);

  TableViewDataSource* m_dataSource = nullptr;
  TableViewDelegate* m_tableDelegate = nullptr;
  double m_rowHeight = kDefaultRowHeight;
  double m_headerHeight = -1;
  std::optional<Color> m_separatorColor = Color::rgb(200, 199, 204);
  bool m_allowsSelection = true;

  std::vector<Section> m_sections;
  std::map<IndexPath, TableViewCell*> m_visible;
  std::map<int, View*> m_headers;
  std::map<std::string, std::vector<std::unique_ptr<TableViewCell>>> m_reusePool;
  std::optional<IndexPath> m_selected;
  std::optional<IndexPath> m_pressed;
};

}  // namespace ui
