// The crop tool's menu bridge.
#pragma once

#include "Retouch/UIMenu/CropTool/CropToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

// Made by the program's menu factory for menu 5. Its menu builds nothing until the root menu asks
// for the work view; it registers as menu 5 under "Crop" and, when the bridge goes, unregisters
// with its own id 5. The bridge handles no action of its own; touches and redraws keep the
// defaults.
class CropToolUIMenu : public MenuBridge<CropToolMenu> {
 public:
  static constexpr int KBottomMenuType = 2;
  static constexpr const char* KTitle = "Crop";

  CropToolUIMenu();
};
