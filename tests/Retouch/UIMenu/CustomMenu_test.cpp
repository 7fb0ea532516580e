/*
 * Covers the base tool menu with and without a root view. A menu given a root view gets its own
 * hidden view with frame 0,0,1,1, and show and hide toggle its visibility. A menu made with no
 * arguments, as a bridge makes it, has no view and gives the default answer to each query checked
 * here. A view handed out by takeView stays reachable through getView after it joins another tree.
 */
#include <gtest/gtest.h>

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "platform/ui/View.h"

namespace {

TEST(CustomMenu, AMenuOnARootViewHasItsOwnViewAndStartsHidden) {
  ui::View root({0, 0, 320, 480});
  CustomMenu menu(&root);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(menu.getMenuFrame(), ui::Rect(0, 0, 1, 1));
  EXPECT_EQ(menu.getRootView(), &root);
  EXPECT_EQ(menu.getRootMenu(), nullptr);
  menu.show();
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  EXPECT_FALSE(menu.isVisible());
}

TEST(CustomMenu, AMenuMadeByABridgeHasNoViewAndAnswersTheDefaults) {
  CustomMenu menu;
  EXPECT_EQ(menu.getView(), nullptr);
  EXPECT_EQ(menu.getMenuFrame(), ui::Rect());
  // Action codes 0, 32 and 187 all answer KNoValue on the base menu.
  for (unsigned action : {0u, 32u, 187u}) EXPECT_EQ(menu.onAction(action, 1, 2), PhotoEditorAction::KNoValue);
  EXPECT_EQ(menu.createWorkViewWithTitle("Objects", 0), nullptr);
  EXPECT_EQ(menu.getParametersCount(), 1);
  EXPECT_EQ(menu.getCurrentParamId(), 0);
  EXPECT_FALSE(menu.checkIfCurrentActiveToolBrush());
  EXPECT_FALSE(menu.isQuickMode());
  // With a null view, createMenuOnView still returns a view, so frame can be read; that frame is
  // empty.
  EXPECT_EQ(CustomMenu::createMenuOnView(nullptr)->frame(), ui::Rect());
}

TEST(CustomMenu, TheViewHandedToATreeStaysTheMenusView) {
  ui::View root({0, 0, 320, 480});
  CustomMenu menu(&root);
  ui::View* view = menu.getView();
  // takeView gives up ownership to root, yet getView keeps returning the same pointer.
  root.addSubview(menu.takeView());
  EXPECT_EQ(menu.getView(), view);
  EXPECT_EQ(view->superview(), &root);
}

}  // namespace
