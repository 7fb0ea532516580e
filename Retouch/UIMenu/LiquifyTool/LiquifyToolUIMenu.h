// The liquify tool's menu bridge.
#pragma once

#include "Retouch/UIMenu/LiquifyTool/LiquifyToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

// Made by the program's menu factory for menu 16. Its menu builds nothing until the root menu asks
// for the work view; it registers as menu 16 under "Liquify" and, when the bridge goes,
// unregisters as menu 1. Action 37 starts the root menu's processing of the image; the bridge
// still answers "not handled" to it, as to every action, so the tool goes on with its own.
class LiquifyToolUIMenu : public MenuBridge<LiquifyToolMenu> {
 public:
  static constexpr int KMenuIdOnRemoval = 1;
  static constexpr int KBottomMenuType = 2;
  static constexpr const char* KTitle = "Liquify";
  static constexpr int KActionProcessImage = 37;

  LiquifyToolUIMenu();

  double doAction(PhotoEditorAction::Action code, double x, double y) override;
};
