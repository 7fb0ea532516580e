// What the adjustments menu tests share: the menu made by its bridge over a stand-in adjust tool,
// under a recording root menu, its work view shown at the bottom of the parent view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolUIMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Slider.h"
#include "tests/Retouch/UIMenu/RecordingAdjustPhotoEditorTool.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"
#include "tests/support/GLTest.h"
#include "tests/support/RecordingTool.h"
#include "tests/support/TestPhotoEditor.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace adjustments_test {

// Records the root menu's calls as the default does, answers the panel it shows and whether the
// brush settings are open as the test says, and keeps the menu registered last. Engine work is
// dropped unless the test holds an engine (runsEngineWork).
class AdjustmentsRootMenu : public WorkPanelRootMenu {
 public:
  explicit AdjustmentsRootMenu(const ui::Size& parentSize) : WorkPanelRootMenu(parentSize) {}

  void performInEngineScope(const char*, std::function<void()> work) override {
    if (runsEngineWork) work();
  }
  bool isBrushSettingsPanelVisible() override { return brushSettingsVisible; }
  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                          const std::string& title) override {
    WorkPanelRootMenu::setCurrentToolMenu(menu, menuId, bottomMenuType, title);
    registered = dynamic_cast<AdjustmentsToolMenu*>(menu);
  }
  // The calls recorded since the last take.
  std::vector<std::string> takeCalls() {
    const std::vector<std::string> all = calls();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(m_taken), all.end());
    m_taken = all.size();
    return fresh;
  }

  bool runsEngineWork = false;
  bool brushSettingsVisible = false;
  AdjustmentsToolMenu* registered = nullptr;

 private:
  size_t m_taken = 0;
};

// The bridge bound to the stand-in tool and its menu's work view for an adjustment, placed at the
// parent's bottom as the root menu slides it in.
class AdjustmentsMenuBench {
 public:
  // Without a run loop of its own, the bench runs on the main run loop the test installed.
  AdjustmentsMenuBench(const platform::DeviceProfile& device, const ui::Size& parentSize, bool ownRunLoop = true)
      : profile(device), root(parentSize) {
    if (ownRunLoop) mainLoop.emplace(100);
    root.takeCalls();
    bridge = std::make_unique<AdjustmentsToolUIMenu>();
    bridge->setToolMenuInterface(&tool);
    bridge->createMenu();
  }
  ~AdjustmentsMenuBench() {
    bridge.reset();
    // The slides' completions run before the views they touch go.
    settle();
  }

  AdjustmentsToolMenu& menu() { return *root.registered; }

  // Builds the work view for the adjustment and shows it.
  ui::View* showPanel(int parameterId = 2, const std::string& title = "Exposure") {
    std::unique_ptr<ui::View> view = menu().createWorkViewWithTitle(title, parameterId);
    const ui::Rect frame = view->frame();
    view->setFrame({0, root.parent().frame().size.height - frame.size.height, frame.size.width, frame.size.height});
    panel = root.parent().addSubview(std::move(view));
    root.showWorkPanel(panel);
    return panel;
  }

  // The button with the tag under a view; null without one.
  static CustomButton* button(ui::View* in, int tag) {
    return in ? dynamic_cast<CustomButton*>(in->viewWithTag(tag)) : nullptr;
  }
  // The control with the tag under a view (the apply strip's buttons are plain); null without one.
  static ui::Control* control(ui::View* in, int tag) {
    return in ? dynamic_cast<ui::Control*>(in->viewWithTag(tag)) : nullptr;
  }
  // A finger lifted inside the button.
  static void press(ui::Control* button) {
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  }

  // The slider of the panel's measuring slider view.
  static ui::Slider* sliderIn(ui::View* toolView) {
    if (!toolView) return nullptr;
    for (const std::unique_ptr<ui::View>& subview : toolView->subviews())
      if (auto* slider = dynamic_cast<ui::Slider*>(subview.get())) return slider;
    return nullptr;
  }
  // The finger moves the slider to the value, then lifts when told to.
  static void moveSlider(ui::Slider& slider, float value, bool lift) {
    slider.setValue(value);
    slider.sendActionsForControlEvents(ui::kControlEventValueChanged);
    if (lift) slider.sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  }

  // Every slide to its end, on the bench's own run loop.
  void settle() {
    if (mainLoop) mainLoop->advance(1);
  }

  std::optional<testsupport::VirtualMainRunLoop> mainLoop;
  SysInfoTestApi::ScopedProfile profile;
  AdjustmentsRootMenu root;
  std::vector<std::string> log;
  RecordingAdjustPhotoEditorTool tool{log};
  std::unique_ptr<AdjustmentsToolUIMenu> bridge;
  ui::View* panel = nullptr;
};

// The bench over the real engine switched to a recording tool of menu 14: the engine's actions
// join the stand-in tool's calls in one log, as "doAction <code> <x> <y>".
class AdjustmentsEngineTest : public mendora_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (HasFatalFailure()) return;
    editor.emplace();
    ASSERT_TRUE(getPhotoEditor()->switchToMenu(KMenuAdjustments, true));
    mendora_test::RecordingTool* engineTool = tools.lastMade[KMenuAdjustments];
    ASSERT_NE(engineTool, nullptr);
    engineTool->onRecord = [this](const std::string& call) {
      const std::string prefix = "menu14 doAction ";
      if (bench && call.rfind(prefix, 0) == 0) bench->log.push_back(call.substr(std::string("menu14 ").size()));
    };
  }
  void TearDown() override {
    bench.reset();
    editor.reset();
    GLTest::TearDown();
  }

  // The menu's panel for the adjustment on the device, with the engine's actions recorded.
  void start(const platform::DeviceProfile& device, const ui::Size& parentSize, int parameterId = 2) {
    bench.emplace(device, parentSize);
    bench->root.runsEngineWork = true;
    bench->showPanel(parameterId);
    bench->log.clear();
    bench->root.takeCalls();
  }

  mendora_test::RecordingToolFactory tools{{KMenuDesktop, KMenuAdjustments}};
  std::optional<mendora_test::TestPhotoEditor> editor;
  std::optional<AdjustmentsMenuBench> bench;
};

}  // namespace adjustments_test
