// The file image manager: the camera's thumbnail first, then the photo decoded reduced and fitted,
// upright, never enlarged, kept in the cache; cancelled requests deliver nothing.
#include "platform/ImageManagerFiles.h"
#include "platform/ImageManagerPictures.h"

#include "tests/support/CountedWakes.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// A photo of width x height stored pixels: red grows to the right, green downwards, with the
// orientation and, when asked, the blue thumbnail in its EXIF block.
void writeImageManagerPhoto(const std::string& path, int width, int height, int orientation, bool withThumbnail) {
  ASSERT_TRUE(testsupport::writeSmoothJpegWithApp1(
      path, width, height, 0, 80,
      testsupport::exifPayload(orientation, withThumbnail ? imageManagerBlueThumbnail() : std::vector<uint8_t>{})));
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
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(20));
    while (!finished && !deadline.passed()) {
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

  // Counts the results the workers queue on the main loop.
  testsupport::CountedWakes* queued = nullptr;
  testsupport::VirtualMainRunLoop mainLoop{0, [this] {
                                             auto wakes = std::make_unique<testsupport::CountedWakes>();
                                             queued = wakes.get();
                                             return wakes;
                                           }()};
  testsupport::TemporaryFolder folder;
  platform::PictureCache cache{(folder.path() / "cache").string(), size_t{16} << 20, uint64_t{16} << 20};
  platform::DecodeBudget budget{uint64_t{64} << 20};
  platform::ConcurrentQueue queue{2};
  platform::FileImageManager manager{queue, cache, budget};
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

  // Another target: the fitted photo of the first is in the cache, and quicker still.
  results = requestAndWait(withThumbnail, {120, 120}, ImageRequestDeliveryMode::FastFormat);
  ASSERT_EQ(results.size(), 1u) << "fast: the thumbnail alone";
  EXPECT_EQ(results[0].image->width(), kImageManagerThumbWidth);
  EXPECT_FALSE(results[0].degraded);

  results = requestAndWait(without, {300, 300});
  ASSERT_EQ(results.size(), 1u) << "no thumbnail: the photo alone";
  EXPECT_EQ(results[0].image->width(), 64) << "never enlarged";
  EXPECT_EQ(results[0].image->height(), 48);

  // Another format: decoded a row at a time, shrunk to fit.
  const std::string png = (folder.path() / "wide.png").string();
  std::vector<uint8_t> rgba(400 * 200 * 4, 255);
  ASSERT_TRUE(platform::PlatformImage::fromRGBA(rgba.data(), 400, 200, 0, platform::ImageOrientation::Up)->writePNG(png));
  results = requestAndWait(png, {100, 100});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].image->width(), 100);
  EXPECT_EQ(results[0].image->height(), 50);

  results = requestAndWait((folder.path() / "missing.jpg").string(), {100, 100});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].image);
  EXPECT_FALSE(results[0].error.empty());
  EXPECT_FALSE(results[0].inCloud);
}

TEST_F(ImageManagerFileTest, APictureAskedForAgainComesFromTheCacheUntilItsFileChanges) {
  const std::string path = photo("again.jpg", 640, 480, 1, true);
  auto results = requestAndWait(path, {100, 100});
  ASSERT_EQ(results.size(), 2u) << "the camera's thumbnail, then the fitted photo";
  const auto fitted = results[1].image;
  EXPECT_GT(cache.memoryBytes(), 0u);

  results = requestAndWait(path, {100, 100});
  ASSERT_EQ(results.size(), 1u) << "from the cache: the fitted photo alone";
  EXPECT_EQ(results[0].image, fitted);
  EXPECT_FALSE(results[0].degraded);

  // The same name, another photo: decoded again, never the cached one.
  writeImageManagerPhoto(path, 320, 320, 1, false);
  results = requestAndWait(path, {100, 100});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].image->width(), 100);
  EXPECT_EQ(results[0].image->height(), 100);

  // The whole picture is not the cache's.
  const size_t cached = cache.memoryBytes();
  requestAndWait(path, platform::kImageManagerMaximumSize, ImageRequestDeliveryMode::HighQualityFormat);
  EXPECT_EQ(cache.memoryBytes(), cached);
}

TEST_F(ImageManagerFileTest, ACancelledRequestDeliversNothingEvenWhenItsResultIsOnItsWay) {
  const std::string path = photo("cancelled.jpg", 640, 480, 1, true);
  const int queuedBefore = queued->count();
  int delivered = 0;
  const platform::ImageRequestID first =
      manager.requestImageForAsset({path, {}}, {100, 100}, ImageContentMode::AspectFit, {}, [&](const ImageRequestResult&) { ++delivered; });
  const platform::ImageRequestID second =
      manager.requestImageForAsset({path, {}}, {100, 100}, ImageContentMode::AspectFit, {}, [&](const ImageRequestResult&) { ++delivered; });
  EXPECT_NE(first, second);
  manager.cancelImageRequest(first);
  // The second's results (its thumbnail and its picture, whatever the first left) are queued for
  // the main thread when it is cancelled.
  ASSERT_TRUE(queued->waitForCount(queuedBefore + 2)) << "the second request's results were not queued";
  manager.cancelImageRequest(second);
  manager.cancelImageRequest(platform::kInvalidImageRequestID);
  mainLoop.loop.runPending();
  EXPECT_EQ(delivered, 0);
  // A request after that is answered as usual (at another target: the cancelled requests' picture
  // may be in the cache by now).
  EXPECT_EQ(requestAndWait(path, {90, 90}).size(), 2u);
}

}  // namespace
