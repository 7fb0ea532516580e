// A form sheet's size: its own in a large window, clamped side by side in a smaller one, and kept so
// as the window changes size.
#include "platform/ui/ViewController.h"

#include "ApplicationFixture.h"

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

class FormSheetInAResizedWindow : public uitest::ApplicationTest {};

// Presented in a large window, the sheet is fitted again and centred each time the window changes
// size: a window made lower than the sheet does not cut it.
TEST_F(FormSheetInAResizedWindow, FollowsEachNewWindowSize) {
  ui::Window& window = openWindow({1024, 768});
  ui::ViewController* presenter = window.setRootViewController(std::make_unique<ui::ViewController>());
  auto sheet = std::make_unique<ui::ViewController>();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  ui::ViewController* shown = sheet.get();
  presenter->presentViewController(std::move(sheet), false);
  for (const ui::Size size : {ui::Size{800, 600}, ui::Size{600, 860}, ui::Size{1280, 900}, ui::Size{500, 400}}) {
    window.setSize(size);
    window.rootView().layoutIfNeeded();
    const ui::View& view = shown->view();
    const ui::Point origin = view.convertPoint({0, 0}, nullptr);
    const ui::Size expected = ui::ViewController::formSheetSize(size);
    EXPECT_EQ(view.bounds().size.width, expected.width) << size.width << "x" << size.height;
    EXPECT_EQ(view.bounds().size.height, expected.height) << size.width << "x" << size.height;
    EXPECT_NEAR(origin.x, (size.width - expected.width) / 2, 0.5) << size.width << "x" << size.height;
    EXPECT_NEAR(origin.y, (size.height - expected.height) / 2, 0.5) << size.width << "x" << size.height;
  }
}

}  // namespace
