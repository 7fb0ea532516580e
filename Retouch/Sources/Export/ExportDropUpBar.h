// One bar of the older Save/Share panels that opens upwards into its choice list.
#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

class ExportChooserView;

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

// The chooser whose first row the header button covers, with the label in the header that shows
// the choice. Closed, the bar is one row high; open, it has grown upwards by its list's height,
// keeping its bottom edge. The panel decides when the arrow changes and what ground the bar keeps.
struct ExportDropUpBar {
  // An open bar's header, a closed one's, and the ground a closed bar fades to.
  static const ui::Color KOpenHeader;
  static const ui::Color KClosedHeader;
  static const ui::Color KFadedGround;

  ExportChooserView* view = nullptr;
  ui::Button* header = nullptr;
  ui::Label* value = nullptr;

  // Taller than a closed bar of that height.
  bool isOpen(double closedHeight) const;
  double listHeight() const;
  // The header's arrow, pressed or not.
  void setArrow(const std::shared_ptr<const ui::Image>& arrow);
  // The open bar's frame and header, or the closed one's: called inside an animation block.
  void growOpen(double width, double closedHeight);
  void shrinkClosed(double width, double closedHeight);
};
