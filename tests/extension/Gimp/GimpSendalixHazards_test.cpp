// The plug-in inside GIMP on the host's hazards: in one GIMP start a layer too large to edit, a call without a person, Cancel, a layer with an alpha ramp, a layer smaller than the image, a dirty image, a crash, the plug-in asked to end before Done and once Done has begun, the camera sample handed over as its pixels, the plug-in's files private under a usual umask; in another, GIMP killed under the window.
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlatformImage.h"
#include "tests/extension/Gimp/GimpSendalixConsole.h"
#include "tests/support/EndedProcess.h"
#include "tests/support/ExifReadBack.h"
#include "tests/support/FileModes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace gimp_sendalix_hazards_test {
namespace {

namespace fs = std::filesystem;
using gimp_sendalix_test::GimpSendalixConsole;

constexpr char KGimpHazardsNikonSample[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";
constexpr int KGimpHazardsWidth = 160;
constexpr int KGimpHazardsHeight = 120;
// A colour the photo file does not hold, put into the layer before the edit.
constexpr int KGimpHazardsFill[3] = {200, 30, 60};
// A layer wider than any picture the window may render, and what the plug-in answers for it.
constexpr int KGimpHazardsTooLargeWidth = 40000;
constexpr int KGimpHazardsTooLargeHeight = 8;
constexpr char KGimpHazardsTooLargeMessage[] =
    "The layer is 40000x8 pixels: Sendalix edits layers of at most 32767 pixels a side.";
// The plug-in ends within a second of its GIMP on an idle machine.
constexpr std::chrono::seconds KGimpHazardsPlugInEndWait{30};
// A layer whose Done takes a tenth of a second and more to render and to write back: a signal sent
// at once when either begins comes while it runs.
constexpr int KGimpHazardsLargeWidth = 2000;
constexpr int KGimpHazardsLargeHeight = 1500;
// When Done has begun, the plug-in asked to end: while it renders (its window up), and once its
// window has closed and the layer is written back; each the name of its image's notes.
struct GimpHazardsEndAskedOnceDone {
  const char* marker;
  const char* name;
};
constexpr GimpHazardsEndAskedOnceDone KGimpHazardsEndsAskedOnceDone[] = {{"edit handing back", "handing-back"},
                                                                        {"edit handed back", "handed-back"}};

// The script: each case on an image of its own, in the order the test presses the window's buttons.
std::string gimpHazardsScript(const std::string& smooth, const std::string& alpha, const std::string& large,
                              const std::string& nikon) {
  const std::string fill = "'(" + std::to_string(KGimpHazardsFill[0]) + " " + std::to_string(KGimpHazardsFill[1]) +
                           " " + std::to_string(KGimpHazardsFill[2]) + ")";
  const std::string tooLarge = std::to_string(KGimpHazardsTooLargeWidth) + " " + std::to_string(KGimpHazardsTooLargeHeight);
  return R"SCHEME(
; Clean, as GIMP shows a photo it has just opened.
(define (gimp-hazards-load path)
  (let ((image (car (gimp-file-load RUN-NONINTERACTIVE path path)))) (gimp-image-clean-all image) image))
(define (gimp-hazards-layer image) (car (gimp-image-get-active-drawable image)))
(define (gimp-hazards-has-record image)
  (if (member "sendalix-adjustment-data" (cadr (gimp-image-get-parasite-list image))) "yes" "no"))
; An edit that must leave the image as it was (cancelled, crashed, asked to end): the layer before
; and after, the answer, GIMP's dirty flag and the record, each under the case's name.
(define (gimp-hazards-unchanged-edit name image layer)
  (sendalix-export-png image layer (string-append sendalix-results "/" name "-before.png"))
  (sendalix-note name (sendalix-edit image layer))
  (sendalix-note (string-append name "-dirty") (car (gimp-image-is-dirty image)))
  (sendalix-note (string-append name "-record") (gimp-hazards-has-record image))
  (sendalix-export-png image layer (string-append sendalix-results "/" name "-after.png")))
; An edit that must be written back (Done): the answer, GIMP's dirty flag and the record.
(define (gimp-hazards-done-edit name image layer)
  (sendalix-note name (sendalix-edit image layer))
  (sendalix-note (string-append name "-dirty") (car (gimp-image-is-dirty image)))
  (sendalix-note (string-append name "-record") (gimp-hazards-has-record image)))
; GIMP's plug-ins whose menu label holds the name.
(let ((found (gimp-plugins-query "Sendalix")))
  (sendalix-note "procedure" (list-ref found 11))
  (sendalix-note "menu-path" (list-ref found 1))
  (sendalix-note "image-types" (list-ref found 7)))
(gimp-context-set-foreground )SCHEME" + fill + R"SCHEME()

(let* ((image (car (gimp-image-new )SCHEME" + tooLarge + R"SCHEME( RGB)))
       (layer (car (gimp-layer-new image )SCHEME" + tooLarge + R"SCHEME( RGB-IMAGE "wide" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer image layer 0 -1)
  (gimp-image-clean-all image)
  (sendalix-note "too-large" (sendalix-edit image layer))
  (sendalix-note "too-large-dirty" (car (gimp-image-is-dirty image)))
  (sendalix-note "too-large-record" (gimp-hazards-has-record image)))

(let* ((image (gimp-hazards-load ")SCHEME" + smooth + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (sendalix-note "noninteractive" (catch "error" (plug-in-sendalix RUN-NONINTERACTIVE image layer) "returned"))
  (sendalix-note "noninteractive-message" sendalix-last-error)
  (gimp-hazards-unchanged-edit "cancel" image layer))

(let* ((image (gimp-hazards-load ")SCHEME" + alpha + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (sendalix-note "alpha" (sendalix-edit image layer))
  (sendalix-export-png image layer (string-append sendalix-results "/alpha-after.png")))

(let* ((image (gimp-hazards-load ")SCHEME" + smooth + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (gimp-layer-resize layer 120 80 -40 -30)
  (gimp-drawable-fill layer FILL-FOREGROUND)
  (gimp-image-clean-all image)
  (sendalix-note "smaller" (sendalix-edit image layer))
  (sendalix-note "smaller-record" (gimp-hazards-has-record image))
  (sendalix-export-png image layer (string-append sendalix-results "/smaller-after.png")))

(let* ((image (gimp-hazards-load ")SCHEME" + smooth + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  ; As a person fills it: the image becomes dirty (a plain drawable fill leaves GIMP's flag alone).
  (gimp-drawable-edit-fill layer FILL-FOREGROUND)
  (sendalix-note "dirty" (sendalix-edit image layer))
  (sendalix-export-png image layer (string-append sendalix-results "/dirty-after.png")))

(let* ((image (gimp-hazards-load ")SCHEME" + smooth + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (gimp-hazards-unchanged-edit "crash" image layer))

(let* ((image (gimp-hazards-load ")SCHEME" + smooth + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (gimp-hazards-unchanged-edit "terminated" image layer))

(let* ((image (gimp-hazards-load ")SCHEME" + large + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (gimp-hazards-done-edit ")SCHEME" + KGimpHazardsEndsAskedOnceDone[0].name + R"SCHEME(" image layer))

(let* ((image (gimp-hazards-load ")SCHEME" + large + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (gimp-hazards-done-edit ")SCHEME" + KGimpHazardsEndsAskedOnceDone[1].name + R"SCHEME(" image layer))

(let* ((image (gimp-hazards-load ")SCHEME" + nikon + R"SCHEME(")) (layer (gimp-hazards-layer image)))
  (gimp-item-set-name layer "renamed")
  (sendalix-note "nikon" (sendalix-edit image layer))
  (sendalix-note "nikon-width" (car (gimp-image-width image)))
  (file-jpeg-save RUN-NONINTERACTIVE image layer (string-append sendalix-results "/nikon-after.jpg") "nikon-after.jpg"
                  0.9 0 0 0 "" 0 0 0 0))
)SCHEME";
}

// Straight RGBA: colours across and down, alpha from clear at the left to opaque at the right (the
// PNG keeps the colours of its clear pixels too).
std::vector<uint8_t> gimpHazardsAlphaPixels() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < KGimpHazardsHeight; ++y) {
    for (int x = 0; x < KGimpHazardsWidth; ++x) {
      pixels.insert(pixels.end(), {uint8_t(x * 255 / KGimpHazardsWidth), uint8_t(y * 255 / KGimpHazardsHeight), 128,
                                   uint8_t(x * 255 / (KGimpHazardsWidth - 1))});
    }
  }
  return pixels;
}

int gimpHazardsWorstDifference(const platform::PlatformImage& picture, const int colour[3]) {
  int worst = 0;
  for (int y = 0; y < picture.pixelHeight(); ++y) {
    for (int x = 0; x < picture.pixelWidth(); ++x) {
      const auto pixel = picture.pixel(x, y);
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(pixel[c]) - colour[c]));
    }
  }
  return worst;
}

std::shared_ptr<platform::PlatformImage> gimpHazardsExported(GimpSendalixConsole& gimp, const std::string& name) {
  return platform::PlatformImage::fromFile(gimp.resultPath(name));
}

// What each case left, looked at after the one GIMP start.
void expectTheProcedureIsRegisteredForRgbImagesUnderFiltersEnhance(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("TheProcedureIsRegisteredForRgbImagesUnderFiltersEnhance");
  EXPECT_EQ(gimp.result("procedure"), "(plug-in-sendalix)");
  EXPECT_EQ(gimp.result("menu-path"), "(<Image>/Filters/Enhance/Sendalix…)");
  EXPECT_EQ(gimp.result("image-types"), "(RGB*)");
}

void expectACallWithoutAPersonIsACallingErrorAndOpensNoWindow(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("ACallWithoutAPersonIsACallingErrorAndOpensNoWindow");
  EXPECT_EQ(gimp.result("noninteractive"), "error");
  EXPECT_NE(gimp.result("noninteractive-message").find("call plug-in-sendalix interactively"), std::string::npos)
      << gimp.result("noninteractive-message");
  // The markers of all runs: one window per interactive run, none for the call without a person.
  std::istringstream transcript(gimp.process().transcript());
  int windows = 0;
  for (std::string line; std::getline(transcript, line);) windows += line == "  loaded";
  EXPECT_EQ(windows, 9) << gimp.process().transcript();
}

// A layer too large to edit at its own size: refused with the plug-in's reason before any window
// (the answer came first), no record, no undo step.
void expectATooLargeLayerIsRefusedBeforeAnyWindow(GimpSendalixConsole& gimp, const std::optional<std::string>& answer) {
  SCOPED_TRACE("ATooLargeLayerIsRefusedBeforeAnyWindow");
  EXPECT_EQ(gimp.result("too-large"), "error");
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->find(KGimpHazardsTooLargeMessage), std::string::npos) << *answer;
  EXPECT_EQ(gimp.result("too-large-dirty"), "0");
  EXPECT_EQ(gimp.result("too-large-record"), "no");
}

// Every file and folder of the plug-in's own is private whatever the umask: 0600 and 0700.
void expectThePlugInsOwnFilesArePrivate(const fs::path& consoleFolder, const char* when) {
  SCOPED_TRACE(when);
  const std::vector<gimp_sendalix_test::PlugInOwnEntry> entries = gimp_sendalix_test::plugInOwnEntries(consoleFolder);
  EXPECT_FALSE(entries.empty());
  for (const gimp_sendalix_test::PlugInOwnEntry& entry : entries)
    EXPECT_EQ(entry.mode, entry.folder ? 0700u : 0600u) << std::oct << entry.mode << " " << entry.path;
}

// Cancel, the plug-in's process killed while its window is up (GIMP gets an error), and asked to end
// (answered as Cancel, which Script-Fu returns from): nothing was written before Done.
void expectCancelACrashAndAnEndAskedLeavePixelsRecordAndUndoHistoryAlone(GimpSendalixConsole& gimp) {
  EXPECT_EQ(gimp.result("cancel"), "returned");
  EXPECT_EQ(gimp.result("crash"), "error");
  EXPECT_EQ(gimp.result("terminated"), "returned");
  for (const std::string ended : {"cancel", "crash", "terminated"}) {
    SCOPED_TRACE(ended);
    EXPECT_EQ(gimp.result(ended + "-dirty"), "0") << "no undo step";
    EXPECT_EQ(gimp.result(ended + "-record"), "no");
    const auto before = gimpHazardsExported(gimp, ended + "-before.png"), after = gimpHazardsExported(gimp, ended + "-after.png");
    ASSERT_TRUE(before && after);
    ASSERT_EQ(after->pixelWidth(), before->pixelWidth());
    for (int y = 0; y < before->pixelHeight(); ++y)
      for (int x = 0; x < before->pixelWidth(); ++x) ASSERT_EQ(before->pixel(x, y), after->pixel(x, y)) << x << ", " << y;
  }
}

// Asked to end once Done had begun: the layer written back as after Done (an undo step and the
// record), never a crash, which Script-Fu gets as an error.
void expectAnEndAskedOnceDoneHasBegunWritesTheLayerBack(GimpSendalixConsole& gimp) {
  for (const GimpHazardsEndAskedOnceDone& asked : KGimpHazardsEndsAskedOnceDone) {
    SCOPED_TRACE(asked.marker);
    const std::string name = asked.name;
    EXPECT_EQ(gimp.result(name), "returned");
    EXPECT_EQ(gimp.result(name + "-dirty"), "1") << "an undo step";
    EXPECT_EQ(gimp.result(name + "-record"), "yes");
  }
}

// A Done without an edit: every pixel of the ramp, colours and alpha, as it was (straight colours,
// never darkened towards black where the layer is partly transparent).
void expectALayersAlphaRampStaysAsItWas(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("ALayersAlphaRampStaysAsItWas");
  EXPECT_EQ(gimp.result("alpha"), "returned");
  const gimp_sendalix_test::ExportedPixels after = gimp_sendalix_test::readExportedPng(gimp.resultPath("alpha-after.png"));
  ASSERT_EQ(after.width, KGimpHazardsWidth);
  ASSERT_EQ(after.height, KGimpHazardsHeight);
  const std::vector<uint8_t> before = gimpHazardsAlphaPixels();
  for (size_t at = 0; at < before.size(); at += 4) {
    const size_t pixel = at / 4;
    ASSERT_TRUE(std::equal(before.begin() + at, before.begin() + at + 4, after.rgba.begin() + at))
        << pixel % KGimpHazardsWidth << ", " << pixel / KGimpHazardsWidth << ": " << int(after.rgba[at]) << " "
        << int(after.rgba[at + 1]) << " " << int(after.rgba[at + 2]) << " " << int(after.rgba[at + 3]);
  }
}

// A layer smaller than the image (clean), and a dirty image: the file would bring back the photo's
// colours; the layer's pixels are the fill.
void expectASmallerLayerAndADirtyImageAreEditedFromTheirPixels(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("ASmallerLayerAndADirtyImageAreEditedFromTheirPixels");
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& edited : {Case{"smaller", 120, 80}, Case{"dirty", KGimpHazardsWidth, KGimpHazardsHeight}}) {
    SCOPED_TRACE(edited.name);
    EXPECT_EQ(gimp.result(edited.name), "returned");
    const auto after = gimpHazardsExported(gimp, std::string(edited.name) + "-after.png");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->pixelWidth(), edited.width);
    EXPECT_EQ(after->pixelHeight(), edited.height);
    EXPECT_EQ(gimpHazardsWorstDifference(*after, KGimpHazardsFill), 0);
  }
  EXPECT_EQ(gimp.result("smaller-record"), "yes");
}

// Renamed, so dirty: the image's own metadata stays through the edit.
void expectTheCameraSamplesCameraAndGpsEntriesStayOnTheImage(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("TheCameraSamplesCameraAndGpsEntriesStayOnTheImage");
  EXPECT_EQ(gimp.result("nikon"), "returned");
  const std::vector<unsigned char> jpeg = testsupport::readFileBytes(gimp.resultPath("nikon-after.jpg"));
  testsupport::ExifReadBack exif(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
  ASSERT_TRUE(exif.read());
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MAKE), "NIKON CORPORATION");
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MODEL), "NIKON D2H");
  EXPECT_EQ(exif.text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF)), "E");
  EXPECT_NE(exif.entry(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE)), nullptr);
  EXPECT_EQ(gimp.result("nikon-width"), "500");
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 500);
}

// One GIMP start runs every case (a start costs seconds); each case is then looked at on its own.
TEST(GimpSendalixHazards, EachHazardInOneGimpStart) {
  testsupport::TemporaryFolder folder;
  const std::string smooth = folder.file("smooth.jpg");
  const std::string alpha = folder.file("alpha.png");
  const std::string large = folder.file("large.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(smooth, KGimpHazardsWidth, KGimpHazardsHeight));
  ASSERT_TRUE(testsupport::writeSmoothJpeg(large, KGimpHazardsLargeWidth, KGimpHazardsLargeHeight));
  const std::vector<uint8_t> pixels = gimpHazardsAlphaPixels();
  ASSERT_TRUE(gimp_sendalix_test::writeStraightPng(alpha, KGimpHazardsWidth, KGimpHazardsHeight, pixels));
  // A user's usual umask: the plug-in's own files must be private whatever it is.
  const testsupport::ScopedUmask usual(022);
  GimpSendalixConsole gimp(folder.path(), gimpHazardsScript(smooth, alpha, large, KGimpHazardsNikonSample));
  const std::optional<std::string> tooLarge = gimp.nextAnswer();
  ASSERT_TRUE(tooLarge) << "the too large layer was not refused before a window:\n" << gimp.process().transcript();
  ASSERT_TRUE(gimp.press("Cancel", "edit cancelled"));
  for (const char* edited : {"alpha", "smaller", "dirty"}) ASSERT_TRUE(gimp.press("Done", "edit finished")) << edited;
  ASSERT_TRUE(gimp.process().waitForMarker("loaded") && gimp.process().perform("wait-idle")) << gimp.process().transcript();
  // The layer's copy, while the window is up: only the user may read it, or enter its folder.
  const fs::path handOverFolder = gimp_sendalix_test::plugInTemporaryFolder(folder.path());
  const std::vector<std::string> handedOver = gimp_sendalix_test::handOverFileNames(folder.path());
  ASSERT_EQ(handedOver.size(), 1u);
  EXPECT_EQ(testsupport::fileMode((handOverFolder / handedOver[0]).string()), 0600u) << handedOver[0];
  EXPECT_EQ(testsupport::fileMode(handOverFolder.string()), 0700u);
  expectThePlugInsOwnFilesArePrivate(folder.path(), "while a window is up");
  ASSERT_TRUE(gimp.killPlugIn());
  ASSERT_TRUE(gimp.nextAnswer()) << gimp.process().transcript();
  // Asked to end (a session's logout) with its window up: the edit ends as closing the window does,
  // and the run takes its copies along; never an exit from inside the signal, which aborted on the
  // heap and then hung.
  ASSERT_TRUE(gimp.process().waitForMarker("loaded") && gimp.process().perform("wait-idle")) << gimp.process().transcript();
  ASSERT_TRUE(gimp.killPlugIn(SIGTERM));
  ASSERT_TRUE(gimp.nextAnswer(KGimpHazardsPlugInEndWait)) << "no answer once asked to end:\n" << gimp.process().transcript();
  EXPECT_EQ(gimp_sendalix_test::handOverFileNames(folder.path()), std::vector<std::string>{});
  for (const char* abort : {"corrupted", "terminated:"})
    EXPECT_EQ(gimp.process().transcript().find(abort), std::string::npos) << gimp.process().transcript();
  // Asked to end once Done has begun (the process found first, so that the signal follows the
  // marker at once): the hand-back finishes and the layer is written, never cut off.
  for (const GimpHazardsEndAskedOnceDone& asked : KGimpHazardsEndsAskedOnceDone) {
    testsupport::DrivenProcess& child = gimp.process();
    ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << child.transcript();
    // Every earlier Done printed the markers too: only this run's count.
    for (const GimpHazardsEndAskedOnceDone& earlier : KGimpHazardsEndsAskedOnceDone)
      while (child.waitForMarker(earlier.marker, std::chrono::seconds(0))) continue;
    const std::optional<pid_t> plugIn = gimp.plugInProcess();
    ASSERT_TRUE(plugIn);
    ASSERT_TRUE(child.send("click-text Done") && child.waitForMarker(asked.marker)) << child.transcript();
    // A plug-in that has ended meanwhile had nothing left to lose.
    ::kill(*plugIn, SIGTERM);
    ASSERT_TRUE(gimp.answeredAfter("edit finished")) << asked.marker;
  }
  ASSERT_TRUE(gimp.press("Done", "edit finished")) << "nikon";
  ASSERT_EQ(gimp.process().waitForExit(), 0) << gimp.process().transcript();
  // The killed run's copy went at the next run's start.
  EXPECT_EQ(gimp_sendalix_test::handOverFileNames(folder.path()), std::vector<std::string>{});
  expectThePlugInsOwnFilesArePrivate(folder.path(), "after the runs");

  expectATooLargeLayerIsRefusedBeforeAnyWindow(gimp, tooLarge);
  expectTheProcedureIsRegisteredForRgbImagesUnderFiltersEnhance(gimp);
  expectACallWithoutAPersonIsACallingErrorAndOpensNoWindow(gimp);
  expectCancelACrashAndAnEndAskedLeavePixelsRecordAndUndoHistoryAlone(gimp);
  expectAnEndAskedOnceDoneHasBegunWritesTheLayerBack(gimp);
  expectALayersAlphaRampStaysAsItWas(gimp);
  expectASmallerLayerAndADirtyImageAreEditedFromTheirPixels(gimp);
  expectTheCameraSamplesCameraAndGpsEntriesStayOnTheImage(gimp);
}

std::string gimpHazardsGoneScript(const std::string& smooth) {
  return "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"" + smooth + "\" \"" + smooth +
         "\")))) (sendalix-edit image (car (gimp-image-get-active-drawable image))))";
}

std::string gimpHazardsCopyName(pid_t process, const char* role) {
  return "gimp-" + std::to_string(process) + "-" + role + ".png";
}

// GIMP killed while the plug-in's window is up: the window ends by itself and takes its copy of
// the layer along. Copies of runs whose process has ended go at the next start; a copy named after
// a process that runs stays.
TEST(GimpSendalixHazards, AKilledGimpEndsTheWindowAndCopiesGoOnceTheirRunHasEnded) {
  testsupport::TemporaryFolder folder;
  const std::string smooth = folder.file("smooth.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(smooth, KGimpHazardsWidth, KGimpHazardsHeight));
  const pid_t ended = testsupport::endedProcess();
  const std::string running = gimpHazardsCopyName(getpid(), "input");
  const fs::path handOverFolder = gimp_sendalix_test::plugInTemporaryFolder(folder.path());
  fs::create_directories(handOverFolder);
  for (const std::string& left : {gimpHazardsCopyName(ended, "input"), gimpHazardsCopyName(ended, "rendered"), running})
    ASSERT_TRUE(gimp_sendalix_test::writeStraightPng((handOverFolder / left).string(), 1, 1, {1, 2, 3, 255}));

  GimpSendalixConsole gimp(folder.path(), gimpHazardsGoneScript(smooth));
  testsupport::DrivenProcess& child = gimp.process();
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << child.transcript();
  const std::vector<std::string> atStart = gimp_sendalix_test::handOverFileNames(folder.path());
  EXPECT_EQ(std::count(atStart.begin(), atStart.end(), running), 1);
  EXPECT_EQ(atStart.size(), 2u) << "the run's own copy, and the running process's";

  child.kill(SIGKILL);
  ASSERT_EQ(child.waitForExit(), 128 + SIGKILL);
  // The plug-in shares GIMP's output: it has ended once the output ends.
  EXPECT_TRUE(child.waitForOutputEnd(KGimpHazardsPlugInEndWait)) << "the plug-in's window outlived GIMP:\n" << child.transcript();
  EXPECT_EQ(gimp_sendalix_test::handOverFileNames(folder.path()), std::vector<std::string>{running});
}

}  // namespace
}  // namespace gimp_sendalix_hazards_test
