// The stand-in link handler: a desktop entry, a script, and the mime-apps default naming it.
#include "tests/support/LinkHandlerStandIn.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// An unset variable gives an empty path, so the files then land relative to the working folder.
fs::path linkHandlerStandInFolder(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? fs::path(value) : fs::path();
}

// Missing parent folders are created, and an existing file is overwritten.
void writeLinkHandlerStandInFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

}  // namespace

void installLinkHandlerStandIn(const std::string& scheme, const fs::path& recordPath) {
  const fs::path data = linkHandlerStandInFolder("XDG_DATA_HOME");
  const fs::path config = linkHandlerStandInFolder("XDG_CONFIG_HOME");
  const fs::path script = data / ("link-handler-" + scheme + ".sh");
  // The script appends each argument as its own line, with the record path placed in single
  // quotes.
  writeLinkHandlerStandInFile(script, "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '" +
                                          recordPath.string() + "'; done\n");
  // 0755 lets the desktop start the script.
  chmod(script.c_str(), 0755);
  const std::string entry = "link-handler-" + scheme + ".desktop";
  // The %u field code gives the script one address per start.
  writeLinkHandlerStandInFile(data / "applications" / entry,
                              "[Desktop Entry]\nType=Application\nName=Link handler stand-in\nExec=" + script.string() +
                                  " %u\nMimeType=x-scheme-handler/" + scheme + ";\n");
  // mimeapps.list is rewritten whole, so only the scheme installed last keeps a default.
  writeLinkHandlerStandInFile(config / "mimeapps.list",
                              "[Default Applications]\nx-scheme-handler/" + scheme + "=" + entry + "\n");
  // Subfolders that nothing writes, so no system-wide desktop entry or default is found.
  setenv("XDG_DATA_DIRS", (data / "no-system-data").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (config / "no-system-config").c_str(), 1);
}

// The whole record is read again every 20 ms. A record not yet written gives no lines.
std::vector<std::string> linkHandlerStandInRecord(const fs::path& recordPath, size_t count) {
  LoadScaledDeadline end(std::chrono::seconds(10));
  for (;;) {
    std::vector<std::string> lines;
    std::ifstream record(recordPath);
    for (std::string line; std::getline(record, line);) lines.push_back(line);
    if (lines.size() >= count || end.passed()) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace testsupport
