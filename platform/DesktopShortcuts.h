// The program's desktop entry with its quick actions: the user's own copy, rewritten when the actions change.
//
// API:
//   std::optional<std::string> desktopEntryText(program, actions);  // the entry's text
//   bool writeUserDesktopEntry(actions);   // $XDG_DATA_HOME/applications/mendora.desktop
//   std::string userDesktopEntryPath();
//
// The user's entry has the installed entry's name, so desktops show it in the installed one's
// place, with the actions in the order given ("Open new photo" and the like in the launcher's
// menu). Each action starts the program with "--action TYPE", which a running instance takes over.
// No actions: the entry is written with none.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DesktopAction {
  std::string type;   // the action's identifier and "--action" argument: letters, digits and '-'
  std::string title;  // the localized title the launcher shows
  std::string icon;   // an icon-theme name or an absolute image path; empty for none
};

// The desktop entry of Mendora started as program (a path or a name on PATH; quoted as the
// Exec key requires) with actions in the given order. Nothing, logged, when an action's type is
// not a valid identifier.
std::optional<std::string> desktopEntryText(const std::string& program, const std::vector<DesktopAction>& actions);

// "mendora.desktop" in the user's desktop-entries folder.
std::string userDesktopEntryPath();

// Replaces the user's entry atomically with one for the running program and these actions;
// false (logged) when it cannot be written.
bool writeUserDesktopEntry(const std::vector<DesktopAction>& actions);

}  // namespace platform
