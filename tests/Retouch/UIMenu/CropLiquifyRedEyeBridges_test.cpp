// The crop, liquify and red-eye bridges as the engine's tools would hold them: made by the
// program's factory, registering and unregistering their menus, and the liquify bridge's action 37.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/UIMenu/CropTool/CropToolUIMenu.h"
#include "Retouch/UIMenu/LiquifyTool/LiquifyToolUIMenu.h"
#include "Retouch/UIMenu/RedEyeTool/RedEyeToolUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "tests/Retouch/UIMenu/CropLiquifyRedEyeTestSupport.h"
#include "tests/support/SysInfoTestApi.h"

namespace crop_liquify_red_eye_test {
namespace {

using SmallToolLines = std::vector<std::string>;

// The factory's raw result is wrapped so that the test owns the bridge, and resetting it destroys
// the bridge.
std::unique_ptr<PhotoEditorToolMenu> makeSmallToolBridge(EActiveMenu menu) {
  return std::unique_ptr<PhotoEditorToolMenu>(getMenuFactory()->create(menu));
}

class CropLiquifyRedEyeBridge : public ::testing::TestWithParam<SmallToolMenuCase> {
 protected:
  // Members are built in order, so the tablet profile is in place before the root menu is made.
  SysInfoTestApi::ScopedProfile device{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  SmallToolRootMenu root{{1024, 600}};
};

TEST_P(CropLiquifyRedEyeBridge, RegistersItsMenuWhenMadeAndUnregistersItWhenItGoes) {
  std::unique_ptr<PhotoEditorToolMenu> bridge = makeSmallToolBridge(GetParam().menu);
  // Drops the calls made while the bridge was built, so that only createMenu's registration is
  // compared.
  root.takeCalls();
  bridge->createMenu();
  EXPECT_EQ(root.takeCalls(), SmallToolLines{GetParam().registration});
  ASSERT_NE(root.registeredMenu, nullptr);
  EXPECT_EQ(root.registeredMenu->getBridgeMenu(), bridge.get());
  // Destroying the bridge must unregister its menu, which is the only call left.
  bridge.reset();
  EXPECT_EQ(root.takeCalls(), SmallToolLines{GetParam().unregistration});
}

TEST_P(CropLiquifyRedEyeBridge, AnswersOnlyTheWorkViewRequestWithoutAParameter) {
  std::unique_ptr<PhotoEditorToolMenu> bridge = makeSmallToolBridge(GetParam().menu);
  bridge->createMenu();
  ASSERT_NE(root.registeredMenu, nullptr);
  // With the menu id passed as the parameter the menu returns no view; with the default parameter
  // it returns one.
  EXPECT_EQ(root.registeredMenu->createWorkViewWithTitle(GetParam().panelTitle, GetParam().menu), nullptr)
      << "the root menu's request with a parameter id gets no view";
  EXPECT_NE(root.registeredMenu->createWorkViewWithTitle(GetParam().panelTitle), nullptr);
}

TEST_P(CropLiquifyRedEyeBridge, HandlesNoActionAndOnlyLiquifyProcessesTheImageOn37) {
  std::unique_ptr<PhotoEditorToolMenu> bridge = makeSmallToolBridge(GetParam().menu);
  bridge->createMenu();
  // All five codes return KNoValue; afterwards only the liquify bridge has made the root process
  // the image, and only once.
  for (const int code : {37, 9, 10, 15, 17}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(bridge->doAction(code, 1, 2), PhotoEditorAction::KNoValue);
  }
  EXPECT_EQ(root.processImageCount, GetParam().menu == KMenuLiquify ? 1 : 0);
}

TEST_P(CropLiquifyRedEyeBridge, ARedrawRequestIsAnsweredOnce) {
  std::unique_ptr<PhotoEditorToolMenu> bridge = makeSmallToolBridge(GetParam().menu);
  // A request is returned by the first take and cleared by it, so the second take finds none.
  bridge->requestRedraw();
  EXPECT_TRUE(bridge->takeRedrawRequest(0));
  EXPECT_FALSE(bridge->takeRedrawRequest(0));
}

INSTANTIATE_TEST_SUITE_P(Menus, CropLiquifyRedEyeBridge, ::testing::ValuesIn(smallToolMenuCases()),
                         [](const ::testing::TestParamInfo<SmallToolMenuCase>& info) { return info.param.name; });

}  // namespace
}  // namespace crop_liquify_red_eye_test
