// gimp-console run by a test: a private GIMP profile holding the built plug-in, one batch Script-Fu script, the plug-in's windows driven through the scripted driver.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/DrivenProcess.h"

namespace gimp_sendalix_test {

// Starts `gimp-console -i -d -f` with the script as its batch command, then GIMP quits. The
// script may call:
//   (sendalix-note KEY VALUE)            writes VALUE (displayed) to result(KEY)
//   (sendalix-mark TEXT)                 prints TEXT as a marker line, for the waits
//   (sendalix-edit IMAGE DRAWABLE)       runs the plug-in interactively: "returned", or "error"
//                                        (the message in sendalix-last-error); either is also
//                                        printed as the answer line, the message with an error
//   (sendalix-export-png IMAGE DRAWABLE PATH)
//   sendalix-results                     the folder the notes go to, for files the script writes
// The GIMP profile is made once per test process with only the plug-ins the tests need (Script-Fu,
// JPEG, PNG and the built sendalix, linked into a subfolder of its name), so that no start reads
// the user's profile. The plug-in's process gets SDL's offscreen driver, the scripted driver, the
// markers and user folders inside the given folder, and the tests' device profile unless told
// otherwise (a person's desktop has none: the plug-in reads its settings for one).
class GimpSendalixConsole {
 public:
  enum class DeviceProfile { Given, None };

  // The answer line's start: "plug-in answered returned" or "plug-in answered error: MESSAGE".
  static constexpr char KAnswer[] = "plug-in answered ";

  GimpSendalixConsole(const std::filesystem::path& folder, const std::string& script,
                      DeviceProfile profile = DeviceProfile::Given);
  // GIMP, then every plug-in process it started that still runs, killed: a failed test leaves no
  // window behind that would hold the test's output open.
  ~GimpSendalixConsole();
  GimpSendalixConsole(const GimpSendalixConsole&) = delete;
  GimpSendalixConsole& operator=(const GimpSendalixConsole&) = delete;

  testsupport::DrivenProcess& process() { return *m_process; }
  // What the script noted under the key; empty when it noted nothing.
  std::string result(const std::string& key) const;
  std::string resultPath(const std::string& name) const { return (m_results / name).string(); }
  // The plug-in's next answer line; none after the wait, or when a window of the plug-in opens
  // first (a run that was to end without one). What the plug-in said is in the transcript.
  std::optional<std::string> nextAnswer(std::chrono::seconds wait = testsupport::DrivenProcess::KDefaultWait);
  // Waits for the plug-in's answer to the run, then whether the run's marker came before it.
  testing::AssertionResult answeredAfter(const std::string& marker,
                                         std::chrono::seconds wait = testsupport::DrivenProcess::KDefaultWait);
  // Waits for the plug-in's window to show the photo, then presses the host bar's button
  // ("Done" or "Cancel") and waits for the run's answer, the run's marker ("edit finished" or
  // "edit cancelled") before it.
  testing::AssertionResult press(const std::string& button, const std::string& marker);
  // The plug-in's process this GIMP started, found by its executable and this console's user
  // folders; none when none runs.
  std::optional<pid_t> plugInProcess() const;
  // Sends the signal to that process: SIGKILL ends it as a crash does; false when none runs.
  bool killPlugIn(int signal = SIGKILL);

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_results;
  std::unique_ptr<testsupport::DrivenProcess> m_process;
};

// Where the plug-in run by a console of the folder hands a layer over: its temporary folder in the
// console's user folders.
std::filesystem::path plugInTemporaryFolder(const std::filesystem::path& consoleFolder);
// The names of the layer's copies there ("gimp-<process>-input.png", "...-rendered.png"), sorted.
std::vector<std::string> handOverFileNames(const std::filesystem::path& consoleFolder);

// A file or folder of the plug-in's own, with its permission bits.
struct PlugInOwnEntry {
  std::filesystem::path path;
  mode_t mode = 0;
  bool folder = false;
};
// The plug-in's own settings, state, data and cache folders in the console's user folders, and
// everything in them, as they are now.
std::vector<PlugInOwnEntry> plugInOwnEntries(const std::filesystem::path& consoleFolder);

// A PNG GIMP exported, read as straight (not premultiplied) 8-bit RGBA, rows top first; empty
// when it cannot be read.
struct ExportedPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
ExportedPixels readExportedPng(const std::string& path);
// Writes width x height straight 8-bit RGBA pixels as a PNG, the colours of clear pixels kept;
// false when it cannot be written.
bool writeStraightPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Brushes the object photo's object away in the plug-in's window, its removal tool chosen: drags
// over the object's rows, each running on past both sides of the object (the brush leaves the last
// stretch of a drag unmarked); false when a drag was not performed.
bool brushOverTheObject(testsupport::DrivenProcess& child);

}  // namespace gimp_sendalix_test
