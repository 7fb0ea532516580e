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

int runExportSave(const PhotoRounds& options, const RunFolder& folder) {
  const std::filesystem::path library = folder.path() / "Pictures" / "Mendora";
  setenv("XDG_PICTURES_DIR", (folder.path() / "Pictures").c_str(), 1);
  const std::string photo = options.photo.empty() ? writeGeneratedPhoto(folder.path()) : options.photo;

  OpenedEditingScreen opened;
  if (!opened.open("export save", kExportSaveWindowWidth, kExportSaveWindowHeight, photo)) return 1;
  const SavedPhotoMarkers markers;
  ExportSaveTimes times;
  for (int round = 0; round < options.repeats; ++round)
    for (const SaveFormat& format : kSaveFormats)
      if (!saveOnce(opened.screen(), opened.loop(), markers, format, library, times)) return 1;
  std::string line = "{\"benchmark\": \"export_save\", \"picture\": \"" +
                     (options.photo.empty() ? std::string("generated") : options.photo) +
                     "\", \"rounds\": " + std::to_string(options.repeats) + ", " +
                     roundFigures("export_to_screen_ms", times.exportToScreen);
  for (const SaveFormat& format : kSaveFormats) {
    line += ", " + roundFigures(std::string(format.name) + "_save_ms", times.save[format.name]);
    line += ", " + roundFigures(std::string(format.name) + "_peak_growth_mib", times.peakGrowth[format.name]);
  }
  std::printf("%s}\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<PhotoRounds> options = parsePhotoRounds(argc, argv, 3);
  if (!options) {
    std::fprintf(stderr, "usage: export_save [PHOTO] [--repeats N]\n");
    return 2;
  }
  return runOffscreenInRunFolder("export-save",
                                 [&](const RunFolder& folder) { return runExportSave(*options, folder); });
}
