// Rows of plain text buttons for a top bar. No screen builds them yet and their buttons do nothing.
#pragma once

#include <span>

#include "platform/ui/View.h"

// A clear row of four equal buttons across the panel's width, white titles (light grey while
// pressed), as tall as the panel. The panel keeps the given origin and width; the height is the
// row's own.
class TopBarTabPanel : public ui::View {
 public:
  struct Tab {
    const char* title;
    int tag;
  };
  static constexpr int KTabCount = 4;

 protected:
  TopBarTabPanel(const ui::Rect& frame, double height, std::span<const Tab, KTabCount> tabs);

 private:
  void createTabBar(std::span<const Tab, KTabCount> tabs);
};

// "<", "Original", "Info", "Export", 50 points tall.
class TopBarMainToolPanel : public TopBarTabPanel {
 public:
  static constexpr double KHeight = 50;
  explicit TopBarMainToolPanel(const ui::Rect& frame);
};

// "Original", "Undo", "Redo", "Help", 34 points tall on a 5.5-inch phone, else 50.
class TopBarToolPanel : public TopBarTabPanel {
 public:
  static constexpr double KHeight = 50;
  static constexpr double KHeight5_5Inch = 34;
  explicit TopBarToolPanel(const ui::Rect& frame);
};
