// The system bar items.
#include "platform/ui/BarButtonItem.h"

namespace ui {

BarButtonItem::BarButtonItem(BarButtonSystemItem systemItem, Action action) {
  switch (systemItem) {
    case BarButtonSystemItem::Done:
      m_title = "Done";
      m_done = true;
      // Only Done keeps its action; a fixed space leaves it empty, so trigger does nothing.
      m_action = std::move(action);
      break;
    case BarButtonSystemItem::FixedSpace:
      m_fixedSpace = true;
      break;
  }
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
  auto space = std::make_shared<BarButtonItem>(BarButtonSystemItem::FixedSpace, Action{});
  // Built as a fixed space of width 0, then given its width, which may be negative.
  space->setWidth(width);
  return space;
}

}  // namespace ui
