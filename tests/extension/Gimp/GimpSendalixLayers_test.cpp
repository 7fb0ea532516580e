// The plug-in inside GIMP on layers that lose nothing, in one GIMP start: a 24-megapixel layer with a selection edited and written back whole at its own size, a sharp layer, 16-bit and float layers and a described photo after a Done without an edit, a layer group refused, a locked layer whose write GIMP refuses; in another, a spot brushed away on 16-bit and float layers changes no pixel beyond its reach.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/JpegSegments.h"
#include "platform/PlatformImage.h"
#include "tests/extension/Gimp/GimpSendalixConsole.h"
#include "tests/support/DescribedPhoto.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/ExifReadBack.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace gimp_sendalix_layers_test {
namespace {

using gimp_sendalix_test::GimpSendalixConsole;
using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

// The object photo on a canvas of 24 megapixels, above the plug-in's megapixel limit.
constexpr int KGimpLayersLargeWidth = 6000;
constexpr int KGimpLayersLargeHeight = 4000;
// A selection over the object's left half only.
constexpr int KGimpLayersSelectionLeft = ObjectPhoto::KObjectLeft - 100;
constexpr int KGimpLayersSelectionTop = ObjectPhoto::KObjectTop - 100;
constexpr int KGimpLayersSelectionWidth = ObjectPhoto::KObjectSide / 2 + 100;
constexpr int KGimpLayersSelectionHeight = ObjectPhoto::KObjectSide + 200;
// How far from the object the brush and the removal's blending may change the photo.
constexpr int KGimpLayersChangedBand = 500;
constexpr int KGimpLayersSharpWidth = 96;
constexpr int KGimpLayersSharpHeight = 64;
const std::string KGimpLayersRemovalGo = "click-tag 13";
constexpr std::chrono::seconds KGimpLayersClickWait{120};
// GIMP exports the 24-megapixel layer, then the plug-in gets it and opens it: well under a
// minute on an idle machine (the wait is stretched by the load).
constexpr std::chrono::seconds KGimpLayersLargeWait{180};

// Scheme for layers finer than 8 bits: a gradient whose values lie between 8-bit steps, a hidden
// copy of it, and the pixels whose bytes differ from the copy's.
const std::string KGimpLayersFineScheme = R"SCHEME(
(define (gimp-layers-fine-layer precision width height)
  (let* ((image (car (gimp-image-new width height RGB)))
         (layer (car (gimp-layer-new image width height RGB-IMAGE "fine" 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer image layer 0 -1)
    (gimp-image-convert-precision image precision)
    (gimp-context-set-foreground '(10 200 40))
    (gimp-context-set-background '(250 20 180))
    (gimp-drawable-edit-gradient-fill layer GRADIENT-LINEAR 0 FALSE 1 0 FALSE 0 0 width height)
    layer))
(define (gimp-layers-hidden-copy layer)
  (let ((copy (car (gimp-layer-copy layer FALSE))))
    (gimp-image-insert-layer (car (gimp-item-get-image layer)) copy 0 -1)
    (gimp-item-set-visible copy FALSE)
    copy))
; (inside outside left top right bottom): how many changed pixels lie inside the rectangle and
; outside it, and the span of them all (right and bottom exclusive; 0 0 0 0 when none changed).
(define (gimp-layers-changes layer copy left top right bottom)
  (let ((inside 0) (outside 0) (span-left 0) (span-top 0) (span-right 0) (span-bottom 0))
    (do ((y 0 (+ y 1))) ((= y (car (gimp-drawable-height layer))))
      (do ((x 0 (+ x 1))) ((= x (car (gimp-drawable-width layer))))
        (if (not (equal? (vector->list (cadr (gimp-drawable-get-pixel layer x y)))
                         (vector->list (cadr (gimp-drawable-get-pixel copy x y)))))
            (begin
              (if (= inside outside 0)
                  (begin (set! span-left x) (set! span-top y) (set! span-right (+ x 1)) (set! span-bottom (+ y 1)))
                  (begin (set! span-left (min span-left x)) (set! span-right (max span-right (+ x 1)))
                         (set! span-bottom (+ y 1))))
              (if (and (>= x left) (< x right) (>= y top) (< y bottom))
                  (set! inside (+ inside 1))
                  (set! outside (+ outside 1)))))))
    (list inside outside span-left span-top span-right span-bottom)))
)SCHEME";

std::string gimpLayersScript(const std::string& object, const std::string& sharp, const std::string& smooth,
                             const std::string& described) {
  auto number = [](int value) { return std::to_string(value); };
  return KGimpLayersFineScheme + R"SCHEME(
(define (gimp-layers-load path)
  (let ((image (car (gimp-file-load RUN-NONINTERACTIVE path path)))) (gimp-image-clean-all image) image))
(define (gimp-layers-layer image) (car (gimp-image-get-active-drawable image)))
(define (gimp-layers-has-record image)
  (if (member "sendalix-adjustment-data" (cadr (gimp-image-get-parasite-list image))) "yes" "no"))
(define (gimp-layers-export-jpeg image layer name)
  (let ((path (string-append sendalix-results "/" name)))
    (file-jpeg-save RUN-NONINTERACTIVE image layer path path 0.9 0 0 0 "" 0 0 0 0)))

(let* ((image (gimp-layers-load ")SCHEME" + object + R"SCHEME(")) (layer (gimp-layers-layer image)))
  (gimp-image-resize image )SCHEME" + number(KGimpLayersLargeWidth) + " " + number(KGimpLayersLargeHeight) + R"SCHEME( 0 0)
  (gimp-layer-resize-to-image-size layer)
  (gimp-image-select-rectangle image CHANNEL-OP-REPLACE )SCHEME" + number(KGimpLayersSelectionLeft) + " " +
         number(KGimpLayersSelectionTop) + " " + number(KGimpLayersSelectionWidth) + " " +
         number(KGimpLayersSelectionHeight) + R"SCHEME()
  (sendalix-export-png image layer (string-append sendalix-results "/large-before.png"))
  (sendalix-mark "large exported")
  (sendalix-note "large" (sendalix-edit image layer))
  (sendalix-note "large-size" (list (car (gimp-drawable-width layer)) (car (gimp-drawable-height layer))))
  (sendalix-note "large-selection" (gimp-selection-bounds image))
  (sendalix-export-png image layer (string-append sendalix-results "/large-after.png")))

(let* ((image (gimp-layers-load ")SCHEME" + sharp + R"SCHEME(")) (layer (gimp-layers-layer image)))
  (sendalix-note "sharp" (sendalix-edit image layer))
  (sendalix-export-png image layer (string-append sendalix-results "/sharp-after.png")))

(define (gimp-layers-fine name precision)
  (let* ((layer (gimp-layers-fine-layer precision 64 48)) (image (car (gimp-item-get-image layer))))
    (let ((copy (gimp-layers-hidden-copy layer)))
      (gimp-image-clean-all image)
      (sendalix-note name (sendalix-edit image layer))
      (sendalix-note (string-append name "-pixel-bytes") (car (gimp-drawable-get-pixel layer 0 0)))
      (sendalix-note (string-append name "-changed") (cadr (gimp-layers-changes layer copy 0 0 0 0))))))
(gimp-layers-fine "u16" PRECISION-U16-GAMMA)
(gimp-layers-fine "float" PRECISION-FLOAT-LINEAR)

(let* ((image (car (gimp-image-new 64 48 RGB)))
       (group (car (gimp-layer-group-new image)))
       (inside (car (gimp-layer-new image 64 48 RGB-IMAGE "inside" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer image group 0 -1)
  (gimp-image-insert-layer image inside group 0)
  (gimp-drawable-fill inside FILL-WHITE)
  (gimp-image-clean-all image)
  (sendalix-note "group" (sendalix-edit image group))
  (sendalix-note "group-message" sendalix-last-error)
  (sendalix-note "group-dirty" (car (gimp-image-is-dirty image)))
  (sendalix-note "group-record" (gimp-layers-has-record image)))

(let* ((image (gimp-layers-load ")SCHEME" + smooth + R"SCHEME(")) (layer (gimp-layers-layer image)))
  (gimp-drawable-fill layer FILL-WHITE)
  (gimp-item-set-lock-content layer TRUE)
  (gimp-image-clean-all image)
  (sendalix-note "locked" (sendalix-edit image layer))
  (sendalix-note "locked-message" sendalix-last-error)
  (sendalix-note "locked-dirty" (car (gimp-image-is-dirty image)))
  (sendalix-note "locked-record" (gimp-layers-has-record image))
  (sendalix-export-png image layer (string-append sendalix-results "/locked-after.png")))

(let* ((image (gimp-layers-load ")SCHEME" + described + R"SCHEME(")) (layer (gimp-layers-layer image)))
  (gimp-layers-export-jpeg image layer "described-before.jpg")
  (sendalix-note "described" (sendalix-edit image layer))
  (gimp-layers-export-jpeg image layer "described-after.jpg"))
)SCHEME";
}

// Saturated text-like strokes on white: what a lossy round trip blurs first.
std::vector<uint8_t> gimpLayersSharpPixels() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < KGimpLayersSharpHeight; ++y) {
    for (int x = 0; x < KGimpLayersSharpWidth; ++x) {
      const bool stroke = (x / 3 + y / 5) % 3 == 0 || x % 17 == 0;
      const uint8_t red = stroke ? 230 : 255, green = stroke ? uint8_t(x * 2) : 255, blue = stroke ? 10 : 255;
      pixels.insert(pixels.end(), {red, green, blue});
    }
  }
  return pixels;
}

std::shared_ptr<platform::PlatformImage> gimpLayersExported(GimpSendalixConsole& gimp, const std::string& name) {
  return platform::PlatformImage::fromFile(gimp.resultPath(name));
}

// Above the megapixel limit the layer is edited and written back at its own size, the whole of it
// although a selection covers only part of the object, and the selection stays.
void expectALargeLayerIsEditedWholeAtItsOwnSize(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("ALargeLayerIsEditedWholeAtItsOwnSize");
  EXPECT_EQ(gimp.result("large"), "returned");
  EXPECT_EQ(gimp.result("large-size"), "(" + std::to_string(KGimpLayersLargeWidth) + " " +
                                           std::to_string(KGimpLayersLargeHeight) + ")");
  std::ostringstream selection;
  selection << "(1 " << KGimpLayersSelectionLeft << " " << KGimpLayersSelectionTop << " "
            << KGimpLayersSelectionLeft + KGimpLayersSelectionWidth << " "
            << KGimpLayersSelectionTop + KGimpLayersSelectionHeight << ")";
  EXPECT_EQ(gimp.result("large-selection"), selection.str());
  const auto before = gimpLayersExported(gimp, "large-before.png"), after = gimpLayersExported(gimp, "large-after.png");
  ASSERT_TRUE(before && after);
  ASSERT_EQ(after->pixelWidth(), KGimpLayersLargeWidth);
  ASSERT_EQ(after->pixelHeight(), KGimpLayersLargeHeight);
  // Inside the selection and outside it.
  for (const int x : {ObjectPhoto::KObjectLeft + 50, ObjectPhoto::KObjectCentreX + 100}) {
    const auto removed = after->pixel(x, ObjectPhoto::KObjectCentreY);
    EXPECT_TRUE(testsupport::showsSurroundings({removed[0], removed[1], removed[2]}))
        << "the object is gone at " << x << ": " << int(removed[0]) << ", " << int(removed[1]) << ", " << int(removed[2]);
  }
  int changed = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < KGimpLayersLargeHeight; ++y) {
    for (int x = 0; x < KGimpLayersLargeWidth; ++x) {
      const bool nearObject = x > ObjectPhoto::KObjectLeft - KGimpLayersChangedBand &&
                              x < ObjectPhoto::KObjectLeft + ObjectPhoto::KObjectSide + KGimpLayersChangedBand &&
                              y > ObjectPhoto::KObjectTop - KGimpLayersChangedBand &&
                              y < ObjectPhoto::KObjectTop + ObjectPhoto::KObjectSide + KGimpLayersChangedBand;
      if (nearObject || before->pixel(x, y) == after->pixel(x, y)) continue;
      if (changed++ == 0) std::tie(firstX, firstY) = std::tuple(x, y);
    }
  }
  EXPECT_EQ(changed, 0) << "untouched pixels changed, the first at " << firstX << ", " << firstY;
}

void expectASharpLayerComesBackByteEqual(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("ASharpLayerComesBackByteEqual");
  EXPECT_EQ(gimp.result("sharp"), "returned");
  const auto after = gimpLayersExported(gimp, "sharp-after.png");
  ASSERT_TRUE(after);
  const std::vector<uint8_t> before = gimpLayersSharpPixels();
  for (int y = 0; y < KGimpLayersSharpHeight; ++y) {
    for (int x = 0; x < KGimpLayersSharpWidth; ++x) {
      const size_t at = (static_cast<size_t>(y) * KGimpLayersSharpWidth + x) * 3;
      const auto pixel = after->pixel(x, y);
      ASSERT_EQ((std::array<uint8_t, 4>{before[at], before[at + 1], before[at + 2], 255}), pixel) << x << ", " << y;
    }
  }
}

// A Done without an edit on a 16-bit integer and a 32-bit float layer (their pixels 6 and 12 bytes):
// every pixel keeps its value, none rounded to the 8 bits the window works in.
void expectLayersFinerThanEightBitsComeBackUnchanged(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("LayersFinerThanEightBitsComeBackUnchanged");
  struct Case {
    const char* name;
    const char* pixelBytes;
  };
  for (const Case& fine : {Case{"u16", "6"}, Case{"float", "12"}}) {
    SCOPED_TRACE(fine.name);
    const std::string name = fine.name;
    EXPECT_EQ(gimp.result(name), "returned");
    EXPECT_EQ(gimp.result(name + "-pixel-bytes"), fine.pixelBytes);
    EXPECT_EQ(gimp.result(name + "-changed"), "0") << "pixels changed";
  }
}

// A group and a locked layer: an error with GIMP's or the plug-in's reason, no record, no undo step.
void expectAGroupAndARefusedWriteChangeNothing(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("AGroupAndARefusedWriteChangeNothing");
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case& refused : {Case{"group", "layer group"}, Case{"locked", "locked"}}) {
    SCOPED_TRACE(refused.name);
    const std::string name = refused.name;
    EXPECT_EQ(gimp.result(name), "error");
    EXPECT_NE(gimp.result(name + "-message").find(refused.reason), std::string::npos) << gimp.result(name + "-message");
    EXPECT_EQ(gimp.result(name + "-dirty"), "0");
    EXPECT_EQ(gimp.result(name + "-record"), "no");
  }
  const auto locked = gimpLayersExported(gimp, "locked-after.png");
  ASSERT_TRUE(locked);
  for (int y = 0; y < locked->pixelHeight(); ++y)
    for (int x = 0; x < locked->pixelWidth(); ++x)
      ASSERT_EQ(locked->pixel(x, y), (std::array<uint8_t, 4>{255, 255, 255, 255})) << x << ", " << y;
}

// What GIMP exports of the described photo after the edit: its EXIF with GPS, colour profile, XMP
// and IPTC, as before it.
void expectEveryDescriptionOfThePhotoStays(GimpSendalixConsole& gimp) {
  SCOPED_TRACE("EveryDescriptionOfThePhotoStays");
  EXPECT_EQ(gimp.result("described"), "returned");
  for (const char* exported : {"described-before.jpg", "described-after.jpg"}) {
    SCOPED_TRACE(exported);
    const std::vector<unsigned char> file = testsupport::readFileBytes(gimp.resultPath(exported));
    const std::vector<uint8_t> jpeg(file.begin(), file.end());
    testsupport::ExifReadBack exif(jpeg);
    ASSERT_TRUE(exif.read());
    EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MAKE), "NIKON CORPORATION");
    EXPECT_EQ(exif.text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF)), "E");
    const auto properties = ImageMetaData::loadImageMetaData(jpeg.data(), jpeg.size());
    ASSERT_TRUE(properties);
    EXPECT_EQ((*properties)[ImageMetaDataKeys::KProfileName].stringValue(), testsupport::KDescribedPhotoProfileDescription);
    const std::vector<uint8_t> segments = jpeg_segments::describingSegments(jpeg);
    const std::string text(segments.begin(), segments.end());
    EXPECT_NE(text.find(testsupport::KDescribedPhotoXmpTitle), std::string::npos) << "XMP";
    EXPECT_NE(text.find(testsupport::KDescribedPhotoIptcCaption), std::string::npos) << "IPTC";
  }
}

TEST(GimpSendalixLayers, EachLayerInOneGimpStart) {
  testsupport::TemporaryFolder folder;
  const std::string object = folder.file("object.jpg"), sharp = folder.file("sharp.png");
  const std::string smooth = folder.file("smooth.jpg"), described = folder.file("described.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(object));
  const std::vector<uint8_t> pixels = gimpLayersSharpPixels();
  ASSERT_TRUE(platform::PlatformImage::fromPixels(pixels.data(), KGimpLayersSharpWidth, KGimpLayersSharpHeight, 3)
                  ->writePNG(sharp));
  ASSERT_TRUE(testsupport::writeSmoothJpeg(smooth, 160, 120));
  ASSERT_TRUE(testsupport::writeDescribedPhoto(described));
  GimpSendalixConsole gimp(folder.path(), gimpLayersScript(object, sharp, smooth, described));
  DrivenProcess& child = gimp.process();

  ASSERT_TRUE(child.waitForMarker("loaded", KGimpLayersLargeWait) && child.perform("wait-idle")) << child.transcript();
  ASSERT_TRUE(child.perform("click-text Object Removal", KGimpLayersClickWait) && child.perform("wait-idle"))
      << child.transcript();
  ASSERT_TRUE(child.perform("wait-still") && gimp_sendalix_test::brushOverTheObject(child)) << child.transcript();
  ASSERT_TRUE(child.perform(KGimpLayersRemovalGo, KGimpLayersClickWait)) << child.transcript();
  ASSERT_TRUE(child.waitForMarker("removal done", KGimpLayersLargeWait)) << child.transcript();
  ASSERT_TRUE(child.perform("wait-idle") && child.perform("click-text Done", KGimpLayersClickWait)) << child.transcript();
  ASSERT_TRUE(gimp.answeredAfter("edit finished", KGimpLayersLargeWait)) << "large";
  for (const char* unedited : {"sharp", "u16", "float"}) ASSERT_TRUE(gimp.press("Done", "edit finished")) << unedited;
  // The group is answered before any window; the locked layer's Done ends without "edit finished".
  ASSERT_TRUE(gimp.nextAnswer()) << "the group was not refused before a window:\n" << child.transcript();
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle") &&
              child.perform("click-text Done", KGimpLayersClickWait) && gimp.nextAnswer())
      << child.transcript();
  ASSERT_TRUE(gimp.press("Done", "edit finished")) << "described";
  ASSERT_EQ(child.waitForExit(), 0) << child.transcript();

  expectALargeLayerIsEditedWholeAtItsOwnSize(gimp);
  expectASharpLayerComesBackByteEqual(gimp);
  expectLayersFinerThanEightBitsComeBackUnchanged(gimp);
  expectAGroupAndARefusedWriteChangeNothing(gimp);
  expectEveryDescriptionOfThePhotoStays(gimp);
}

// A finer layer with a dark spot, brushed away with the Quick Brush: 128 x 96 pixels, one band of
// the write-back's, so that a band written through 8 bits shows in every pixel of it.
constexpr int KGimpLayersSpotLayerWidth = 128;
constexpr int KGimpLayersSpotLayerHeight = 96;
constexpr int KGimpLayersSpotLeft = 60;
constexpr int KGimpLayersSpotTop = 44;
constexpr int KGimpLayersSpotSide = 8;
// The brush runs this far past the spot on both sides, in photo pixels.
constexpr float KGimpLayersSpotOverrun = 12;
// How far from the brushed stretch the brush's rim and the removal's blending may change pixels.
constexpr int KGimpLayersSpotReach = 16;
const std::string KGimpLayersQuickBrush = "click-tag 100";

struct GimpLayersSpotEdit {
  int left, top, right, bottom;
};
// Where the spot's edit may change the layer: the brushed stretch and its reach.
constexpr GimpLayersSpotEdit KGimpLayersSpotEdit = {
    KGimpLayersSpotLeft - static_cast<int>(KGimpLayersSpotOverrun) - KGimpLayersSpotReach,
    KGimpLayersSpotTop + KGimpLayersSpotSide / 2 - KGimpLayersSpotReach,
    KGimpLayersSpotLeft + KGimpLayersSpotSide + static_cast<int>(KGimpLayersSpotOverrun) + KGimpLayersSpotReach,
    KGimpLayersSpotTop + KGimpLayersSpotSide / 2 + KGimpLayersSpotReach};

std::string gimpLayersSpotScript() {
  auto number = [](int value) { return std::to_string(value); };
  const GimpLayersSpotEdit& edit = KGimpLayersSpotEdit;
  return KGimpLayersFineScheme + R"SCHEME(
(define (gimp-layers-spot name precision)
  (let* ((layer (gimp-layers-fine-layer precision )SCHEME" + number(KGimpLayersSpotLayerWidth) + " " +
         number(KGimpLayersSpotLayerHeight) + R"SCHEME())
         (image (car (gimp-item-get-image layer))))
    (gimp-image-select-rectangle image CHANNEL-OP-REPLACE )SCHEME" + number(KGimpLayersSpotLeft) + " " +
         number(KGimpLayersSpotTop) + " " + number(KGimpLayersSpotSide) + " " + number(KGimpLayersSpotSide) +
         R"SCHEME()
    (gimp-context-set-foreground '(30 30 30))
    (gimp-drawable-edit-fill layer FILL-FOREGROUND)
    (gimp-selection-none image)
    (let ((copy (gimp-layers-hidden-copy layer)))
      (gimp-image-clean-all image)
      (sendalix-note name (sendalix-edit image layer))
      (sendalix-note (string-append name "-changes")
                     (gimp-layers-changes layer copy )SCHEME" + number(edit.left) + " " + number(edit.top) + " " +
         number(edit.right) + " " + number(edit.bottom) + R"SCHEME()))))
(gimp-layers-spot "u16" PRECISION-U16-GAMMA)
(gimp-layers-spot "float" PRECISION-FLOAT-LINEAR)
)SCHEME";
}

// Brushes across the spot's middle row with the Quick Brush, which removes on release.
bool gimpLayersBrushAwayTheSpot(DrivenProcess& child) {
  const float y = KGimpLayersSpotTop + KGimpLayersSpotSide / 2.0f;
  const auto from = testsupport::imagePoint(child, KGimpLayersSpotLeft - KGimpLayersSpotOverrun, y);
  const auto to = testsupport::imagePoint(child, KGimpLayersSpotLeft + KGimpLayersSpotSide + KGimpLayersSpotOverrun, y);
  if (!from || !to) return false;
  char drag[128];
  std::snprintf(drag, sizeof drag, "drag %.1f %.1f %.1f %.1f 12", from->x, from->y, to->x, to->y);
  return child.perform("click-text Quick Repair", KGimpLayersClickWait) && child.perform("wait-idle") &&
         child.perform(KGimpLayersQuickBrush, KGimpLayersClickWait) && child.perform("wait-idle") &&
         child.perform(drag) && child.waitForMarker("removal done") && child.perform("wait-idle");
}

// An edit of a 16-bit integer and of a 32-bit float layer changes the pixels where it was made and
// leaves every other pixel's bytes as they were, none rounded to the 8 bits the window works in.
TEST(GimpSendalixLayers, AnEditOfAFinerLayerChangesOnlyThePixelsItReaches) {
  testsupport::TemporaryFolder folder;
  GimpSendalixConsole gimp(folder.path(), gimpLayersSpotScript());
  DrivenProcess& child = gimp.process();
  const std::vector<std::string> finer = {"u16", "float"};
  for (const std::string& name : finer) {
    ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << name << ":\n" << child.transcript();
    ASSERT_TRUE(gimpLayersBrushAwayTheSpot(child)) << name << ":\n" << child.transcript();
    ASSERT_TRUE(child.perform("click-text Done", KGimpLayersClickWait)) << name << ":\n" << child.transcript();
    ASSERT_TRUE(gimp.answeredAfter("edit finished")) << name;
  }
  ASSERT_EQ(child.waitForExit(), 0) << child.transcript();

  const GimpLayersSpotEdit& edit = KGimpLayersSpotEdit;
  for (const std::string& name : finer) {
    SCOPED_TRACE(name);
    EXPECT_EQ(gimp.result(name), "returned");
    // (inside outside left top right bottom)
    std::istringstream changes(gimp.result(name + "-changes"));
    char opening = 0;
    int inside = -1, outside = -1, left = 0, top = 0, right = 0, bottom = 0;
    changes >> opening >> inside >> outside >> left >> top >> right >> bottom;
    ASSERT_TRUE(changes) << gimp.result(name + "-changes");
    EXPECT_GT(inside, 0) << "the spot was not edited";
    EXPECT_EQ(outside, 0) << "pixels outside " << edit.left << ", " << edit.top << " - " << edit.right << ", "
                          << edit.bottom << " changed; the changed pixels span " << left << ", " << top << " - "
                          << right << ", " << bottom;
  }
}

}  // namespace
}  // namespace gimp_sendalix_layers_test
