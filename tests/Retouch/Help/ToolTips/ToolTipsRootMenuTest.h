// The root menu over a bare root view with the program's tool-tip and help-overlay makers
// installed, on a virtual clock: the tool tips and the overlay are driven by the root menu's own
// calls, as the program drives them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Retouch/Help/ToolTips/HelpView.h"
#include "Retouch/Help/ToolTips/MendoraHelpViewMaker.h"
#include "Retouch/Help/ToolTips/MendoraQuickHintMaker.h"
#include "Retouch/Help/ToolTips/QuickHintLabelView.h"
#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "tests/support/RecordingExportDestinations.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace tool_tips_test {

// The editing screen as the root menu's delegate, with the plug-in host's bar height.
class ToolTipsEditingScreen : public testsupport::EditingScreenWithRecordingDestinations {
 public:
  double getExtensionTopBarHeight() override { return hostBarHeight; }
  double hostBarHeight = 0;
};

class ToolTipsRootMenuTest : public testing::Test {
 protected:
  static constexpr double KRootWidth = 568, KRootHeight = 320;

  ToolTipsRootMenuTest() {
    QuickHintMaker::install(&MendoraQuickHintMaker::shared());
    HelpViewMaker::install(&MendoraHelpViewMaker::shared());
  }
  ~ToolTipsRootMenuTest() override {
    rootMenu.reset();
    setBuildVariant(BuildVariant::Application);
    QuickHintMaker::install(nullptr);
    HelpViewMaker::install(nullptr);
  }

  // The root menu of the program, or of the plug-in under a host bar of hostBarHeight.
  EditingRootMenu& startRootMenu(BuildVariant variant = BuildVariant::Application, double hostBarHeight = 0) {
    setBuildVariant(variant);
    editingScreen.hostBarHeight = hostBarHeight;
    rootMenu = std::make_unique<EditingRootMenu>();
    rootMenu->initRootMenuWithView(rootView, editingScreen);
    return *rootMenu;
  }

  // The tool tips in the root view, back to front.
  std::vector<QuickHintLabelView*> toolTips() const {
    std::vector<QuickHintLabelView*> found;
    for (const auto& view : rootView.subviews())
      if (auto* tip = dynamic_cast<QuickHintLabelView*>(view.get())) found.push_back(tip);
    return found;
  }
  QuickHintLabelView* onlyToolTip() const {
    const std::vector<QuickHintLabelView*> tips = toolTips();
    EXPECT_LE(tips.size(), 1u);
    return tips.empty() ? nullptr : tips.back();
  }
  HelpView* helpOverlay() const {
    for (const auto& view : rootView.subviews())
      if (auto* help = dynamic_cast<HelpView*>(view.get())) return help;
    return nullptr;
  }

  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2)};
  testsupport::VirtualMainRunLoop mainLoop;
  ToolTipsEditingScreen editingScreen;
  ui::View rootView{ui::Rect(0, 0, KRootWidth, KRootHeight)};
  std::unique_ptr<EditingRootMenu> rootMenu;
};

}  // namespace tool_tips_test
