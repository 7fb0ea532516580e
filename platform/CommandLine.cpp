// Parsing the program's arguments and the messages a second start sends.
#include "platform/CommandLine.h"

#include <filesystem>

namespace platform {
namespace {

// The parser below takes sizeof(prefix) - 1 as the prefix's length without its terminating null: 5
// for "open:", 7 for "action:".
constexpr char KOpenPrefix[] = "open:";
constexpr char KActionPrefix[] = "action:";
constexpr char KShowMessage[] = "show";

// Returns a request with only the error set, so a file or action parsed before the error is
// dropped.
LaunchRequest usageError(std::string message) {
  LaunchRequest request;
  request.error = std::move(message);
  return request;
}

// rfind from position 0 matches only at the start, so this is true exactly when text begins with
// prefix.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

LaunchRequest parseCommandLine(const std::vector<std::string>& arguments, const std::string& currentFolder) {
  LaunchRequest request;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // A lone "-" and every argument after "--" count as files; any other argument beginning with
    // "-" is an option, so ["--", "-x"] gives the file "-x" while ["-x"] is an unknown option.
    if (optionsEnded || argument == "-" || !startsWith(argument, "-")) {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      request.help = true;
    } else if (argument == "--action" || startsWith(argument, "--action=")) {
      if (!request.action.empty()) return usageError("--action is given twice");
      if (argument == "--action") {
        if (index + 1 == arguments.size()) return usageError("--action needs a TYPE");
        request.action = arguments[++index];
      } else {
        request.action = argument.substr(std::string("--action=").size());
      }
      if (request.action.empty()) return usageError("--action needs a TYPE");
    } else {
      return usageError("unknown option '" + argument + "'");
    }
  }
  // Help wins over files and an action parsed alongside it, but an unknown option or a second
  // --action has already returned an error before this point.
  if (request.help) {
    LaunchRequest help;
    help.help = true;
    return help;
  }
  if (files.size() > 1) return usageError("only one FILE can be opened");
  if (!files.empty() && !request.action.empty()) return usageError("give either a FILE or --action, not both");
  if (!files.empty()) {
    if (files.front().empty()) return usageError("the FILE name is empty");
    // Joining with an absolute name replaces the current folder; lexically_normal resolves "." and
    // ".." without touching the disk, so "/home/u" with "../p.jpg" gives "/home/p.jpg".
    request.file = (std::filesystem::path(currentFolder) / files.front()).lexically_normal().string();
  }
  return request;
}

std::string usageText(const std::string& programName) {
  return "Usage: " + programName + " [FILE]\n" +
         "       " + programName + " --action TYPE\n" +
         "       " + programName + " --help\n"
         "Opens FILE (a JPEG, PNG or TIFF photo), or runs the quick action TYPE (new-work, last-edited),\n"
         "in the running Mendora window when there is one.\n";
}

// File is tested before action; parseCommandLine never returns both, and a request with neither
// becomes "show".
std::string handOverMessage(const LaunchRequest& request) {
  if (!request.file.empty()) return KOpenPrefix + request.file;
  if (!request.action.empty()) return KActionPrefix + request.action;
  return KShowMessage;
}

std::optional<LaunchRequest> parseHandOverMessage(const std::string& message) {
  LaunchRequest request;
  // A path is taken only when it is nonempty and starts with "/", so "open:" and "open:photo.jpg"
  // are refused; an action needs at least one byte after its colon, and only the exact message
  // "show" yields an empty request.
  if (startsWith(message, KOpenPrefix) && message.size() > sizeof(KOpenPrefix) - 1 &&
      message[sizeof(KOpenPrefix) - 1] == '/') {
    request.file = message.substr(sizeof(KOpenPrefix) - 1);
  } else if (startsWith(message, KActionPrefix) && message.size() > sizeof(KActionPrefix) - 1) {
    request.action = message.substr(sizeof(KActionPrefix) - 1);
  } else if (message != KShowMessage) {
    return std::nullopt;
  }
  return request;
}

}  // namespace platform
