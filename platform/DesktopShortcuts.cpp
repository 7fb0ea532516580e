// Writing a desktop entry: its keys, the quoting of Exec arguments and the escaping of values.
#include "platform/DesktopShortcuts.h"

#include <filesystem>
#include <sstream>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"

namespace platform {
namespace {

// A string value: backslash and the control characters a line cannot hold are escaped; a leading
// space would be dropped by readers, so it is written as "\s".
std::string escapedValue(const std::string& text) {
  std::string escaped;
  for (size_t index = 0; index < text.size(); ++index) {
    const char character = text[index];
    switch (character) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      // Only a space at index 0 becomes "\s"; inner spaces stay as they are, so " a b" is written
      // as "\sa b".
      case ' ': escaped += index == 0 ? "\\s" : " "; break;
      default: escaped += character;
    }
  }
  return escaped;
}

// One Exec argument: quoted when it holds a reserved character, with '"', '`', '$' and '\'
// escaped inside the quotes; '%' doubled, as field codes begin with it.
std::string execArgument(const std::string& argument) {
  // Any one of these characters makes the argument quoted, and an empty argument is quoted too, so
  // it becomes "" and still stands as an argument.
  constexpr char KReserved[] = " \t\n\"'\\><~|&;$*?#()`";
  std::string text;
  // Doubling '%' runs before the quoting test and does not itself force quotes: "50%" becomes 50%%
  // unquoted, while "my 50%" becomes a quoted "my 50%%".
  for (const char character : argument) text += character == '%' ? std::string("%%") : std::string(1, character);
  if (!argument.empty() && argument.find_first_of(KReserved) == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char character : text) {
    // Inside the quotes these four take a backslash, and the whole Exec value then goes through
    // escapedValue, which doubles it again: a$b is quoted as "a\$b" and written to the file as
    // "a\\$b".
    if (character == '"' || character == '`' || character == '$' || character == '\\') quoted += '\\';
    quoted += character;
  }
  return quoted + "\"";
}

// Types go into the Actions list and the group headers without escaping, so only ASCII letters,
// digits and '-' are accepted, and an empty type is refused.
bool isValidActionType(const std::string& type) {
  if (type.empty()) return false;
  for (const char character : type) {
    const bool allowed = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                         (character >= '0' && character <= '9') || character == '-';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> desktopEntryText(const std::string& program, const std::vector<DesktopAction>& actions) {
  // Every type is checked before any text is built, so one bad action yields nothing rather than a
  // partial entry.
  for (const DesktopAction& action : actions) {
    if (!isValidActionType(action.type)) {
      ALGOTEST_LOG_ERROR("quick action type \"%s\" is not a desktop action identifier", action.type.c_str());
      return std::nullopt;
    }
  }
  // Quoted once and reused for the main Exec line and for each action's Exec line.
  const std::string launcher = execArgument(program);
  std::ostringstream entry;
  // The %f field code is appended after quoting, so its '%' stays single and is read as a field
  // code rather than as literal text.
  entry << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Mendora\n"
        << "GenericName=Photo retouching\n"
        << "Comment=Remove objects, wires and blemishes from photos\n"
        << "Icon=mendora\n"
        << "Exec=" << escapedValue(launcher + " %f") << "\n"
        << "Terminal=false\n"
        << "MimeType=image/jpeg;image/png;image/tiff;\n"
        << "Categories=Graphics;2DGraphics;RasterGraphics;Photography;\n";
  // With no actions the Actions key is left out; otherwise each type ends with ';', e.g.
  // "open-new;crop;".
  if (!actions.empty()) {
    entry << "Actions=";
    for (const DesktopAction& action : actions) entry << action.type << ";";
    entry << "\n";
  }
  for (const DesktopAction& action : actions) {
    entry << "\n[Desktop Action " << action.type << "]\n"
          << "Name=" << escapedValue(action.title) << "\n";
    if (!action.icon.empty()) entry << "Icon=" << escapedValue(action.icon) << "\n";
    // The type needs no quoting here: it holds only the characters isValidActionType allows.
    entry << "Exec=" << escapedValue(launcher + " --action " + action.type) << "\n";
  }
  return entry.str();
}

std::string userDesktopEntryPath() { return desktopEntriesFolder() + "/mendora.desktop"; }

bool isInstalledProgram(const std::string& program, const std::string& installPrefix) {
  if (program.empty() || installPrefix.empty()) return false;
  std::error_code error;
  // weakly_canonical resolves the existing part of each path, so symbolic links and ".." are
  // settled before the comparison; any error answers false.
  const std::filesystem::path prefix = std::filesystem::weakly_canonical(installPrefix, error);
  if (error) return false;
  const std::filesystem::path file = std::filesystem::weakly_canonical(program, error);
  if (error) return false;
  const std::filesystem::path relative = file.lexically_relative(prefix);
  // Prefix /usr with program /usr/bin/mendora gives "bin/mendora", which is inside;
  // /home/u/build/mendora gives a first element "..", which is outside; "." means the program is
  // the prefix itself, and an empty result means no relative path exists.
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

bool writeUserDesktopEntry(const std::vector<DesktopAction>& actions, const std::string& installPrefix) {
  // The checks run in this order, so nothing is built or written unless the running program's path
  // is known and lies under installPrefix.
  const std::string program = executablePath();
  if (program.empty()) {
    ALGOTEST_LOG_ERROR("the running program's path is unknown: no desktop entry written");
    return false;
  }
  if (!isInstalledProgram(program, installPrefix)) {
    ALGOTEST_LOG_ERROR("%s is not installed under %s: the user's desktop entry is left alone", program.c_str(),
                       installPrefix.c_str());
    return false;
  }
  const auto text = desktopEntryText(program, actions);
  if (!text) return false;
  const std::string path = userDesktopEntryPath();
  if (writeFileAtomically(path, *text)) return true;
  ALGOTEST_LOG_ERROR("cannot write the desktop entry %s", path.c_str());
  return false;
}

}  // namespace platform
