// The library photo's thumbnail loader: pictures as they arrive, the cloud copy with its spinner,
// and stopping.
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnPHAsset.h"

#include "RecordingImageManager.h"

#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gallerytest::RecordingImageManager;

// What the loader did to its view, as a view of 105 x 80 points would see it.
class PHAssetLoaderRecordingDelegate : public ThumbnailLoaderDelegate {
 public:
  // The frame is a fixed 105 × 80 points. The first request asks for it times the main screen's
  // scale, which is 210 × 160 pixels at a scale of 2.
  ui::Rect getViewFrame() const override { return {0, 0, 105, 80}; }
  // Every call is kept, including a null one from stopping, while shown holds only the latest.
  void setThumbnail(ui::ImagePtr thumbnail) override {
    thumbnails.push_back(thumbnail);
    shown = std::move(thumbnail);
  }
  void startActivityIndicator() override { spinning = true; }
  void stopActivityIndicator() override { spinning = false; }

  // The red of the picture shown, -1 when none.
  int shownRed() const { return shown ? shown->picture()->pixel(0, 0)[0] : -1; }

  std::vector<ui::ImagePtr> thumbnails;
  ui::ImagePtr shown;
  bool spinning = false;
};

// Each test starts with a loader that has its delegate and an asset but has not asked for anything
// yet.
class ThumbnailLoaderBasedOnPHAssetTest : public ::testing::Test {
 protected:
  ThumbnailLoaderBasedOnPHAssetTest() {
    loader.setDelegate(&delegate);
    loader.setAsset(platform::PhotoAsset{"/photos/IMG_0001.jpg", {}});
  }
  RecordingImageManager manager;
  PHAssetLoaderRecordingDelegate delegate;
  // The loader is declared after the manager and the delegate it uses, so it is built after them
  // and destroyed before them.
  ThumbnailLoaderBasedOnPHAsset loader{manager};
};

TEST_F(ThumbnailLoaderBasedOnPHAssetTest, AsksForTheViewsPixelsAndShowsEachPictureAsItArrives) {
  EXPECT_EQ(loader.thumbnailRequestID(), platform::kInvalidImageRequestID);
  loader.loadThumbnail();
  ASSERT_EQ(manager.requests.size(), 1u);
  const RecordingImageManager::Request& request = manager.requests[0];
  EXPECT_EQ(loader.thumbnailRequestID(), request.id);
  EXPECT_EQ(request.asset.path, "/photos/IMG_0001.jpg");
  const double scale = ui::Screen::mainScreen().scale();
  EXPECT_EQ(request.targetSize, (platform::ImageTargetSize{105 * scale, 80 * scale}));
  EXPECT_EQ(request.contentMode, platform::ImageContentMode::AspectFit);
  EXPECT_EQ(request.options.version, platform::ImageRequestVersion::Current);
  EXPECT_EQ(request.options.deliveryMode, platform::ImageRequestDeliveryMode::Opportunistic);
  EXPECT_EQ(request.options.resizeMode, platform::ImageRequestResizeMode::Fast);
  EXPECT_FALSE(request.options.networkAccessAllowed);

  // The same request is answered three times, as opportunistic delivery may do: first a degraded
  // picture, then a better one, then a failure.
  manager.answer(request.id, RecordingImageManager::picture(10, 0, 0, true));
  EXPECT_EQ(delegate.shownRed(), 10) << "the quick picture";
  EXPECT_EQ(delegate.shown->scale(), scale) << "pixels asked for fill the view's points";
  manager.answer(request.id, RecordingImageManager::picture(20, 0, 0));
  EXPECT_EQ(delegate.shownRed(), 20) << "the better picture replaces it";
  manager.answer(request.id, RecordingImageManager::nothing());
  EXPECT_EQ(delegate.shownRed(), 20) << "no picture, not in the cloud: nothing changes";
  EXPECT_FALSE(delegate.spinning);
  // A failure that is not in the cloud asks for nothing more.
  EXPECT_EQ(manager.requests.size(), 1u);
}

// A result with no picture that is in the cloud starts the spinner and a second request for the
// whole picture with network access. The id of that download replaces the first.
TEST_F(ThumbnailLoaderBasedOnPHAssetTest, ACloudOnlyAssetSpinsUntilItsWholeCopyArrives) {
  loader.loadThumbnail();
  manager.answer(manager.requests[0].id, RecordingImageManager::inTheCloud());
  EXPECT_TRUE(delegate.spinning);
  ASSERT_EQ(manager.requests.size(), 2u);
  const RecordingImageManager::Request& download = manager.requests[1];
  EXPECT_EQ(loader.thumbnailRequestID(), download.id);
  EXPECT_EQ(download.targetSize, platform::kImageManagerMaximumSize);
  EXPECT_EQ(download.contentMode, platform::ImageContentMode::AspectFit);
  EXPECT_EQ(download.options.version, platform::ImageRequestVersion::Current);
  EXPECT_EQ(download.options.deliveryMode, platform::ImageRequestDeliveryMode::HighQualityFormat);
  EXPECT_TRUE(download.options.networkAccessAllowed);

  // Only a picture stops the spinner. A failed download neither stops it nor sets a thumbnail, and
  // the cloud answer set none either.
  manager.answer(download.id, RecordingImageManager::nothing());
  EXPECT_TRUE(delegate.spinning) << "a failed download leaves the spinner turning";
  EXPECT_TRUE(delegate.thumbnails.empty());
  manager.answer(download.id, RecordingImageManager::picture(30, 0, 0));
  EXPECT_FALSE(delegate.spinning);
  EXPECT_EQ(delegate.shownRed(), 30);
}

TEST_F(ThumbnailLoaderBasedOnPHAssetTest, StoppingCancelsTheRequestUnderWayClearsThePictureAndIgnoresLateResults) {
  // Stopping a loader that never started still cancels the invalid id and sets a null thumbnail.
  loader.stopThumbnailLoading();
  EXPECT_EQ(manager.cancelled, std::vector<platform::ImageRequestID>{platform::kInvalidImageRequestID})
      << "a loader that never started cancels identifier 0";
  ASSERT_EQ(delegate.thumbnails.size(), 1u);
  EXPECT_FALSE(delegate.thumbnails[0]) << "and clears the picture";

  loader.loadThumbnail();
  const platform::ImageRequestID first = loader.thumbnailRequestID();
  manager.answer(first, RecordingImageManager::picture(10, 0, 0, true));
  loader.stopThumbnailLoading();
  EXPECT_EQ(manager.cancelled.back(), first);
  EXPECT_EQ(loader.thumbnailRequestID(), platform::kInvalidImageRequestID);
  EXPECT_FALSE(delegate.shown);
  // The recording manager calls a cancelled request's handler anyway, so this shows the loader
  // dropping results that arrive after it stopped.
  manager.answer(first, RecordingImageManager::picture(20, 0, 0));
  EXPECT_FALSE(delegate.shown) << "a result already on its way when stopped";

  // Stopped while downloading from the cloud: back to idle, the download's result ignored.
  loader.loadThumbnail();
  // The cloud answer switches the loader to its download id, and stopping must cancel that id
  // instead of the first.
  manager.answer(loader.thumbnailRequestID(), RecordingImageManager::inTheCloud());
  const platform::ImageRequestID download = loader.thumbnailRequestID();
  loader.stopThumbnailLoading();
  EXPECT_EQ(manager.cancelled.back(), download);
  manager.answer(download, RecordingImageManager::picture(30, 0, 0));
  EXPECT_FALSE(delegate.shown);

  ThumbnailLoaderBasedOnPHAsset withoutAsset{manager};
  withoutAsset.setDelegate(&delegate);
  const size_t before = manager.requests.size();
  withoutAsset.loadThumbnail();
  EXPECT_EQ(manager.requests.size(), before) << "no asset, no request";
}

TEST_F(ThumbnailLoaderBasedOnPHAssetTest, AGoneLoaderCancelsItsRequestAndItsLateResultReachesNothing) {
  // This is a copy of the request, handler included, so the handler can still be called once the
  // loader is gone.
  RecordingImageManager::Request pending{};
  {
    ThumbnailLoaderBasedOnPHAsset leaving{manager};
    leaving.setDelegate(&delegate);
    leaving.setAsset(platform::PhotoAsset{"/photos/IMG_0002.jpg", {}});
    leaving.loadThumbnail();
    pending = manager.requests.back();
  }
  EXPECT_EQ(manager.cancelled.back(), pending.id);
  pending.handler(RecordingImageManager::picture(40, 0, 0));
  // Destruction cancels without clearing the picture; stopping would have left a null thumbnail in
  // the list.
  EXPECT_TRUE(delegate.thumbnails.empty());
}

}  // namespace
