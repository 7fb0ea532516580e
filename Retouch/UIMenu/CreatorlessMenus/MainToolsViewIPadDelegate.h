// What the tablet's table of tool groups tells the one who shows it.
#pragma once

#include "platform/ui/TableView.h"

class MainToolsViewIPadDelegate {
 public:
  virtual ~MainToolsViewIPadDelegate() = default;

  // A person chose the row.
  virtual void onActionSelectMainTools(const ui::IndexPath& indexPath) = 0;
};
