// The application's quick actions: which ones are offered, in which order, with which titles and icons.
#pragma once

#include <string>
#include <vector>

// One quick action as the desktop entry offers it: its type, localised title and icon name.
struct QuickAction {
  std::string type;
  std::string title;
  std::string icon;
  bool operator==(const QuickAction&) const = default;
};

inline constexpr char KQuickActionNewWork[] = "new-work";
inline constexpr char KQuickActionLastEdited[] = "last-edited";
// The user default the engine's user interface sets once an image was opened; nothing clears it.
inline constexpr char KImageWasOpenedDefault[] = "imageWasOpened";

// The actions to install after the old ones were removed: "last-edited" then "new-work" once an
// image was opened (imageWasOpened), else "new-work" alone.
std::vector<QuickAction> createShortcuts(bool imageWasOpened);
