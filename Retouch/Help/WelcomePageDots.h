// The page dots of the older welcome and tutorial pagers: one image per page in a strip.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

// The dots are image views tagged with their page, left to right: an empty ring per page, a filled
// dot for the page shown.
struct WelcomePageDots {
  static constexpr double kDotGap = 20;
  static constexpr const char* kEmptyDot = "empty_page_welcome";
  static constexpr const char* kCurrentDot = "current_page_welcome";

  // The empty dot's size (zero when the bundle lacks it).
  static ui::Size dotSize();
  // Adds count dots to the strip, the first one current, their tops at dotTop: the first at
  // int(viewWidth / 2 - 2 dot widths - 30), each next one a dot width and the gap further.
  static void addDots(ui::View& strip, int count, double viewWidth, double dotTop);
  // Fills the dot tagged page and empties the others. The strip itself may carry the same tag, so
  // only its image subviews count.
  static void showPage(ui::View& strip, int page);
};
