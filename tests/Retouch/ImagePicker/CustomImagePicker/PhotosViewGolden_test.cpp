// An album's grid in each preview mode and its pages as their user sees them, drawn on SDL's
// offscreen driver: thumbnails of one colour per photo between the title bar and the mode bar.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosGridViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Window.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/PhotosViewFixture.h"
#include "tests/platform/ui/ApplicationFixture.h"

namespace {

// A 4:3 photo of the colour with a lighter band across its left third, large enough to be drawn
// without blurring: a crop (thumbnails) or a whole picture (pages) can be told apart.
platform::ImageRequestResult photosViewGoldenPicture(const ui::Color& colour) {
  const int width = 400, height = 300;
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double light = x < width / 3 ? 0.35 : 0;
      uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
      p[0] = uint8_t(std::lround((colour.red + (1 - colour.red) * light) * 255));
      p[1] = uint8_t(std::lround((colour.green + (1 - colour.green) * light) * 255));
      p[2] = uint8_t(std::lround((colour.blue + (1 - colour.blue) * light) * 255));
      p[3] = 255;
    }
  return {platform::PlatformImage::fromRGBA(rgba.data(), width, height, 0, platform::ImageOrientation::Up), false, false, {}};
}

// What the screen shown in the window reaches: made before the application and gone after it.
struct PhotosViewGoldenNavigation {
  gallerytest::RecordingImageManager imageManager;
  PhotosViewRecordingDelegate navigation;
};

class PhotosViewGoldenTest : public PhotosViewGoldenNavigation, public uitest::ApplicationTest, public PhotosViewAlbums {
 protected:
  // Shows the album's screen in the window, gives every picture asked for a colour of its photo
  // (around the colour wheel) and draws the window.
  template <class Screen>
  std::shared_ptr<platform::PlatformImage> draw(int mode, int photos) {
    writePhotos("Trip", photos);
    ui::Window& window = openWindow({1024, 768});
    auto screen = std::make_unique<Screen>(album("Trip"), imageManager);
    const VisualSettings::ElementsInRow counts = VisualSettings::elementsInRow(uint64_t(mode));
    screen->setElementsInRow(counts.landscape, counts.portrait);
    navigation.mode = mode;
    navigation.place = 0;
    screen->setDelegate(&navigation);
    window.setRootViewController(std::move(screen));
    for (int frame = 0; frame < 60; ++frame) {
      clock.advance(1.0 / 60);
      application->runLoop().runPending();
    }
    for (size_t answered = 0; answered < imageManager.requests.size(); ++answered) {
      const gallerytest::RecordingImageManager::Request& request = imageManager.requests[answered];
      const int number = std::stoi(request.asset.path.substr(request.asset.path.size() - 8, 4));
      const ui::Color colour = ui::Color::hsb(double(number) / photos, 0.65, 0.9);
      imageManager.answer(request.id, photosViewGoldenPicture(colour));
    }
    application->runLoop().runPending();
    window.render();
    return window.readPixels();
  }

  void expectGolden(const std::shared_ptr<platform::PlatformImage>& frame, const std::string& name) {
    ASSERT_TRUE(frame);
    frame->writePNG(outputPath(name + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }
};

TEST_F(PhotosViewGoldenTest, TheGridOfSmallThumbnails) { expectGolden(draw<PhotosGridViewController>(0, 24), "photos_grid_small"); }

TEST_F(PhotosViewGoldenTest, TheGridOfMediumThumbnails) { expectGolden(draw<PhotosGridViewController>(1, 24), "photos_grid_medium"); }

TEST_F(PhotosViewGoldenTest, TheGridOfOneARow) { expectGolden(draw<PhotosGridViewController>(2, 3), "photos_grid_large"); }

TEST_F(PhotosViewGoldenTest, ThePages) { expectGolden(draw<PhotosPageViewController>(2, 3), "photos_pages"); }

}  // namespace
