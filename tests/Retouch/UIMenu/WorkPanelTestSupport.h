// What the work-panel tests share: the devices, a panel built as a tool menu builds it, a
// recording delegate and the controls of a view tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "platform/ui/Control.h"
#include "tests/support/SysInfoTestApi.h"

namespace workpaneltest {

inline platform::DeviceProfile tablet() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2);
}
inline platform::DeviceProfile phone() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2);
}
inline platform::DeviceProfile largePhone() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 414, 736, 3);
}

// The phone panel: title strip 54, a row of 60 and the apply strip 44.
constexpr double KPhonePanelHeight = 158;
constexpr double KTabletPanelHeight = 110;

// A base panel of the tool type over the whole width of the parent, at its bottom.
inline std::unique_ptr<CustomWorkMenu> makePanel(int toolType, const ui::Rect& frame, int parameterId = 0) {
  auto panel = std::make_unique<CustomWorkMenu>();
  panel->initWithTool(toolType, frame, "Crop", parameterId, nullptr);
  return panel;
}

// The controls of a tree, depth first.
inline void collectControls(ui::View& view, std::vector<ui::Control*>& controls) {
  if (auto* control = dynamic_cast<ui::Control*>(&view)) controls.push_back(control);
  for (const std::unique_ptr<ui::View>& subview : view.subviews()) collectControls(*subview, controls);
}

// The buttons directly inside a view, in order.
inline std::vector<CustomButton*> buttonsIn(ui::View& view) {
  std::vector<CustomButton*> buttons;
  for (const std::unique_ptr<ui::View>& subview : view.subviews())
    if (auto* button = dynamic_cast<CustomButton*>(subview.get())) buttons.push_back(button);
  return buttons;
}

// Records what the panel tells its tool menu, as "message:tag".
class RecordingWorkPanelDelegate : public CustomWorkMenuDelegate {
 public:
  void onWorkPanelButtonPressed(ui::Control& sender) override { record("row", sender.tag()); }
  void onApplyCancelPanelButtonPressed(ui::Control& sender) override { record("applyCancel", sender.tag()); }
  void onSliderValueChanged(int value, int parameterId) override {
    calls.push_back("slider:" + std::to_string(value) + "," + std::to_string(parameterId));
  }
  void onSliderTouchUp() override { calls.push_back("sliderTouchUp"); }
  void onFirstTitleButtonPressed(ui::Control& sender) override { record("firstTitle", sender.tag()); }
  void onSecondTitleButtonPressed(ui::Control& sender) override { record("secondTitle", sender.tag()); }

  std::vector<std::string> calls;

 private:
  void record(const char* message, int tag) { calls.push_back(std::string(message) + ":" + std::to_string(tag)); }
};

}  // namespace workpaneltest
