// Tool switching as a person feels it on the editing screen with the program's root menu: from a click in the tools menu to the first frame with the tool's row fully in, and from a click on Go to the removal's start.
//
// Usage: tool_switching [PHOTO] [--repeats N]
// Without a photo a generated 12-megapixel picture (4000 x 3000) with three dark squares is opened
// in a 1024 x 768 tablet window under SDL's offscreen driver. Each of the N rounds (10 by default)
// clicks "Object Removal" in the tools menu, "Lasso" in its row, lassoes a square (or the same
// place on a photo), clicks Go, waits for the removal to end and goes back to the tools with the
// row's down arrow; then clicks "Clone Stamp" and leaves it by its row's back button. Every click
// goes through SDL's queue as the scripted driver's do. Times, in milliseconds from the release of
// the click (the buttons act on release):
//   removal_row_in_ms, clone_stamp_row_in_ms  to the end of drawing the first composited frame in
//     which the tool is attached, its row is in the bottom bar and no interface animation (the row's
//     slide-in) runs any more;
//   go_to_removal_started_ms  to the screen's "removal started" marker, printed when the removal's
//     job begins (it includes the screen's short delay before it starts the job).
// Prints one JSON line with the median, the smallest and largest value and the first round's value
// (the first switch loads the rows' images) of each.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/CloneStampTool/CustomCloneWorkMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolMenu.h"
#include "editing_screen_actions.h"
#include "editing_screen_window.h"

namespace {

using namespace editing_screen_actions;

constexpr double kToolSwitchingWindowWidth = 1024;
constexpr double kToolSwitchingWindowHeight = 768;
// Frames for the removal's result to fade in: touches are ignored meanwhile (half a second).
constexpr int kRemovalFadeFrames = 36;

// The times of every round, in milliseconds.
struct ToolSwitchingTimes {
  std::vector<double> removalRowIn;
  std::vector<double> cloneStampRowIn;
  std::vector<double> goToRemovalStarted;
};

// Clicks the tool's caption in the tools menu: the milliseconds from the release to the end of
// drawing the first frame with the tool's row fully in; nullopt when it did not come within half a
// minute.
std::optional<double> clickToolUntilRowIn(EditingScreenWindow& screen, platform::RunLoop& loop, const std::string& caption,
                                          int tool) {
  std::optional<WallClock::time_point> rowIn;
  const std::optional<ClickTimes> click = clickUntil(
      screen, loop, [&caption] { return automation::captionedControlCentre(caption); }, [&] { return rowIn.has_value(); },
      [&](WallClock::time_point drawn) {
        // The state after drawing is the state the frame showed: nothing else runs in between.
        if (!rowIn && toolRowFullyIn(screen, tool)) rowIn = drawn;
      });
  if (!click || !rowIn || *rowIn < click->released) return std::nullopt;
  return EditingScreenWindow::milliseconds(click->released, *rowIn);
}

// With the removal's row in: the row's lasso around the square, Go clicked once it shows, the
// milliseconds from Go's release to the removal's start; then waits for the removal's end and goes
// back to the tools with the row's down arrow. Nullopt, with the step named, when a step did not come.
std::optional<double> removeWithGo(EditingScreenWindow& screen, platform::RunLoop& loop, const RemovalMarkers& markers,
                                   const Square& square, int width, int height) {
  const auto failed = [](const char* step) {
    std::fprintf(stderr, "%s did not come within half a minute\n", step);
    return std::nullopt;
  };
  // The lasso is chosen once its row button is active and the engine actions it sent have run.
  const auto lassoChosen = [&] {
    ui::View* row = editingRootMenu()->getWorkPanel();
    auto* lasso = row != nullptr ? dynamic_cast<CustomButton*>(row->viewWithTag(RemovalToolMenu::KTagLasso)) : nullptr;
    return lasso != nullptr && lasso->getCurrentState() == CustomButton::kStateActive && screen.isIdle();
  };
  if (!clickTextUntil(screen, loop, "Lasso", lassoChosen)) return failed("the lasso");
  drawFingerAlong(screen, lassoAround(screen, square, width, height));
  const size_t startedBefore = markers.started(), endedBefore = markers.ended();
  const std::optional<ClickTimes> go = clickUntil(
      screen, loop, [] { return automation::taggedControlCentre(RemovalToolMenu::KTitleTagGo); },
      [&] { return markers.started() > startedBefore; });
  if (!go) return failed("Go, or the removal's start after it,");
  const double goMs = EditingScreenWindow::milliseconds(go->released, markers.lastStart());
  if (!screen.runUntil([&] { return markers.ended() > endedBefore && screen.isIdle(); }))
    return failed("the removal's end");
  settle(screen, kRemovalFadeFrames);
  const std::optional<ClickTimes> back = clickUntil(
      screen, loop, [] { return automation::taggedControlCentre(RemovalToolMenu::KTagBack); },
      [&] { return screen.screen().activeMenu() == KMenuDesktop && screen.isIdle(); });
  if (!back || !untilBarsRestAndIdle(screen)) return failed("the tools menu after the down arrow");
  return goMs;
}

// Leaves the clone stamp by its row's back button and waits for the tools menu to have slid back.
bool leaveCloneStamp(EditingScreenWindow& screen, platform::RunLoop& loop) {
  const std::optional<ClickTimes> left = clickUntil(
      screen, loop, [] { return automation::taggedControlCentre(CustomCloneWorkMenu::KBackButtonTag); },
      [&] { return screen.screen().activeMenu() == KMenuDesktop && screen.isIdle(); });
  return left && untilBarsRestAndIdle(screen);
}

// One round: the removal with Go, then the clone stamp. False, with the step named, when one failed.
bool switchRound(EditingScreenWindow& screen, platform::RunLoop& loop, const RemovalMarkers& markers, int round,
                 int width, int height, ToolSwitchingTimes& times) {
  const std::optional<double> removalRow =
      clickToolUntilRowIn(screen, loop, "Object Removal", EditingRootMenu::KToolRemoval);
  if (!removalRow) {
    std::fprintf(stderr, "round %d: the removal's row did not come in within half a minute\n", round);
    return false;
  }
  const std::optional<double> go =
      removeWithGo(screen, loop, markers, kSquares[round % std::size(kSquares)], width, height);
  if (!go) {
    std::fprintf(stderr, "round %d: the removal with Go did not go through\n", round);
    return false;
  }
  const std::optional<double> cloneRow =
      clickToolUntilRowIn(screen, loop, "Clone Stamp", EditingRootMenu::KToolCloneStamp);
  if (!cloneRow || !leaveCloneStamp(screen, loop)) {
    std::fprintf(stderr, "round %d: the clone stamp's row did not come in or go again\n", round);
    return false;
  }
  times.removalRowIn.push_back(*removalRow);
  times.goToRemovalStarted.push_back(*go);
  times.cloneStampRowIn.push_back(*cloneRow);
  return true;
}

int runToolSwitching(const PhotoRounds& options, const RunFolder& folder) {
  const std::string photo = options.photo.empty() ? writeGeneratedPhoto(folder.path()) : options.photo;
  const std::optional<platform::ImageHeader> header = platform::PlatformImage::readHeader(photo);
  if (!header) {
    std::fprintf(stderr, "cannot read the photo %s\n", photo.c_str());
    return 1;
  }
  const int width = header->pixelWidth, height = header->pixelHeight;
  OpenedEditingScreen opened;
  if (!opened.open("tool switching", kToolSwitchingWindowWidth, kToolSwitchingWindowHeight, photo)) return 1;
  const RemovalMarkers markers;
  EditingScreenWindow& screen = opened.screen();
  ToolSwitchingTimes times;
  for (int round = 0; round < options.repeats; ++round)
    if (!switchRound(screen, opened.loop(), markers, round, width, height, times)) return 1;
  std::printf("{\"benchmark\": \"tool_switching\", \"picture\": \"%s\", \"width\": %d, \"height\": %d, \"rounds\": %d, "
              "%s, %s, %s}\n",
              options.photo.empty() ? "generated" : options.photo.c_str(), width, height, options.repeats,
              roundFigures("removal_row_in_ms", times.removalRowIn, true).c_str(),
              roundFigures("clone_stamp_row_in_ms", times.cloneStampRowIn, true).c_str(),
              roundFigures("go_to_removal_started_ms", times.goToRemovalStarted, true).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<PhotoRounds> options = parsePhotoRounds(argc, argv, 10);
  if (!options) {
    std::fprintf(stderr, "usage: tool_switching [PHOTO] [--repeats N]\n");
    return 2;
  }
  return runOffscreenInRunFolder("tool-switching",
                                 [&](const RunFolder& folder) { return runToolSwitching(*options, folder); });
}
