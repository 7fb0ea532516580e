// The crop tool's menu bridge.
#include "Retouch/UIMenu/CropTool/CropToolUIMenu.h"

CropToolUIMenu::CropToolUIMenu()
    : MenuBridge(MenuRegistration{CropToolMenu::KMenuId, KBottomMenuType, KTitle, CropToolMenu::KMenuId, false}) {}
