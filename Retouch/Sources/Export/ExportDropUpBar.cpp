// Opening and closing a drop-up bar of the older Save/Share panels.
#include "Retouch/Sources/Export/ExportDropUpBar.h"

#include "Retouch/Sources/Export/ExportChooserView.h"
#include "platform/ui/Button.h"

const ui::Color ExportDropUpBar::KOpenHeader = ui::Color::rgb(36, 41, 46);
const ui::Color ExportDropUpBar::KClosedHeader = ui::Color::black().withAlpha(0.5);
const ui::Color ExportDropUpBar::KFadedGround = ui::Color::rgb(22, 22, 22, 0.2);

// Heights are compared exactly, so any frame height other than closedHeight counts as open.
bool ExportDropUpBar::isOpen(double closedHeight) const { return view->frame().size.height != closedHeight; }

double ExportDropUpBar::listHeight() const { return view->tableView().frame().size.height; }

void ExportDropUpBar::setArrow(const std::shared_ptr<const ui::Image>& arrow) {
  header->setImage(arrow, ui::kControlStateNormal);
  header->setImage(arrow, ui::kControlStateHighlighted);
}

// The origin moves up by the list height while the height grows by the same amount, so the bottom
// edge stays put. For example, y 500, closed height 44 and list 200 give y 300 and height 244,
// with the bottom still at 544.
void ExportDropUpBar::growOpen(double width, double closedHeight) {
  const double list = listHeight();
  view->setFrame({0, view->frame().origin.y - list, width, closedHeight + list});
  header->setBackgroundColor(KOpenHeader);
}

void ExportDropUpBar::shrinkClosed(double width, double closedHeight) {
  // Reverses growOpen by reading the list height again, so the bottom edge returns to its place
  // only if the list height is the same as when the bar opened.
  view->setFrame({0, view->frame().origin.y + listHeight(), width, closedHeight});
  header->setBackgroundColor(KClosedHeader);
}
