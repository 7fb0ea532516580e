// The adjustments tool's menu bridge.
#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolUIMenu.h"

#include <algorithm>

#include "OpenGL/Tools/FiltersList.h"
#include "OpenGL/Tools/MDGradientMaskPhotoEditorTool.h"

AdjustmentsToolUIMenu::AdjustmentsToolUIMenu()
    : MenuBridge(
          MenuRegistration{AdjustmentsToolMenu::KMenuId, KBottomMenuType, "", AdjustmentsToolMenu::KMenuId, false}) {}

bool AdjustmentsToolUIMenu::isAtDefaults() {
  // Returns true when there is no tool interface or no list, and std::all_of gives true for an
  // empty list. The comparison is exact, so a value of 0.5000001 against a default of 0.5 counts
  // as changed.
  PhotoEditorToolMenuInterface* tool = getToolMenuInterface();
  FiltersList* list = tool ? tool->getFiltersList() : nullptr;
  if (!list) return true;
  return std::all_of(list->filters.begin(), list->filters.end(), [](TFilterInfo& filter) {
    const TFilterParameter& main = filter.mainParameter();
    return main.value == main.defaultValue;
  });
}

// The one check of the tool, before anything asks it for its list.
std::function<void(AdjustmentsToolMenu&)> AdjustmentsToolUIMenu::buildMenu() {
  // The tool and its list are looked up now and captured by pointer. They are used later, when the
  // menu is bound, so both must still exist then.
  MDAdjustPhotoEditorTool* tool = &requireMenuTool<MDAdjustPhotoEditorTool>(getToolMenuInterface());
  FiltersList* filters = tool->getFiltersList();
  return [tool, filters](AdjustmentsToolMenu& menu) { menu.createAdjustMenu(filters, *tool); };
}
