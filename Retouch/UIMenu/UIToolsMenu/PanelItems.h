// The description of a work panel's button row.
#pragma once

#include <string>
#include <vector>

// Four lists of equal length, one entry per button in row order: the title, the icon's image
// name, the active icon's image name and the button's tag. A row without buttons has four empty
// lists.
struct PanelItems {
  std::vector<std::string> titles;
  std::vector<std::string> icons;
  std::vector<std::string> activeIcons;
  std::vector<int> tags;

  size_t size() const { return titles.size(); }
};
