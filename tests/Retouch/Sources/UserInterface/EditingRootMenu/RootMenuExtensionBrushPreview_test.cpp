// The plug-in's brush preview: over the whole root view on a dimmed background, above the bars and
// below the settings panel, its circle centred a quarter down, following a new window size, and
// gone from sight at once when a tap closes the settings, then off the root view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RootMenuExtensionTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "Retouch/Sources/Controls/SettingsContainerView.h"
#include "platform/ui/View.h"

namespace editing_root_menu_test {
namespace {

// The place of the view among the root view's subviews (drawn later is higher); -1 when absent.
long rootMenuExtensionBrushPreviewLevel(const ui::View& root, const ui::View* view) {
  const auto& subviews = root.subviews();
  const auto found = std::find_if(subviews.begin(), subviews.end(), [view](const auto& s) { return s.get() == view; });
  return found == subviews.end() ? -1 : found - subviews.begin();
}

void expectRootMenuExtensionPreviewCovers(const BrushVisualSettingsContentView& preview, const ui::Size& root) {
  EXPECT_EQ(preview.frame(), ui::Rect(0, 0, root.width, root.height));
  ASSERT_NE(preview.radiusPanel(), nullptr);
  const ui::Rect circle = preview.radiusPanel()->frame();
  EXPECT_EQ(circle.origin, ui::Point((root.width - circle.size.width) / 2, root.height / 4));
}

using RootMenuExtensionBrushPreview = RootMenuExtensionTest;

TEST_P(RootMenuExtensionBrushPreview, CoversTheRootViewAndVanishesAtOnceWhenTheSettingsClose) {
  choose(EditingRootMenu::KToolRemoval, 0);
  mainLoop.advance(1);
  const int counter = g_ui_animation_counter;
  rootMenu().showBrushSettingsPanelWithParameters(1, 0, "Brush", true);
  SettingsContainerView* container = EditingRootMenuTransientTestApi(rootMenu()).settingsContainer();
  ASSERT_NE(container, nullptr);
  BrushVisualSettingsContentView* preview = container->previewView();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->superview(), &rootView());
  expectRootMenuExtensionPreviewCovers(*preview, rootView().frame().size);
  EXPECT_EQ(preview->backgroundColor(), ui::Color::rgb(26, 30, 41, 0.8));
  const long level = rootMenuExtensionBrushPreviewLevel(rootView(), preview);
  EXPECT_GT(level, rootMenuExtensionBrushPreviewLevel(rootView(), rootMenu().getToolbarView()));
  EXPECT_LT(level, rootMenuExtensionBrushPreviewLevel(rootView(), container->stripView()));
  mainLoop.advance(SettingsContainerView::kAppearDuration + 0.05);
  EXPECT_EQ(preview->layer().presentation(mainLoop.clock.now()).opacity, 1);

  // A new window size: the preview still covers the root view, its circle placed for the size.
  const ui::Size turned{rootView().frame().size.height, rootView().frame().size.width};
  rootView().setFrame({{0, 0}, turned});
  rootMenu().updateControlsOnRotateToFitWindowSize(turned);
  expectRootMenuExtensionPreviewCovers(*preview, turned);

  // A tap on the preview closes the settings; the root menu lets the container go once it
  // reported the close.
  const std::weak_ptr<const void> previewAlive = preview->lifetime();
  preview->hideCurrentViewOnTap();
  EXPECT_EQ(preview->layer().presentation(mainLoop.clock.now()).opacity, 0) << "out of sight at once";
  mainLoop.advance(SettingsContainerView::kFadeDuration + 0.05);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_TRUE(previewAlive.expired()) << "taken off the root view";
  EXPECT_EQ(g_ui_animation_counter, counter);
}

INSTANTIATE_TEST_SUITE_P(Devices, RootMenuExtensionBrushPreview, rootMenuExtensionDevices(),
                         rootMenuExtensionDeviceName);

}  // namespace
}  // namespace editing_root_menu_test
