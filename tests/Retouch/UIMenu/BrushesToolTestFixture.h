// The brushes menu's fixture: the real editing screen and engine with the brushes double as the
// tool of menu 15, the program's menu factory making the bridge, and a recording root menu.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/Tools/PhotoEditorToolMenu.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolMenu.h"
#include "tests/Retouch/UIMenu/MDBrushPhotoEditorToolDouble.h"
#include "tests/Retouch/UIMenu/RemovalToolTestFixture.h"

class CustomButton;

namespace brushes_test {

// The removal menu's recording root menu (engine work runs in the screen's scope, the shown
// panel is the work panel) that also answers the tablet's settings popup and the main menu's
// width as the test sets them.
class BrushesRecordingRootMenu : public removal_tool_test::RemovalToolRecordingRootMenu {
 public:
  bool isIPadSettingsPanelVisible() override { return iPadSettingsVisible; }
  ui::Size getMainMenuBtnsFrame() override { return {mainMenuWidth, KBottomBarHeight}; }

  bool iPadSettingsVisible = false;
  double mainMenuWidth = 400;
};

// The screen started on the device, switched to menu 15 with the double as its tool, and the
// bridge the program's factory makes for it, bound to the double.
class BrushesToolScreenTest : public removal_tool_test::RemovalToolScreenTest {
 protected:
  explicit BrushesToolScreenTest(const removal_tool_test::RemovalToolDevice& device = removal_tool_test::kRemovalTablet)
      : RemovalToolScreenTest(device) {}
  void SetUp() override;
  void TearDown() override;

  // The bridge made and its menu built and registered; the work panel made and shown, its calls
  // and the tool's so far taken.
  void showPanel(int brushType = BrushesToolMenu::KBrushLighten);
  // The tool's calls since the last take: its actions and what the menu asked of it, without the
  // engine's own calls to a tool.
  std::vector<std::string> takeBrushesCalls();
  // The root menu's calls since the last take.
  std::vector<std::string> takeRootCalls() { return recorder.take({}); }
  // A touch-up inside on the button with the tag in the shown panel (the phone's title strip
  // included), and what it started run to its end.
  void press(int tag);
  CustomButton* button(int tag) const;
  // Runs the panels' animations to their end.
  void finishAnimations(double seconds = 0.5);

  BrushesRecordingRootMenu recorder;
  std::optional<MDBrushPhotoEditorToolDoubleFactory> brushesTools;
  MDBrushPhotoEditorToolDouble* tool = nullptr;
  std::unique_ptr<PhotoEditorToolMenu> bridge;
  BrushesToolMenu* menu = nullptr;
  ui::View* panelView = nullptr;
};

}  // namespace brushes_test
