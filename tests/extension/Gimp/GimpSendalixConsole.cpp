// The private GIMP profile, the Script-Fu prelude and gimp-console as a driven child.
#include "tests/extension/Gimp/GimpSendalixConsole.h"

#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/DrivenScreen.h"
#include "tests/support/FileModes.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/TemporaryFolder.h"

namespace gimp_sendalix_test {
namespace {

namespace fs = std::filesystem;

// Where Debian's gimp package puts them.
constexpr char KGimpConsole[] = "/usr/bin/gimp-console";
// Each of GIMP's own plug-ins the scripts need is linked from here into the private profile.
constexpr char KSystemPlugIns[] = "/usr/lib/gimp/2.0/plug-ins";
// GIMP's own plug-ins the scripts call: the batch interpreter and the two file formats.
const std::vector<std::string> KGimpPlugInsUsed = {"script-fu", "file-jpeg", "file-png"};
// The folders GIMP's first start makes in a profile; made here, so that no start installs one.
const std::vector<std::string> KGimpProfileFolders = {
    "backups", "brushes", "curves", "dynamics", "filters", "fonts", "fractalexplorer", "gfig", "gflare",
    "gimpressionist", "gradients", "icons", "interpreters", "levels", "modules", "palettes", "patterns",
    "plug-ins", "scripts", "templates", "themes", "tmp", "tool-presets", "environ"};
// The click waits up to a minute, longer than the driver's other steps.
constexpr std::chrono::seconds KGimpSendalixClickWait{60};

// One profile per test process: GIMP queries its plug-ins once, on the first start.
const fs::path& gimpSendalixProfile() {
  // Function-local statics: the folder lives until the process ends, and the lambda builds the
  // profile only on the first call; later calls return the same path.
  static testsupport::TemporaryFolder folder;
  static const fs::path profile = [] {
    const fs::path made = folder.path() / "gimp-profile";
    for (const std::string& name : KGimpProfileFolders) fs::create_directories(made / name);
    fs::create_directories(made / "system-plug-ins");
    // Only the listed plug-ins are linked, so GIMP queries just these three and sendalix at its
    // first start.
    for (const std::string& name : KGimpPlugInsUsed)
      fs::create_directory_symlink(fs::path(KSystemPlugIns) / name, made / "system-plug-ins" / name);
    // GIMP finds a plug-in in a folder of its own name, also through a link to the build's.
    fs::create_directories(made / "plug-ins" / "sendalix");
    fs::create_symlink(GIMP_SENDALIX_PLUG_IN, made / "plug-ins" / "sendalix" / "sendalix");
    // Restricts GIMP's plug-in search to the two folders inside the profile (${gimp_dir} is the
    // profile itself), so no plug-in outside them is found.
    std::ofstream(made / "gimprc") << "(plug-in-path \"${gimp_dir}/plug-ins:${gimp_dir}/system-plug-ins\")\n";
    return made;
  }();
  return profile;
}

// The results folder is spliced in as a Scheme string literal. The error hook keeps only the
// string parts of an error's arguments as the message and rethrows. Marks are written to
// /dev/stdout through a freshly opened port, and sendalix-edit returns "error" when the call
// throws, otherwise "returned".
std::string gimpSendalixPrelude(const fs::path& results) {
  return "(define sendalix-results \"" + results.string() + "\")\n" + R"SCHEME(
(define sendalix-last-error "")
(set! *error-hook*
  (lambda what
    (set! sendalix-last-error (apply string-append (map (lambda (part) (if (string? part) part "")) what)))
    (apply throw what)))
(define (sendalix-mark text)
  (let ((port (open-output-file "/dev/stdout")))
    (display text port)
    (newline port)
    (close-output-port port)))
(define (sendalix-note key value)
  (let ((port (open-output-file (string-append sendalix-results "/" key))))
    (display value port)
    (close-output-port port)))
(define (sendalix-edit image drawable)
  (let ((answer (catch "error" (plug-in-sendalix RUN-INTERACTIVE image drawable) "returned")))
    (sendalix-mark (string-append "plug-in answered " answer
                                  (if (equal? answer "error") (string-append ": " sendalix-last-error) "")))
    answer))
(define (sendalix-export-png image drawable path)
  (file-png-save2 RUN-NONINTERACTIVE image drawable path path 0 1 0 0 0 0 0 0 1))
)SCHEME";
}

}  // namespace

GimpSendalixConsole::GimpSendalixConsole(const fs::path& folder, const std::string& script, DeviceProfile profile)
    : m_folder(folder), m_results(folder / "results") {
  fs::create_directories(m_results);
  auto environment = testsupport::offscreenProgramEnvironment(folder);
  // With None, the device-profile variable the offscreen environment sets is removed, so the
  // plug-in runs as on a desktop without one.
  if (profile == DeviceProfile::None)
    std::erase_if(environment, [](const auto& variable) { return variable.first == "MENDORA_DEVICE_PROFILE"; });
  // Points GIMP at the shared private profile, so no start reads the user's own.
  environment.emplace_back("GIMP2_DIRECTORY", gimpSendalixProfile().string());
  // The reference picture was drawn with the tests' own fonts.
  environment.emplace_back("FONTCONFIG_FILE", MENDORA_TEST_FONTS_CONF);
  // -i, -d and -f start GIMP without an interface, data or fonts; the first -b runs the prelude
  // and the script, and the second quits with status 0.
  m_process = std::make_unique<testsupport::DrivenProcess>(
      KGimpConsole,
      std::vector<std::string>{"-i", "-d", "-f", "-b", gimpSendalixPrelude(m_results) + script, "-b", "(gimp-quit 0)"},
      environment);
}

// The child is released first, then the plug-in is looked up and sent SIGKILL; killPlugIn's false,
// when none runs, is ignored.
GimpSendalixConsole::~GimpSendalixConsole() {
  m_process.reset();
  killPlugIn();
}

// A key never noted has no file: the failed stream yields nothing, and the result is empty.
std::string GimpSendalixConsole::result(const std::string& key) const {
  std::ifstream file(m_results / key);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::optional<std::string> GimpSendalixConsole::nextAnswer(std::chrono::seconds wait) {
  const std::optional<std::string> line = m_process->waitForLine(
      [](const std::string& text) { return text.rfind(KAnswer, 0) == 0 || text == "loaded"; }, wait);
  if (!line || *line == "loaded") return std::nullopt;
  return line;
}

testing::AssertionResult GimpSendalixConsole::answeredAfter(const std::string& marker, std::chrono::seconds wait) {
  // The marker, printed by the plug-in before it answers, has been read with the answer.
  if (!nextAnswer(wait) || !m_process->waitForMarker(marker, std::chrono::seconds(0)))
    return testing::AssertionFailure() << "no answer after " << marker << ":\n" << m_process->transcript();
  return testing::AssertionSuccess();
}

testing::AssertionResult GimpSendalixConsole::press(const std::string& button, const std::string& marker) {
  testsupport::DrivenProcess& child = *m_process;
  // The window must have loaded the photo and gone idle before the button is looked for and
  // clicked.
  if (!child.waitForMarker("loaded") || !child.perform("wait-idle") ||
      !child.perform("click-text " + button, KGimpSendalixClickWait))
    return testing::AssertionFailure() << button << " could not be pressed:\n" << child.transcript();
  return answeredAfter(marker) << " (" << button << ")";
}

std::optional<pid_t> GimpSendalixConsole::plugInProcess() const {
  const fs::path plugIn = fs::canonical(GIMP_SENDALIX_PLUG_IN);
  const std::string userFolder = "XDG_STATE_HOME=" + (m_folder / "XDG_STATE_HOME").string();
  std::error_code error;
  // Each numeric /proc entry is a process. An unreadable exe link yields an empty path and is
  // skipped. Among those running the built plug-in, the XDG_STATE_HOME entry in the NUL-separated
  // environ tells this console's plug-in from another's. The first match is returned.
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (fs::read_symlink(entry.path() / "exe", error) != plugIn) continue;
    std::ifstream environ(entry.path() / "environ");
    for (std::string variable; std::getline(environ, variable, '\0');) {
      if (variable == userFolder) return std::stoi(name);
    }
  }
  return std::nullopt;
}

bool GimpSendalixConsole::killPlugIn(int signal) {
  const std::optional<pid_t> plugIn = plugInProcess();
  // False when no such process is found or the signal cannot be sent.
  return plugIn && ::kill(*plugIn, signal) == 0;
}

fs::path plugInTemporaryFolder(const fs::path& consoleFolder) {
  return consoleFolder / "XDG_STATE_HOME" / "sendalix" / "tmp";
}

std::vector<std::string> handOverFileNames(const fs::path& consoleFolder) {
  std::vector<std::string> names;
  std::error_code error;
  // A missing folder sets the error and ends the loop at once, giving an empty list; a failed
  // increment ends it the same way.
  for (fs::directory_iterator entry(plugInTemporaryFolder(consoleFolder), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.rfind("gimp-", 0) == 0) names.push_back(name);
  }
  // Directory order is unspecified, so the names are sorted for comparisons.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<PlugInOwnEntry> plugInOwnEntries(const fs::path& consoleFolder) {
  std::vector<PlugInOwnEntry> entries;
  for (const char* base : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const fs::path own = consoleFolder / base / "sendalix";
    std::error_code error;
    if (!fs::is_directory(own, error)) continue;
    // The folder itself comes first, marked as a folder; bases without a sendalix folder add
    // nothing.
    entries.push_back({own, testsupport::fileMode(own.string()), true});
    for (fs::recursive_directory_iterator entry(own, error), end; !error && entry != end; entry.increment(error)) {
      // One the running plug-in removed between the listing and the look is left out.
      const mode_t mode = testsupport::fileMode(entry->path().string());
      std::error_code kind;
      if (mode != 0) entries.push_back({entry->path(), mode, entry->is_directory(kind)});
    }
  }
  return entries;
}

ExportedPixels readExportedPng(const std::string& path) {
  // The simplified libpng API needs the version set. The format is chosen after the header is
  // read, so libpng converts any PNG to 8-bit RGBA, and a row stride of 0 packs the rows top first
  // into a buffer of PNG_IMAGE_SIZE bytes. A failure at either step returns the empty default:
  // width 0, no pixels.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  ExportedPixels pixels{static_cast<int>(image.width), static_cast<int>(image.height),
                        std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) return {};
  return pixels;
}

bool writeStraightPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Row stride 0 means rgba holds width*4 bytes per row, top row first. The library's nonzero
  // return is success.
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool brushOverTheObject(testsupport::DrivenProcess& child) {
  constexpr float KOverrun = 160;
  const auto origin = testsupport::imagePoint(child, 0, 0);
  const auto far = testsupport::imagePoint(child, 1000, 1000);
  if (!origin || !far) return false;
  // Two mapped photo points give a linear map. For example, origin x 100 and far x 600 give scaleX
  // 0.5, so photo x 300 lands at 100 + 300*0.5 = 250.
  const double scaleX = (far->x - origin->x) / 1000, scaleY = (far->y - origin->y) / 1000;
  for (const std::vector<testsupport::PhotoPoint>& row : testsupport::strokesOverObject()) {
    // Each row is drawn as one horizontal drag at its first point's y, from its first point minus
    // the overrun to its last point plus it.
    const float left = row.front().x - KOverrun, right = row.back().x + KOverrun, y = row.front().y;
    char drag[128];
    std::snprintf(drag, sizeof drag, "drag %.1f %.1f %.1f %.1f %d", origin->x + left * scaleX, origin->y + y * scaleY,
                  origin->x + right * scaleX, origin->y + y * scaleY, static_cast<int>(row.size()) + 8);
    // Stops at the first drag the driver does not perform; the closing wait-idle is then skipped.
    if (!child.perform(drag)) return false;
  }
  return child.perform("wait-idle");
}

}  // namespace gimp_sendalix_test
