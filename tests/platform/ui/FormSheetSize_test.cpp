// A form sheet's size: its own in a large window, clamped side by side in a smaller one.
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

namespace {

TEST(FormSheetSize, TakesItsOwnSizeWhereItFitsAndNoSideLargerThanTheArea) {
  const std::pair<ui::Size, ui::Size> cases[] = {
      {{1024, 768}, {540, 620}}, {{768, 1024}, {540, 620}}, {{400, 768}, {400, 620}},
      {{1024, 500}, {540, 500}}, {{320, 480}, {320, 480}},
  };
  for (const auto& [area, expected] : cases) {
    const ui::Size size = ui::ViewController::formSheetSize(area);
    EXPECT_EQ(size.width, expected.width) << area.width << "x" << area.height;
    EXPECT_EQ(size.height, expected.height) << area.width << "x" << area.height;
  }
}

}  // namespace
