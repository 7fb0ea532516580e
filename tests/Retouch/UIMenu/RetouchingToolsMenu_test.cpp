// The older strip of retouching tools: where it sits against the root menu's frames, its buttons
// centred or scrolling, the tool button's choice, and the strip as the screen shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Retouch/UIMenu/CreatorlessMenus/RetouchingToolsMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/IRootMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/platform/ui/ApplicationFixture.h"

namespace {

// Answers the parent view's and the bottom menu's frames; nothing else is asked.
class RetouchingToolsFramesRootMenu : public IRootMenu {
 public:
  // Holds the two frames it is built with and answers them unchanged.
  RetouchingToolsFramesRootMenu(const ui::Rect& parent, const ui::Rect& bottomMenu)
      : m_parent(parent), m_bottomMenu(bottomMenu) {}

  // The show and hide requests do nothing.
  void showBottomMenu() override {}
  void hideBottomMenu() override {}
  void showBottomMenuWithType(int) override {}
  void hideToolMenu() override {}
  void showToolMenu() override {}
  void showToolMenuWithType(int) override {}
  void showMenuForTool(int) override {}
  void hideActiveToolMenu() override {}
  ui::Rect getBottomMenuFrame() override { return m_bottomMenu; }
  // Every other frame question gets an empty rectangle.
  ui::Rect getToolMenuFrame() override { return {}; }
  ui::Rect getParentViewFrame() override { return m_parent; }
  // Every action is answered with KNoValue.
  double onAction(unsigned, double, double) override { return PhotoEditorAction::KNoValue; }

 private:
  ui::Rect m_parent;
  ui::Rect m_bottomMenu;
};

// Null when the strip's view has no subviews or the first one is not a scroll view.
ui::ScrollView* retouchingToolsScroll(RetouchingToolsMenu& menu) {
  return menu.getView()->subviews().empty() ? nullptr
                                            : dynamic_cast<ui::ScrollView*>(menu.getView()->subviews().front().get());
}

// Empty when there is no scroll view; only Button subviews are collected, in their subview order.
std::vector<ui::Button*> retouchingToolsButtons(RetouchingToolsMenu& menu) {
  std::vector<ui::Button*> buttons;
  if (ui::ScrollView* scroll = retouchingToolsScroll(menu))
    for (const std::unique_ptr<ui::View>& subview : scroll->subviews())
      if (auto* button = dynamic_cast<ui::Button*>(subview.get())) buttons.push_back(button);
  return buttons;
}

// One bottom menu width and the x where the first button is expected.
struct RetouchingToolsLayoutCase {
  const char* what;
  double bottomMenuWidth;
  double firstX;
};

class RetouchingToolsMenuTest : public uitest::ApplicationTest {};

TEST_F(RetouchingToolsMenuTest, TheStripSitsOnTheBottomMenuWithItsButtonsCentredWhenTheyFit) {
  // Three 60-wide buttons 65 apart span 190, and the content is 195 wide. At 320 the start is (320
  // - 190) / 2 = 65. At 321 it is 65.5, cut to 65. At 190 it is 0. At 189 the row does not fit, so
  // it starts at 5 and scrolls.
  const RetouchingToolsLayoutCase cases[] = {
      {"wide: centred", 320, 65},
      {"odd spare width: the start is truncated", 321, 65},
      {"exactly the row's width", 190, 0},
      {"narrower than the row: from the left, scrolling", 189, 5},
  };
  ui::View rootView({0, 0, 320, 480});
  for (const RetouchingToolsLayoutCase& c : cases) {
    // The parent starts at y 20, and the 47-high bottom menu sits at y 433.
    RetouchingToolsFramesRootMenu root({0, 20, 320, 480}, {0, 433, c.bottomMenuWidth, 47});
    RetouchingToolsMenu menu(&rootView, &root);
    ASSERT_NE(menu.getView(), nullptr);
    // The 50-high strip is expected at y 480 - (47 + 50) = 383, directly on the bottom menu, and
    // takes the bottom menu's width.
    EXPECT_EQ(menu.getView()->frame(), ui::Rect(0, 480 - (47 + 50), c.bottomMenuWidth, 50)) << c.what;
    ui::ScrollView* scroll = retouchingToolsScroll(menu);
    ASSERT_NE(scroll, nullptr) << c.what;
    EXPECT_EQ(scroll->frame(), menu.getView()->bounds()) << c.what;
    EXPECT_EQ(scroll->contentSize().width, 195) << c.what;

    const std::vector<ui::Button*> buttons = retouchingToolsButtons(menu);
    ASSERT_EQ(buttons.size(), 3u) << c.what;
    const std::vector<std::string> titles{"Clone Stamp", "Patch tool", "Red eye"};
    for (size_t i = 0; i < buttons.size(); ++i) {
      // Button i sits at firstX + 65 i, 5 down, 60 x 40, and its tag is its index.
      EXPECT_EQ(buttons[i]->frame(), ui::Rect(c.firstX + 65.0 * static_cast<double>(i), 5, 60, 40)) << c.what << i;
      EXPECT_EQ(buttons[i]->titleForState(ui::kControlStateNormal), titles[i]);
      EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i));
    }
  }
}

TEST_F(RetouchingToolsMenuTest, WithoutARootMenuTheStripHasNoWidthAndIsBuiltOnce) {
  ui::View rootView({0, 0, 320, 480});
  RetouchingToolsMenu menu(&rootView, nullptr);
  // With no root menu the strip has zero width and sits at y 0 - 50 = -50.
  EXPECT_EQ(menu.getView()->frame(), ui::Rect(0, -50, 0, 50));
  EXPECT_EQ(retouchingToolsButtons(menu).front()->frame().origin.x, 5) << "nothing fits: from the left";

  // A second initControls call must not add another scroll view.
  menu.initControls();
  EXPECT_EQ(menu.getView()->subviews().size(), 1u) << "the strip is built once";
  EXPECT_EQ(retouchingToolsButtons(menu).size(), 3u);
}

TEST_F(RetouchingToolsMenuTest, AToolButtonsChoiceIsKeptAndHidesTheMenu) {
  ui::View rootView({0, 0, 320, 480});
  RetouchingToolsFramesRootMenu root({0, 0, 320, 480}, {0, 433, 320, 47});
  RetouchingToolsMenu menu(&rootView, &root);
  menu.show();
  ui::Button& redEye = *retouchingToolsButtons(menu).back();
  // Clicking red eye records it as the selected button and hides the strip.
  menu.toolButtonClicked(redEye);
  EXPECT_EQ(menu.selectedButton(), &redEye);
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(RetouchingToolsMenuTest, TheStripLooksAsAPersonApproved) {
  ui::View rootView({0, 0, 320, 120});
  rootView.setBackgroundColor(ui::Color::rgb(110, 130, 145));
  // On a 120-high view the bottom menu at y 73 is 47 high, which leaves room for the strip above
  // it; the snapshot is compared with the stored reference image.
  RetouchingToolsFramesRootMenu root({0, 0, 320, 120}, {0, 73, 320, 47});
  RetouchingToolsMenu menu(&rootView, &root);
  rootView.addSubview(menu.takeView());
  const ui::ImagePtr image = ui::imageWithView(rootView);
  ASSERT_TRUE(image);
  image->picture()->writePNG(outputPath("retouching_tools_menu.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*image->picture(), "retouching_tools_menu"));
}

}  // namespace
