// The program's desktop entry with its quick actions: the user's own copy, rewritten when the actions change.
//
// API:
//   std::optional<std::string> desktopEntryText(program, actions);  // the entry's text
//   bool writeUserDesktopEntry(actions, installPrefix);  // $XDG_DATA_HOME/applications/mendora.desktop
//   std::string userDesktopEntryPath();
//
// The user's entry has the installed entry's name, so desktops show it in the installed one's
// place, with the actions in the order given ("Open new photo" and the like in the launcher's
// menu). Each action starts the program with "--action TYPE", which a running instance takes over.
// No actions: the entry is written with none. Only an installed program writes the user's entry:
// a program run from a build tree would put the build folder into the user's menu.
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

// Whether program (an absolute path) lies inside the installation prefix, both resolved.
bool isInstalledProgram(const std::string& program, const std::string& installPrefix);

// Replaces the user's entry atomically with one for the running program and these actions, when
// the running program is installed under installPrefix; false (logged) when it is not, or when
// the entry cannot be written. A program run from elsewhere leaves the user's entry alone.
bool writeUserDesktopEntry(const std::vector<DesktopAction>& actions, const std::string& installPrefix);

}  // namespace platform
