// Emptying a reused table cell of the row content a list added to it.
#pragma once

namespace ui {
class TableViewCell;
}

// Removes every subview of the cell's content view except the cell's own text label and image
// view (the cell holds those for its whole life), so that a cell taken for reuse shows only the
// row the list adds next.
void removeTableCellRowContent(ui::TableViewCell& cell);
