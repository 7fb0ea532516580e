// The plug-in's finish: the rendered JPEG with the photo's properties, camera block, profile (of any format), XMP and IPTC, a host's lossless PNG, the adjustment data, cancel, a removal still running, a write that fails.
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <libexif/exif-data.h>

#include "SendalixViewControllerEditFixture.h"
#include "iOSUtils/ImageProvider/EmbeddedProfile.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/JpegSegments.h"
#include "platform/PlatformImage.h"
#include "tests/support/DescribedPhoto.h"
#include "tests/support/ExifReadBack.h"

namespace sendalix_view_controller_test {
namespace {

namespace fs = std::filesystem;

class SendalixViewControllerFinishing : public SendalixViewControllerEditTest {
 protected:
  // Asks for the edit and pumps the main loop until the completion handler has run. If the wait
  // times out, the failure is recorded but the record is still returned, possibly without output,
  // so callers check the output themselves.
  std::shared_ptr<SendalixHandedBack> finishAndWait() {
    std::shared_ptr<SendalixHandedBack> handedBack = finish();
    EXPECT_TRUE(pumpUntil([&] { return handedBack->received.load(); }));
    return handedBack;
  }
};

TEST_F(SendalixViewControllerFinishing, DoneHandsBackTheJpegWithThePhotosDescriptionAndTheAdjustmentData) {
  // The described photo is built from a sample file on the machine; without that file the test is
  // skipped rather than failed.
  if (!fs::exists(testsupport::KDescribedPhotoSample))
    GTEST_SKIP() << "install the Debian package golang-github-rwcarlsen-goexif-dev for " << testsupport::KDescribedPhotoSample;
  const std::string photo = folder.file("described.jpg");
  ASSERT_TRUE(testsupport::writeDescribedPhoto(photo));
  ASSERT_TRUE(start(photo));
  ASSERT_TRUE(opened());
  const std::shared_ptr<SendalixHandedBack> handedBack = finishAndWait();
  ASSERT_TRUE(handedBack->output);
  // The completion handler records whether it ran on the main thread, and here it must not have.
  EXPECT_FALSE(handedBack->onMainThread) << "the finish runs on a job and hands back there";

  const platform::ContentEditingOutput& output = *handedBack->output;
  ASSERT_TRUE(output.adjustmentData());
  EXPECT_EQ(output.adjustmentData()->formatIdentifier, platform::AdjustmentData::KFormatIdentifier);
  EXPECT_EQ(output.adjustmentData()->formatVersion, "4");
  // The adjustment data is a fixed eight zero bytes in format version 4.
  EXPECT_EQ(output.adjustmentData()->data, std::vector<uint8_t>(8, 0));
  ASSERT_TRUE(output.hasRenderedContent());
  EXPECT_EQ(output.renderedContentPath(), rendered);

  const std::vector<unsigned char> jpeg = testsupport::readFileBytes(rendered);
  const auto header = platform::PlatformImage::readHeader(jpeg.data(), jpeg.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 500);
  EXPECT_EQ(header->pixelHeight, 375);
  testsupport::ExifReadBack exif(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
  ASSERT_TRUE(exif.read());
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MAKE), "NIKON CORPORATION");
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MODEL), "NIKON D2H");
  EXPECT_NE(exif.entry(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME), nullptr);
  EXPECT_EQ(exif.text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF)), "E");
  EXPECT_NE(exif.entry(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE)), nullptr);
  // Orientation becomes 1 and Software is replaced, while make, model, exposure and GPS entries
  // come through from the photo.
  EXPECT_EQ(exif.number(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_SOFTWARE), "Mendora");
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 500);
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 375);
  // The rendered JPEG carries no Exif thumbnail.
  EXPECT_FALSE(exif.hasThumbnail()) << "the camera's thumbnail shows the photo before the edit";
  // The colour profile, XMP and IPTC as the photo carried them.
  const std::vector<uint8_t> bytes(jpeg.begin(), jpeg.end());
  const auto properties = ImageMetaData::loadImageMetaData(bytes.data(), bytes.size());
  ASSERT_TRUE(properties);
  EXPECT_EQ((*properties)[ImageMetaDataKeys::KProfileName].stringValue(), testsupport::KDescribedPhotoProfileDescription);
  const std::vector<unsigned char> described = testsupport::readFileBytes(photo);
  // The describing segments are compared whole, so every one of them in the output must match the
  // photo's byte for byte and in the same order.
  EXPECT_EQ(jpeg_segments::describingSegments(bytes),
            jpeg_segments::describingSegments(std::vector<uint8_t>(described.begin(), described.end())));
}

// A PNG or a TIFF carries its colour profile in its own way; the JPEG handed back carries it as a
// JPEG does.
TEST_F(SendalixViewControllerFinishing, APngsOrATiffsColourProfileReachesTheJpeg) {
  const std::vector<uint8_t> profile = testsupport::describedPhotoIccProfile();
  const std::string png = folder.file("profiled.png"), tiff = folder.file("profiled.tif");
  ASSERT_TRUE(testsupport::writeProfiledPng(png, 64, 48, profile));
  ASSERT_TRUE(testsupport::writeProfiledTiff(tiff, 64, 48, profile));
  for (const std::string& photo : {png, tiff}) {
    SCOPED_TRACE(photo);
    ASSERT_TRUE(start(photo));
    ASSERT_TRUE(opened());
    const std::shared_ptr<SendalixHandedBack> handedBack = finishAndWait();
    ASSERT_TRUE(handedBack->output && handedBack->output->hasRenderedContent());
    const std::vector<unsigned char> jpeg = testsupport::readFileBytes(rendered);
    // The embedded ICC bytes must equal the source profile exactly, whether the source was a PNG
    // or a TIFF.
    EXPECT_EQ(embedded_profile::iccProfile(jpeg.data(), jpeg.size()), profile);
    const auto properties = ImageMetaData::loadImageMetaData(jpeg.data(), jpeg.size());
    ASSERT_TRUE(properties);
    EXPECT_EQ((*properties)[ImageMetaDataKeys::KProfileName].stringValue(), testsupport::KDescribedPhotoProfileDescription);
  }
}

// A host that takes pixels: above the megapixel limit the photo is still edited at its own size,
// and handed back as a PNG whose every pixel is the photo's.
TEST_F(SendalixViewControllerFinishing, AHostThatTakesPixelsGetsTheFullSizePhotoLosslessly) {
  // The memory reader answers one byte below 2,000,000,000, and megapixelLimit is then 12. The
  // photo's 4032 × 3024 = 12,192,768 pixels is above that limit.
  SendalixViewController::setPhysicalMemoryReader([] { return uint64_t{1'999'999'999}; });
  constexpr int KWidth = 4032, KHeight = 3024;
  std::vector<uint8_t> pixels(size_t{KWidth} * KHeight * 3);
  // Each byte gets a different value and each channel a different shift (0, 3 or 6 bits), so a
  // swapped channel or a shifted row cannot match by chance.
  for (size_t at = 0; at < pixels.size(); ++at) pixels[at] = static_cast<uint8_t>((at * 7919) >> (at % 3 * 3));
  const std::string photo = folder.file("large.png");
  ASSERT_TRUE(platform::PlatformImage::fromPixels(pixels.data(), KWidth, KHeight, 3)->writePNG(photo));
  // With Pixels requested, the photo is edited at its full size and handed back as a PNG instead
  // of a JPEG.
  controller->setRenderedContent(sendalix::RenderedContent::Pixels);
  ASSERT_TRUE(start(photo));
  ASSERT_TRUE(opened());
  EXPECT_EQ(SendalixViewController::megapixelLimit(), 12.0f);
  EXPECT_EQ(editorSize(), std::make_pair(KWidth, KHeight));

  const std::shared_ptr<SendalixHandedBack> handedBack = finishAndWait();
  ASSERT_TRUE(handedBack->output && handedBack->output->hasRenderedContent());
  const auto picture = platform::PlatformImage::fromFile(rendered);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->pixelWidth(), KWidth);
  ASSERT_EQ(picture->pixelHeight(), KHeight);
  std::vector<uint8_t> back(size_t{KWidth} * KHeight * 4);
  // The rendition is read back as RGBA with a stride of four bytes per pixel. Only the three
  // colour bytes of each pixel are compared with the source's three.
  picture->copyRGBA(back.data(), KWidth * 4);
  for (size_t pixel = 0; pixel < size_t{KWidth} * KHeight; ++pixel) {
    // The first pixel that differs stops the test and reports its column and row.
    ASSERT_TRUE(std::equal(pixels.begin() + pixel * 3, pixels.begin() + pixel * 3 + 3, back.begin() + pixel * 4))
        << pixel % KWidth << ", " << pixel / KWidth;
  }
}

// Over the megapixel limit of a device below 2,000,000,000 bytes the display-size rendition is
// edited, and handed back at its size.
TEST_F(SendalixViewControllerFinishing, APhotoEditedAtDisplaySizeComesBackAtThatSizeAndSaysSo) {
  // The same memory answer as above. For a JPEG, though, the 4032 × 3024 photo is edited at 2048 ×
  // 1536, which keeps its 4:3 shape.
  SendalixViewController::setPhysicalMemoryReader([] { return uint64_t{1'999'999'999}; });
  const std::string photo = folder.file("large.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 4032, 3024));
  ASSERT_TRUE(start(photo));
  ASSERT_TRUE(opened());
  EXPECT_EQ(SendalixViewController::megapixelLimit(), 12.0f);
  EXPECT_EQ(editorSize(), std::make_pair(2048, 1536));

  const std::shared_ptr<SendalixHandedBack> handedBack = finishAndWait();
  ASSERT_TRUE(handedBack->output && handedBack->output->hasRenderedContent());
  const std::vector<unsigned char> jpeg = testsupport::readFileBytes(rendered);
  const auto header = platform::PlatformImage::readHeader(jpeg.data(), jpeg.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 2048);
  EXPECT_EQ(header->pixelHeight, 1536);
  testsupport::ExifReadBack exif(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
  ASSERT_TRUE(exif.read());
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 2048);
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 1536);
  // The controller's output properties agree with the written file's size.
  EXPECT_EQ(controller->outputMetaData()["PixelWidth"].intValue(), 2048);
}

TEST_F(SendalixViewControllerFinishing, CancelThenDoneHandsBackTheBareOutput) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 64, 48));
  ASSERT_TRUE(start(photo));
  ASSERT_TRUE(opened());
  // After a cancel, the finish still calls back, but with no adjustment data and no rendered
  // content, and no file is written.
  controller->cancelContentEditing();
  const std::shared_ptr<SendalixHandedBack> handedBack = finishAndWait();
  ASSERT_TRUE(handedBack->output);
  EXPECT_FALSE(handedBack->output->adjustmentData());
  EXPECT_FALSE(handedBack->output->hasRenderedContent());
  EXPECT_FALSE(fs::exists(rendered));
}

TEST_F(SendalixViewControllerFinishing, ARenderedPhotoThatCannotBeWrittenComesBackWithoutRenderedContent) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 64, 48));
  controller->startContentEditingWithInput(
      std::make_shared<platform::ContentEditingInput>(photo, std::nullopt, folder.file("missing folder/rendered.jpg")));
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_TRUE(opened());
  const std::shared_ptr<SendalixHandedBack> handedBack = finishAndWait();
  ASSERT_TRUE(handedBack->output);
  EXPECT_TRUE(handedBack->output->adjustmentData()) << "the edit was made";
  EXPECT_FALSE(handedBack->output->hasRenderedContent());
}

// Done while a removal runs: the output comes only once the removal's result is in the picture
// (the tool's action 41 on the main thread).
TEST_F(SendalixViewControllerFinishing, DoneDuringARemovalWaitsForItsResult) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 64, 48));
  ASSERT_TRUE(start(photo));
  ASSERT_TRUE(opened());
  ASSERT_TRUE(switchEngineTo(KMenuRemoval));

  std::mutex mutex;
  std::condition_variable changed;
  bool removalEntered = false, removalReleased = false;
  std::vector<std::string> order;
  std::atomic<bool> received{false};
  bool rendered = false;
  // Records when the result is taken in (action 41). On action 37, the worker marks that the
  // removal has started, then blocks until it is released.
  toolCallHook = [&](const std::string& call) {
    std::unique_lock<std::mutex> lock(mutex);
    if (call.rfind("doAction 41", 0) == 0) order.push_back("removal taken in");
    if (call.rfind("doAction 37", 0) != 0) return;
    removalEntered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return removalReleased; });
  };
  // However the test ends, the removal is let go and the hook goes before this test's locals.
  const std::shared_ptr<void> letGo(nullptr, [&](void*) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      removalReleased = true;
      changed.notify_all();
    }
    // Pumps until idle, so the released removal finishes and hands back before the hook is cleared
    // and the captured locals go.
    pumpUntilIdle();
    toolCallHook = nullptr;
  });
  controller->startRetouching();
  ASSERT_TRUE(pumpUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return removalEntered;
  }));
  // The handler records its place in the order under the same mutex the hook uses. The handler and
  // the hook both capture this test's locals by reference.
  controller->finishContentEditingWithCompletionHandler([&](std::unique_ptr<platform::ContentEditingOutput> output) {
    std::lock_guard<std::mutex> lock(mutex);
    order.push_back("handed back");
    rendered = output->hasRenderedContent();
    received = true;
  });
  int frames = 0;
  // Three hundred pumped frames give the finish a window in which it could hand back early;
  // nothing must arrive during it.
  pumpUntil([&] { return ++frames >= 300; });
  EXPECT_FALSE(received) << "no output while the removal runs";
  {
    std::lock_guard<std::mutex> lock(mutex);
    removalReleased = true;
    changed.notify_all();
  }
  ASSERT_TRUE(pumpUntil([&] { return received.load(); }));
  std::lock_guard<std::mutex> lock(mutex);
  // The result must be taken in before the output is handed back, and that output must carry
  // rendered content.
  EXPECT_EQ(order, (std::vector<std::string>{"removal taken in", "handed back"}));
  EXPECT_TRUE(rendered);
}

}  // namespace
}  // namespace sendalix_view_controller_test
