// What the colour picker tells the screen that shows the chosen colour.
#pragma once

class SelectColorDelegate {
 public:
  virtual ~SelectColorDelegate() = default;
  // The stored selection colour (or another setting shown with it) changed: show it again.
  virtual void ReloadTable() = 0;
};
