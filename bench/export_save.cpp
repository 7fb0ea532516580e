// Saving as a person does it on the editing screen with the program's root menu and save-and-share
// screen: from a click on Export to the first frame with the save-and-share screen fully shown, and
// from a click on Gallery to "photo saved", for JPEG, PNG and TIFF, with the peak resident memory
// the save adds (the savers read the picture in bands and never hold a whole raw copy).
//
// Usage: export_save [PHOTO] [--repeats N]
// Without a photo a generated 12-megapixel picture (4000 x 3000) is opened in a 1024 x 768 tablet
// window under SDL's offscreen driver; the tablet saves JPEG at quality 100 whatever the screen
// shows. Each of the N rounds (3 by default) saves once in each format: the format is remembered
// in the user defaults, as "Save Current Settings" leaves it, so the screen opens with it chosen;
// Export is clicked, then Gallery, and the screen is closed with Done once the photo is saved.
// Every click goes through SDL's queue as the scripted driver's do; the library folder is the
// run's own and each saved file is removed after its round. Times in milliseconds from the
// click's release (the buttons act on release):
//   export_to_screen_ms  to the end of drawing the first frame with the screen's Gallery button
//     shown and no interface animation (its presentation) running any more;
//   <format>_save_ms  to the "photo saved" marker, printed when the library has the file;
//   <format>_peak_growth_mib  the largest rise of the resident memory's peak over the resident
//     size before the click.
// Prints one JSON line with the median, the smallest and the largest value of each.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Export/ExportChoices.h"
#include "editing_screen_actions.h"
#include "editing_screen_window.h"
#include "platform/UserDefaults.h"
#include "resident_memory.h"

namespace {

using namespace editing_screen_actions;

constexpr double kExportSaveWindowWidth = 1024;
constexpr double kExportSaveWindowHeight = 768;
constexpr int kExportTag = 4003;

struct ExportSaveOptions {
  std::string photo;
  int repeats = 3;
};

std::optional<ExportSaveOptions> parseExportSaveOptions(int argc, char** argv) {
  ExportSaveOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--repeats" && i + 1 < argc) {
      options.repeats = std::max(1, std::atoi(argv[++i]));
    } else if (argument.rfind("--", 0) != 0 && options.photo.empty()) {
      options.photo = argument;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// Counts the saves that ended well, with the time the last one did.
class SavedPhotoMarkers {
 public:
  SavedPhotoMarkers() {
    platform::setTestMarkerObserver([this](const std::string& marker) {
      const std::lock_guard<std::mutex> lock(m_mutex);
      if (marker == "photo saved") {
        m_lastSaved = WallClock::now();
        ++m_saved;
      } else if (marker == "photo not saved") {
        ++m_failed;
      }
    });
  }
  ~SavedPhotoMarkers() { platform::setTestMarkerObserver(nullptr); }
  SavedPhotoMarkers(const SavedPhotoMarkers&) = delete;
  SavedPhotoMarkers& operator=(const SavedPhotoMarkers&) = delete;

  size_t saved() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_saved;
  }
  size_t failed() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
  }
  WallClock::time_point lastSaved() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastSaved;
  }

 private:
  mutable std::mutex m_mutex;
  size_t m_saved = 0, m_failed = 0;
  WallClock::time_point m_lastSaved;
};

struct SaveFormat {
  const char* name;
  int index;
};
constexpr SaveFormat kSaveFormats[] = {
    {"jpeg", ExportChoices::KFormatJPEG}, {"png", ExportChoices::KFormatPNG}, {"tiff", ExportChoices::KFormatTIFF}};

// The choices the screen opens with, as "Save Current Settings" leaves them: the format, the full
// size and the default JPEG quality.
void rememberFormat(int format) {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  defaults.setBool(ExportChoices::KSaveNeedKey, true);
  defaults.setInteger(ExportChoices::KSaveFormatKey, format);
  defaults.setInteger(ExportChoices::KSaveSizeKey, ExportChoices::KDefaultSize);
  defaults.setInteger(ExportChoices::KSaveJPGOptionKey, ExportChoices::KDefaultJPEGOption);
  defaults.synchronize();
}

bool exportScreenShown() { return automation::captionedControlCentre("Gallery").has_value(); }

struct ExportSaveTimes {
  std::vector<double> exportToScreen;
  std::map<std::string, std::vector<double>> save, peakGrowth;
};

// One save in the format: Export, Gallery, "photo saved", Done. False, with the step named, when one
// did not come within half a minute.
bool saveOnce(EditingScreenWindow& screen, platform::RunLoop& loop, const SavedPhotoMarkers& markers,
              const SaveFormat& format, const std::filesystem::path& library, ExportSaveTimes& times) {
  const auto failed = [&](const char* step) {
    std::fprintf(stderr, "%s save: %s did not come within half a minute\n", format.name, step);
    return false;
  };
  rememberFormat(format.index);
  std::optional<WallClock::time_point> shown;
  const std::optional<ClickTimes> exportClick = clickUntil(
      screen, loop, [] { return automation::taggedControlCentre(kExportTag); }, [&] { return shown.has_value(); },
      [&](WallClock::time_point drawn) {
        if (!shown && exportScreenShown() && g_ui_animation_counter == 0) shown = drawn;
      });
  if (!exportClick || *shown < exportClick->released) return failed("the save-and-share screen");

  const size_t savedBefore = markers.saved(), failedBefore = markers.failed();
  resident_memory::resetPeak();
  const double residentBefore = resident_memory::statusMiB("VmRSS");
  const std::optional<ClickTimes> gallery = clickTextUntil(
      screen, loop, "Gallery", [&] { return markers.saved() > savedBefore || markers.failed() > failedBefore; });
  if (!gallery) return failed("the save's end");
  if (markers.saved() == savedBefore) {
    std::fprintf(stderr, "%s save: the photo was not saved\n", format.name);
    return false;
  }
  const double peakGrowth = resident_memory::statusMiB("VmHWM") - residentBefore;
  if (!screen.runUntil([&] { return screen.isIdle(); })) return failed("the editing screen's rest after the save");
  const std::optional<ClickTimes> done =
      clickTextUntil(screen, loop, "Done", [&] { return !exportScreenShown() && g_ui_animation_counter == 0; });
  if (!done || !untilBarsRestAndIdle(screen)) return failed("the editing screen after Done");

  times.exportToScreen.push_back(EditingScreenWindow::milliseconds(exportClick->released, *shown));
  times.save[format.name].push_back(EditingScreenWindow::milliseconds(gallery->released, markers.lastSaved()));
  times.peakGrowth[format.name].push_back(peakGrowth);
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(library, ignored))
    if (entry.is_regular_file()) std::filesystem::remove(entry.path(), ignored);
  return true;
}

std::string figures(const std::string& name, const std::vector<double>& values) {
  char text[256];
  std::snprintf(text, sizeof text, "\"%s\": {\"median\": %.1f, \"min\": %.1f, \"max\": %.1f}", name.c_str(),
                percentile(values, 0.5), percentile(values, 0), percentile(values, 1));
  return text;
}

int runExportSave(const ExportSaveOptions& options, const RunFolder& folder) {
  const std::filesystem::path library = folder.path() / "Pictures" / "Mendora";
  setenv("XDG_PICTURES_DIR", (folder.path() / "Pictures").c_str(), 1);
  const std::string photo = options.photo.empty() ? writeGeneratedPhoto(folder.path()) : options.photo;

  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  ui::Window* window = application->setWindow(
      ui::Window::create("export save", {kExportSaveWindowWidth, kExportSaveWindowHeight}));
  if (!window) return 1;
  prepareEngine();
  const SavedPhotoMarkers markers;
  EditingScreenWindow screen(*application, *window);
  if (!screen.startScreen()) {
    std::fprintf(stderr, "the editing screen's GL start-up did not finish\n");
    return 1;
  }
  if (!screen.screen().openImageFromURL(photo) ||
      !screen.runUntil([&] { return screen.screen().imageProvider() != nullptr && screen.isIdle(); }) ||
      !untilBarsRestAndIdle(screen)) {
    std::fprintf(stderr, "the editing screen did not open %s\n", photo.c_str());
    return 1;
  }
  ExportSaveTimes times;
  for (int round = 0; round < options.repeats; ++round)
    for (const SaveFormat& format : kSaveFormats)
      if (!saveOnce(screen, application->runLoop(), markers, format, library, times)) return 1;
  std::string line = "{\"benchmark\": \"export_save\", \"picture\": \"" +
                     (options.photo.empty() ? std::string("generated") : options.photo) +
                     "\", \"rounds\": " + std::to_string(options.repeats) + ", " +
                     figures("export_to_screen_ms", times.exportToScreen);
  for (const SaveFormat& format : kSaveFormats) {
    line += ", " + figures(std::string(format.name) + "_save_ms", times.save[format.name]);
    line += ", " + figures(std::string(format.name) + "_peak_growth_mib", times.peakGrowth[format.name]);
  }
  std::printf("%s}\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<ExportSaveOptions> options = parseExportSaveOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: export_save [PHOTO] [--repeats N]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 0);
  setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);  // the build's bundle unless told otherwise
  const RunFolder folder("export-save");
  if (folder.path().empty()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  return runExportSave(*options, folder);
}
