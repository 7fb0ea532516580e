// What the tablet's top bar of history buttons tells the one who shows it.
#pragma once

namespace ui {
class View;
}

class TopBarMainToolIPadDelegate {
 public:
  virtual ~TopBarMainToolIPadDelegate() = default;

  // One of the history buttons (its tag says which) was pressed.
  virtual void onActionHistoryOpen(ui::View& button) = 0;
};
