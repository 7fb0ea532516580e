// The plug-in inside GIMP on a 12-megapixel photo: from the procedure's call to its window showing
// the photo, and from Done to the procedure's return with the pixels and metadata written back.
// Each iteration is one gimp-console start with the private profile the plug-in's tests use.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tests/extension/Gimp/GimpSendalixConsole.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace {

using WallClock = std::chrono::steady_clock;

// Builds the Scheme that gimp-console runs: it loads the photo without dialogs and clears its
// dirty state, then brackets the sendalix-edit call with the two markers the benchmark waits for,
// noting the edit's result under "edit".
std::string gimpSendalixBenchScript(const std::string& photo) {
  return R"SCHEME(
(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE ")SCHEME" + photo + R"SCHEME(" "photo.jpg")))
       (layer (car (gimp-image-get-active-drawable image))))
  (gimp-image-clean-all image)
  (sendalix-mark "procedure called")
  (sendalix-note "edit" (sendalix-edit image layer))
  (sendalix-mark "procedure returned"))
)SCHEME";
}

double secondsSince(WallClock::time_point start) { return std::chrono::duration<double>(WallClock::now() - start).count(); }

// Each iteration starts a fresh gimp-console, so only the spans after "procedure called" count
// towards the iteration's time; start-up before it is left out.
void BM_GimpSendalixEdit(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
  testsupport::writeSmoothJpeg(photo, width, height, width / 3, height / 3, width / 10);
  double open = 0, finish = 0;
  for (auto _ : state) {
    gimp_sendalix_test::GimpSendalixConsole gimp(folder.path(), gimpSendalixBenchScript(photo));
    testsupport::DrivenProcess& child = gimp.process();
    if (!child.waitForMarker("procedure called")) {
      state.SkipWithError("GIMP did not call the procedure");
      break;
    }
    const auto called = WallClock::now();
    // The photo counts as shown only once the "loaded" marker has come and the window has gone
    // idle.
    if (!child.waitForMarker("loaded") || !child.perform("wait-idle")) {
      state.SkipWithError("the window did not show the photo");
      break;
    }
    open = secondsSince(called);
    if (!child.perform("click-text Done")) {
      state.SkipWithError("Done could not be pressed");
      break;
    }
    const auto done = WallClock::now();
    // The finish span also covers the process exit, because waitForExit runs before the time is
    // read.
    if (!child.waitForMarker("procedure returned") || gimp.result("edit") != "returned" || child.waitForExit() != 0) {
      state.SkipWithError("the edit was not written back");
      break;
    }
    finish = secondsSince(done);
    state.SetIterationTime(open + finish);
  }
  // These counters hold the last iteration's figures, not averages; after a failed iteration they
  // keep the figures of the one before it.
  state.counters["call_to_photo_s"] = open;
  state.counters["done_to_return_s"] = finish;
  state.counters["megapixels"] = width * height / 1e6;
}
// 4000 x 3000 gives the 12 megapixels; UseManualTime makes the reported time the sum passed to
// SetIterationTime.
BENCHMARK(BM_GimpSendalixEdit)->Args({4000, 3000})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
