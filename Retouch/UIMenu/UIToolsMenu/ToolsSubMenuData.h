// The button descriptions of the tool sub-menus: Remove, Adjust, Brushes and Extras.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One sub-menu as four lists, in this order in the design: the group title, the normal image
// names, the active image names and the button titles.
struct ToolsSubMenuDescription {
  std::string groupTitle;
  std::vector<std::string> normalImages;
  std::vector<std::string> activeImages;
  std::vector<std::string> titles;

  bool operator==(const ToolsSubMenuDescription&) const = default;
};

class ToolsSubMenuData {
 public:
  // Types 0 and 1 are the extras, 3 the removal tools, 8 the adjustments and 9 the brushes; any
  // other type has no description.
  explicit ToolsSubMenuData(int type);

  const std::optional<ToolsSubMenuDescription>& getArrayWithButtonsDescription() const { return m_description; }

 private:
  std::optional<ToolsSubMenuDescription> m_description;
};
