// The sub-menus' button descriptions by sub-menu type.
#include "Retouch/UIMenu/UIToolsMenu/ToolsSubMenuData.h"

namespace {

// The image names are the stems with "_normal" and "_active" appended.
ToolsSubMenuDescription toolsSubMenuDescription(std::string group, const std::vector<std::string>& titles,
                                                const std::vector<std::string>& imageStems) {
  // The group is moved in and the titles copied as given. Both image lists start empty and gain
  // one entry per stem, so each holds as many names as there are stems.
  ToolsSubMenuDescription description{std::move(group), {}, {}, titles};
  for (const std::string& stem : imageStems) {
    // For example, the stem "red_eye" gives "red_eye_normal" here and "red_eye_active" on the next
    // line.
    description.normalImages.push_back(stem + "_normal");
    description.activeImages.push_back(stem + "_active");
  }
  return description;
}

ToolsSubMenuDescription fillArrayWithDataForRetouch() {
  return toolsSubMenuDescription("Remove", {"Objects", "Lines", "Spots"}, {"objects", "lines", "spots"});
}

ToolsSubMenuDescription fillArrayWithDataForEdits() {
  // Eight buttons. The Warmth title pairs with the stem "wb", so its images are "wb_normal" and
  // "wb_active".
  return toolsSubMenuDescription(
      "Adjust", {"Exposure", "Warmth", "Contrast", "Saturation", "Clarity", "Vibrance", "Shadows", "Highlights"},
      {"exposure", "wb", "contrast", "saturation", "clarity", "vibrance", "shadows", "highlights"});
}

ToolsSubMenuDescription fillArrayWithDataForBrushes() {
  return toolsSubMenuDescription("Brushes", {"Lighten", "Darken", "Smooth", "Details", "Smudge"},
                                 {"lighten", "darken", "smooth", "detail", "smudge"});
}

ToolsSubMenuDescription fillArrayWithDataForExtras() {
  return toolsSubMenuDescription("Extras", {"Clone Stamp", "Liquify", "Red Eye"}, {"stamp", "liquify", "red_eye"});
}

}  // namespace

ToolsSubMenuData::ToolsSubMenuData(int type) {
  // Types 0 and 1 fall through to the same extras description. Types 2, 4 to 7 and any other value
  // reach the default, which leaves m_description as an empty optional.
  switch (type) {
    case 0:
    case 1:
      m_description = fillArrayWithDataForExtras();
      break;
    case 3:
      m_description = fillArrayWithDataForRetouch();
      break;
    case 8:
      m_description = fillArrayWithDataForEdits();
      break;
    case 9:
      m_description = fillArrayWithDataForBrushes();
      break;
    default:
      break;
  }
}
