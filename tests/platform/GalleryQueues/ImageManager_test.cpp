// The file image manager: the camera's thumbnail first, then the photo decoded reduced and fitted,
// upright, never enlarged; cancelled requests deliver nothing.
#include "platform/ImageManagerFiles.h"
#include "platform/ImageManagerPictures.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using platform::ImageContentMode;
using platform::ImageRequestDeliveryMode;
using platform::ImageRequestResult;
using platform::ImageTargetSize;

// The camera's thumbnail in the fixtures: plain blue, unlike the photo's red and green gradient.
constexpr int kImageManagerThumbWidth = 160, kImageManagerThumbHeight = 120;

std::vector<uint8_t> imageManagerBlueThumbnail() {
  std::vector<uint8_t> rgba(kImageManagerThumbWidth * kImageManagerThumbHeight * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 0, rgba[i + 1] = 0, rgba[i + 2] = 255, rgba[i + 3] = 255;
  return platform::PlatformImage::fromRGBA(rgba.data(), kImageManagerThumbWidth, kImageManagerThumbHeight, 0,
                                           platform::ImageOrientation::Up)
      ->encodeJPEG(90);
}

// An APP1 payload with the orientation and, when given, a thumbnail.
std::vector<uint8_t> imageManagerExifPayload(int orientation, const std::vector<uint8_t>& thumbnail) {
  ExifData* exif = exif_data_new();
  exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
  ExifEntry* entry = exif_entry_new();
  exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
  exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
  exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
  exif_entry_unref(entry);
  if (!thumbnail.empty()) {
    exif->data = static_cast<unsigned char*>(std::malloc(thumbnail.size()));
    std::memcpy(exif->data, thumbnail.data(), thumbnail.size());
    exif->size = static_cast<unsigned int>(thumbnail.size());
  }
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  exif_data_save_data(exif, &bytes, &size);
  std::vector<uint8_t> payload(bytes, bytes + size);
  std::free(bytes);
  exif_data_unref(exif);
  return payload;
}

// A photo of width x height stored pixels: red grows to the right, green downwards.
void writeImageManagerPhoto(const std::string& path, int width, int height, int orientation, bool withThumbnail) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file);
  jpeg_compress_struct compressor;
  jpeg_error_mgr errors;
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  jpeg_stdio_dest(&compressor, file);
  compressor.image_width = width;
  compressor.image_height = height;
  compressor.input_components = 3;
  compressor.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, 80, TRUE);
  jpeg_start_compress(&compressor, TRUE);
  const std::vector<uint8_t> exif = imageManagerExifPayload(orientation, withThumbnail ? imageManagerBlueThumbnail() : std::vector<uint8_t>{});
  jpeg_write_marker(&compressor, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
  std::vector<uint8_t> row(3 * width);
  for (int x = 0; x < width; ++x) row[3 * x] = static_cast<uint8_t>(255 * x / width), row[3 * x + 2] = 0;
  while (compressor.next_scanline < compressor.image_height) {
    const auto green = static_cast<uint8_t>(255 * compressor.next_scanline / height);
    for (int x = 0; x < width; ++x) row[3 * x + 1] = green;
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&compressor, rows, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  std::fclose(file);
}

TEST(ImageManagerTest, APictureFitsItsTargetAndIsNeverEnlarged) {
  struct Case {
    const char* name;
    int width, height;
    ImageTargetSize target;
    ImageContentMode mode;
    platform::FittedPictureSize fitted;
  };
  for (const Case& c : std::vector<Case>{
           {"fit: the longer side meets the target", 4000, 3000, {300, 300}, ImageContentMode::AspectFit, {300, 225}},
           {"fill: the shorter side meets the target", 4000, 3000, {300, 300}, ImageContentMode::AspectFill, {400, 300}},
           {"a small photo keeps its size", 100, 50, {300, 300}, ImageContentMode::AspectFit, {100, 50}},
           {"the largest size keeps the photo's", 4000, 3000, platform::kImageManagerMaximumSize, ImageContentMode::AspectFit, {4000, 3000}},
           {"a sliver keeps one pixel", 10000, 10, {100, 100}, ImageContentMode::AspectFit, {100, 1}},
       }) {
    EXPECT_EQ(platform::fittedPictureSize(c.width, c.height, c.target, c.mode), c.fitted) << c.name;
  }

  // A sideways photo is fitted as it is shown, and decoded in stored pixels.
  const platform::DecodeBounds upright = platform::fittedDecodeBounds({4032, 3024, 1}, {210, 210}, ImageContentMode::AspectFit);
  EXPECT_EQ(upright.minWidth, 210);
  EXPECT_EQ(upright.minHeight, 158);
  const platform::DecodeBounds sideways = platform::fittedDecodeBounds({4032, 3024, 6}, {210, 400}, ImageContentMode::AspectFit);
  EXPECT_EQ(sideways.minWidth, 280) << "shown 210 x 280";
  EXPECT_EQ(sideways.minHeight, 210);
}

// Requests against one manager on a queue of its own, with the test thread as the main thread.
class ImageManagerFileTest : public ::testing::Test {
 protected:
  std::vector<ImageRequestResult> requestAndWait(const std::string& path, ImageTargetSize target,
                                                 ImageRequestDeliveryMode delivery = ImageRequestDeliveryMode::Opportunistic) {
    std::vector<ImageRequestResult> results;
    bool finished = false;
    platform::ImageRequestOptions options;
    options.deliveryMode = delivery;
    const platform::ImageRequestID id = manager.requestImageForAsset(
        {path, {}}, target, ImageContentMode::AspectFit, options, [&](const ImageRequestResult& result) {
          EXPECT_TRUE(platform::RunLoop::isMainThread());
          results.push_back(result);
          finished = !result.degraded;
        });
    EXPECT_NE(id, platform::kInvalidImageRequestID);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!finished && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      mainLoop.loop.runPending();
    }
    EXPECT_TRUE(finished) << path << ": no final result";
    return results;
  }
  std::string photo(const char* name, int width, int height, int orientation, bool withThumbnail) {
    const std::string path = (folder.path() / name).string();
    writeImageManagerPhoto(path, width, height, orientation, withThumbnail);
    return path;
  }

  testsupport::VirtualMainRunLoop mainLoop;
  testsupport::TemporaryFolder folder;
  platform::ConcurrentQueue queue{2};
  platform::FileImageManager manager{queue};
};

TEST_F(ImageManagerFileTest, ALargePhotoGivesItsExifThumbnailFirstThenItselfReducedAndUpright) {
  // 12 megapixels stored on their side (EXIF 6: turned right to be shown), 3024 x 4032 as shown.
  const std::string path = photo("large.jpg", 4032, 3024, 6, true);
  const std::vector<ImageRequestResult> results = requestAndWait(path, {210, 210});
  ASSERT_EQ(results.size(), 2u);

  const ImageRequestResult& quick = results[0];
  ASSERT_TRUE(quick.image);
  EXPECT_TRUE(quick.degraded);
  EXPECT_EQ(quick.image->orientation(), platform::ImageOrientation::Right) << "turned like the photo";
  EXPECT_EQ(quick.image->width(), kImageManagerThumbHeight);
  EXPECT_EQ(quick.image->height(), kImageManagerThumbWidth);
  const auto blue = quick.image->pixel(80, 60);
  EXPECT_LT(blue[0], 20);
  EXPECT_GT(blue[2], 235) << "the camera's blue thumbnail";

  const ImageRequestResult& final = results[1];
  ASSERT_TRUE(final.image);
  EXPECT_FALSE(final.degraded);
  EXPECT_FALSE(final.inCloud);
  EXPECT_EQ(final.image->width(), 158);
  EXPECT_EQ(final.image->height(), 210);
  EXPECT_EQ(final.image->orientation(), platform::ImageOrientation::Right);
  // The stored gradient: no red at the left, much at the right; the photo, not the thumbnail.
  const auto left = final.image->pixel(2, 79), right = final.image->pixel(207, 79);
  EXPECT_LT(left[0], 20);
  EXPECT_GT(right[0], 230);
  EXPECT_LT(right[2], 30);
}

TEST_F(ImageManagerFileTest, DeliveryModesAndFilesWithoutThumbnailOrPicture) {
  const std::string withThumbnail = photo("thumb.jpg", 640, 480, 1, true);
  const std::string without = photo("plain.jpg", 64, 48, 1, false);

  auto results = requestAndWait(withThumbnail, {100, 100}, ImageRequestDeliveryMode::HighQualityFormat);
  ASSERT_EQ(results.size(), 1u) << "high quality: only the fitted photo";
  EXPECT_EQ(results[0].image->width(), 100);
  EXPECT_EQ(results[0].image->height(), 75);

  results = requestAndWait(withThumbnail, {100, 100}, ImageRequestDeliveryMode::FastFormat);
  ASSERT_EQ(results.size(), 1u) << "fast: the thumbnail alone";
  EXPECT_EQ(results[0].image->width(), kImageManagerThumbWidth);
  EXPECT_FALSE(results[0].degraded);

  results = requestAndWait(without, {300, 300});
  ASSERT_EQ(results.size(), 1u) << "no thumbnail: the photo alone";
  EXPECT_EQ(results[0].image->width(), 64) << "never enlarged";
  EXPECT_EQ(results[0].image->height(), 48);

  results = requestAndWait((folder.path() / "missing.jpg").string(), {100, 100});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].image);
  EXPECT_FALSE(results[0].error.empty());
  EXPECT_FALSE(results[0].inCloud);
}

TEST_F(ImageManagerFileTest, ACancelledRequestDeliversNothingEvenWhenItsResultIsOnItsWay) {
  const std::string path = photo("cancelled.jpg", 640, 480, 1, true);
  int delivered = 0;
  const platform::ImageRequestID first =
      manager.requestImageForAsset({path, {}}, {100, 100}, ImageContentMode::AspectFit, {}, [&](const ImageRequestResult&) { ++delivered; });
  const platform::ImageRequestID second =
      manager.requestImageForAsset({path, {}}, {100, 100}, ImageContentMode::AspectFit, {}, [&](const ImageRequestResult&) { ++delivered; });
  EXPECT_NE(first, second);
  manager.cancelImageRequest(first);
  // The second's results may already be queued for the main thread when it is cancelled.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  manager.cancelImageRequest(second);
  manager.cancelImageRequest(platform::kInvalidImageRequestID);
  mainLoop.loop.runPending();
  EXPECT_EQ(delivered, 0);
  // A request after that is answered as usual.
  EXPECT_EQ(requestAndWait(path, {100, 100}).size(), 2u);
}

}  // namespace
