// The tool factory hook: no tools until one is installed, tools exactly for its menus, a broken promise stops.
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "tests/support/RecordingTool.h"

#include <gtest/gtest.h>

#include <memory>

namespace mendora_test {
namespace {

// Checks the process-wide tool factory hook. installPhotoEditorToolFactory swaps in a factory and
// returns the previous one, which each test puts back so later tests see the hook unchanged. With
// none installed no menu has a tool and AllocPhotoEditorTool returns null; with one installed,
// hasPhotoEditorTool and AllocPhotoEditorTool answer from its menu list, calling createTool only
// for menus it lists. RecordingToolFactory installs itself while in scope and restores the factory
// it replaced when destroyed, so nested factories unwind in order. A factory that claims a menu
// but returns no tool stops the process with a message naming the menu.
TEST(PhotoEditorToolFactory, WithoutAFactoryNoMenuHasATool) {
  PhotoEditorToolFactory* previous = installPhotoEditorToolFactory(nullptr);
  for (EActiveMenu menu : {KMenuIdle, KMenuDesktop, KMenuRemoval}) {
    EXPECT_FALSE(hasPhotoEditorTool(menu));
    EXPECT_EQ(AllocPhotoEditorTool(menu), nullptr);
  }
  installPhotoEditorToolFactory(previous);
}

TEST(PhotoEditorToolFactory, TheInstalledFactoryMakesToolsForItsMenusOnly) {
  RecordingTool::clearCalls();
  {
    RecordingToolFactory factory({KMenuDesktop, KMenuRemoval});
    EXPECT_TRUE(hasPhotoEditorTool(KMenuRemoval));
    EXPECT_FALSE(hasPhotoEditorTool(KMenuCrop));
    std::unique_ptr<PhotoEditorTool> tool(AllocPhotoEditorTool(KMenuRemoval));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(static_cast<RecordingTool*>(tool.get())->label(), "menu3");
    EXPECT_EQ(AllocPhotoEditorTool(KMenuCrop), nullptr);
    EXPECT_EQ(factory.created, 1) << "a menu without a tool is not asked for one";
    EXPECT_TRUE(RecordingTool::takeCalls().empty()) << "made, not attached";

    RecordingToolFactory replacement({KMenuCrop});
    EXPECT_TRUE(hasPhotoEditorTool(KMenuCrop));
    EXPECT_FALSE(hasPhotoEditorTool(KMenuRemoval));
  }
  EXPECT_FALSE(hasPhotoEditorTool(KMenuRemoval)) << "each factory puts back the one it replaced";
}

// Claims every menu and makes nothing.
class BrokenFactory : public PhotoEditorToolFactory {
 public:
  bool hasTool(EActiveMenu) const override { return true; }
  PhotoEditorTool* createTool(EActiveMenu) override { return nullptr; }
};

TEST(PhotoEditorToolFactoryDeathTest, AFactoryThatBreaksItsPromiseStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  BrokenFactory broken;
  PhotoEditorToolFactory* previous = installPhotoEditorToolFactory(&broken);
  EXPECT_DEATH(AllocPhotoEditorTool(KMenuRemoval), "Tool factory promised a tool for menu 3 but made none");
  installPhotoEditorToolFactory(previous);
}

}  // namespace
}  // namespace mendora_test
