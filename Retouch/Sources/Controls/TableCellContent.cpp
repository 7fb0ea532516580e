// Emptying a reused table cell of the row content a list added to it.
#include "Retouch/Sources/Controls/TableCellContent.h"

#include <vector>

#include "platform/ui/TableViewCell.h"

void removeTableCellRowContent(ui::TableViewCell& cell) {
  ui::View& content = cell.contentView();
  std::vector<ui::View*> rowContent;
  for (const auto& subview : content.subviews()) {
    if (subview.get() != &cell.textLabel() && subview.get() != &cell.imageView()) rowContent.push_back(subview.get());
  }
  for (ui::View* view : rowContent) view->removeFromSuperview();
}
