// The plug-in inside GIMP as a person uses it on the object photo: the window over the image, the object brushed away, Done, the layer written back with the edit's record, which an XCF keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/PlatformImage.h"
#include "platform/PropertyListXml.h"
#include "tests/extension/Gimp/GimpSendalixConsole.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/TemporaryFolder.h"

namespace gimp_sendalix_removal_test {
namespace {

using gimp_sendalix_test::GimpSendalixConsole;
using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

// The removal tool's Go.
const std::string KGimpRemovalGo = "click-tag 13";
// Passed to each click that opens the tool, runs the removal or presses Done, in place of the
// driver's own wait for a command.
constexpr std::chrono::seconds KGimpRemovalClickWait{60};
// How far from the object the brush and the removal's blending may change the photo: the strokes'
// margin, the brush's radius in photo pixels and the feather.
constexpr int KGimpRemovalChangedBand = 500;

// Builds the Script-Fu run inside GIMP: the photo path is spliced between two raw strings, a PNG
// of the layer is exported before and after the edit, the image is saved as XCF, deleted and
// loaded again, and each value the test checks is noted under the name that gimp.result later
// reads.
std::string gimpRemovalScript(const std::string& photo) {
  // If the reloaded image has no sendalix-adjustment-data parasite, catch yields ("none" 0 ""), so
  // the script still ends and the test sees flags "0" and an empty record rather than a script
  // error.
  return R"SCHEME(
(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE ")SCHEME" + photo + R"SCHEME(" "photo.jpg")))
       (layer (car (gimp-image-get-active-drawable image)))
       (xcf (string-append sendalix-results "/edited.xcf")))
  ; Clean, as GIMP shows a photo it has just opened: the photo's own file is handed over.
  (gimp-image-clean-all image)
  (sendalix-export-png image layer (string-append sendalix-results "/reference.png"))
  (sendalix-note "edit" (sendalix-edit image layer))
  (sendalix-note "dirty" (car (gimp-image-is-dirty image)))
  (sendalix-export-png image layer (string-append sendalix-results "/edited.png"))
  (gimp-xcf-save 0 image layer xcf xcf)
  (gimp-image-delete image)
  (let* ((reloaded (car (gimp-xcf-load 0 xcf xcf)))
         (parasite (catch '("none" 0 "") (car (gimp-image-get-parasite reloaded "sendalix-adjustment-data")))))
    (sendalix-note "reloaded-flags" (cadr parasite))
    (sendalix-note "reloaded-record" (caddr parasite))))
)SCHEME";
}

TEST(GimpSendalixRemoval, TheObjectBrushedAwayAndDoneWritesTheLayerAndARecordThatAnXcfKeeps) {
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  GimpSendalixConsole gimp(folder.path(), gimpRemovalScript(photo));
  DrivenProcess& child = gimp.process();
  // The window must have loaded, gone idle and stopped changing before the screenshot, or the
  // golden comparison could see a half-drawn frame.
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle") && child.perform("wait-still"))
      << child.transcript();
  const auto window = testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), "gimp_sendalix_opened.png"));
  ASSERT_TRUE(window) << child.transcript();
  EXPECT_TRUE(uitest::matchesGoldenImage(*window, "gimp_sendalix_opened", 12));

  ASSERT_TRUE(child.perform("click-text Object Removal", KGimpRemovalClickWait) && child.perform("wait-idle"))
      << child.transcript();
  // The brush goes over the object only once the tool's view has stopped changing, so the strokes
  // land where the object is drawn.
  ASSERT_TRUE(child.perform("wait-still") && gimp_sendalix_test::brushOverTheObject(child)) << child.transcript();
  ASSERT_TRUE(child.perform(KGimpRemovalGo, KGimpRemovalClickWait)) << child.transcript();
  ASSERT_TRUE(child.waitForMarker("removal done")) << child.transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(child, testsupport::AtObjectCentre::Removal,
                                                 testsupport::screenshotPath(folder.path(), "gimp_sendalix_removed.png")));
  ASSERT_TRUE(child.perform("click-text Done", KGimpRemovalClickWait)) << child.transcript();
  ASSERT_TRUE(gimp.answeredAfter("edit finished"));
  ASSERT_EQ(child.waitForExit(), 0) << child.transcript();
  EXPECT_EQ(gimp.result("edit"), "returned");
  // The script cleaned the image right after loading it, so "1" here can only come from the edit
  // writing the layer back.
  EXPECT_EQ(gimp.result("dirty"), "1");

  // Both PNGs were exported by GIMP from the same layer, before and after the edit, so no JPEG
  // re-encoding stands between them; that is why the check below needs a worst difference of 0
  // rather than a tolerance.
  const auto before = platform::PlatformImage::fromFile(gimp.resultPath("reference.png"));
  const auto after = platform::PlatformImage::fromFile(gimp.resultPath("edited.png"));
  ASSERT_TRUE(before && after);
  ASSERT_EQ(after->pixelWidth(), ObjectPhoto::KWidth);
  ASSERT_EQ(after->pixelHeight(), ObjectPhoto::KHeight);
  const auto centre = after->pixel(ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  EXPECT_TRUE(testsupport::showsSurroundings({centre[0], centre[1], centre[2]}))
      << "the object is gone: " << int(centre[0]) << ", " << int(centre[1]) << ", " << int(centre[2]);
  int worst = 0, worstX = 0, worstY = 0;
  // Every seventh pixel on each axis is compared, skipping the object's square grown by the band
  // on every side; the bounds are strict, so a pixel at exactly KObjectLeft - 500 is still
  // checked.
  for (int y = 0; y < ObjectPhoto::KHeight; y += 7) {
    for (int x = 0; x < ObjectPhoto::KWidth; x += 7) {
      const bool nearObject = x > ObjectPhoto::KObjectLeft - KGimpRemovalChangedBand &&
                              x < ObjectPhoto::KObjectLeft + ObjectPhoto::KObjectSide + KGimpRemovalChangedBand &&
                              y > ObjectPhoto::KObjectTop - KGimpRemovalChangedBand &&
                              y < ObjectPhoto::KObjectTop + ObjectPhoto::KObjectSide + KGimpRemovalChangedBand;
      if (nearObject) continue;
      const auto a = before->pixel(x, y), b = after->pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        const int difference = std::abs(int(a[c]) - int(b[c]));
        // Only a strictly larger difference replaces the worst, so the reported position is the
        // first place, in scan order, where that worst value was seen.
        if (difference > worst) std::tie(worst, worstX, worstY) = std::tuple(difference, x, y);
      }
    }
  }
  // Handed over and back losslessly: every pixel the edit left alone is as it was.
  EXPECT_EQ(worst, 0) << "at " << worstX << ", " << worstY;

  // Persistent (1) and undoable (2), read back from the XCF.
  EXPECT_EQ(gimp.result("reloaded-flags"), "3");
  // The reloaded parasite's text is parsed as property-list XML and then turned into adjustment
  // data; either step failing stops the test there.
  const auto record = platform::readPropertyListXml(gimp.result("reloaded-record"));
  ASSERT_TRUE(record) << gimp.result("reloaded-record");
  const auto adjustment = platform::adjustmentDataFromRecord(*record);
  ASSERT_TRUE(adjustment);
  EXPECT_EQ(adjustment->formatIdentifier, platform::AdjustmentData::KFormatIdentifier);
  EXPECT_EQ(adjustment->formatVersion, "4");
  EXPECT_EQ(adjustment->data, std::vector<uint8_t>(8, 0));
}

}  // namespace
}  // namespace gimp_sendalix_removal_test
