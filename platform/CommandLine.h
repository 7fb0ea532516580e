// What a start of the program asks for: its command line, and the same request handed to a running instance.
//
// API:
//   LaunchRequest parseCommandLine(arguments, currentFolder);  // arguments without the program name
//   std::string usageText(programName);
//   std::string handOverMessage(request);  std::optional<LaunchRequest> parseHandOverMessage(message);
//
// Usage: mendora [FILE] | mendora --action TYPE | mendora --help. FILE becomes an absolute path
// (made from the current folder when relative; "--" before it lets a name start with "-").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct LaunchRequest {
  std::string file;    // absolute path of the file to open; empty when none
  std::string action;  // quick-action type ("new-work", "last-edited"…); empty when none
  bool help = false;   // print usageText and exit
  std::string error;   // not empty: a usage error to print with usageText (exit status 2)

  bool operator==(const LaunchRequest&) const = default;
};

LaunchRequest parseCommandLine(const std::vector<std::string>& arguments, const std::string& currentFolder);

std::string usageText(const std::string& programName);

// "open:<path>", "action:<type>", or "show" for a bare start. Any bytes may follow the colon.
std::string handOverMessage(const LaunchRequest& request);
// The request a message stands for; nothing for a message of another form.
std::optional<LaunchRequest> parseHandOverMessage(const std::string& message);

}  // namespace platform
