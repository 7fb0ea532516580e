// The album list as its user sees it, drawn on SDL's offscreen driver: tiles with their first
// pictures, titles and counts under the gallery bar.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionView.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewController.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Window.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsLibraryFolders.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsRecordingModel.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/LoadScaledDeadline.h"

namespace {

namespace fs = std::filesystem;

class CollectionsGoldenTest : public uitest::ApplicationTest {
 protected:
  // A PNG of two colours, the second in its right half, modified `age` seconds before the others.
  void photo(const std::string& relative, uint32_t left, uint32_t right, int age) {
    // The image is 60 x 40 with four bytes per pixel, so the buffer holds 60 * 40 * 4 = 9600
    // bytes; the size is computed in size_t, the type the vector takes.
    const int width = 60, height = 40;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The split is at width / 2 = 30, so columns 0 to 29 take `left` and columns 30 to 59 take
        // `right`.
        const uint32_t colour = x < width / 2 ? left : right;
        uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        // Unpacks a 0xRRGGBB value. Because & binds looser than >>, `colour >> 16 & 255` is
        // (colour >> 16) & 255. Bits 16 to 23 go to red, 8 to 15 to green and 0 to 7 to blue, and
        // alpha is always fully opaque.
        p[0] = colour >> 16 & 255, p[1] = colour >> 8 & 255, p[2] = colour & 255, p[3] = 255;
      }
    // The pixels become PNG bytes in memory first. The file is written only afterwards.
    const std::vector<uint8_t> png =
        platform::PlatformImage::fromRGBA(rgba.data(), width, height, 0, platform::ImageOrientation::Up)->encodePNG();
    // writeFile returns the full path of the file it makes in the library. The stream below
    // truncates that file and puts the PNG bytes in its place.
    const std::string path = folders.writeFile(relative, age);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The time is set after the write, since writing would move it again. A fixed base minus `age`
    // keeps the order the same whatever the wall clock says. A larger age is an older file: the
    // screenshot at 50 is the oldest of the five and the cat at 10 the newest.
    fs::last_write_time(path, fs::file_time_type(std::chrono::hours(480000)) - std::chrono::seconds(age));
  }

  // Runs the main loop until every tile on screen shows a picture, for ten seconds at most.
  bool runUntilTilesShowPictures(CollectionsViewController& screen) {
    // Polls the loop. Each pass runs the pending main-loop work, which can hand loaded pictures to
    // the tiles, and then checks every visible cell.
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    while (!deadline.passed()) {
      application->runLoop().runPending();
      bool all = true;
      // A tile is the first subview of its cell's content view. A missing tile, image view or
      // image makes `all` false. With no visible cells `all` stays true, which is why the test
      // checks the tile count before calling this.
      for (ui::CollectionViewCell* cell : screen.collectionView()->visibleCells()) {
        auto* tile = dynamic_cast<CollectionView*>(cell->contentView().subviews().front().get());
        all = all && tile && tile->imageView() && tile->imageView()->image();
      }
      if (all) return true;
      // The short sleep leaves time for picture loading between passes, so the loop does not spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Temporary picture folders behind the library the model reads. photo() writes into them.
  AlbumsLibraryFolders folders;
};

TEST_F(CollectionsGoldenTest, TheAlbumList) {
  // Five photos in four folders. Two of them share one folder, so that album holds two pictures.
  photo("Mendora/IMG_0001.png", 0xd04020, 0x2060d0, 30);
  photo("Mendora/IMG_0002.png", 0x20a040, 0xf0f0f0, 20);
  photo("Pets/cat.png", 0xe0c020, 0x402080, 10);
  photo("Trip/beach.png", 0x30b0e0, 0xe0d0a0, 40);
  photo("Screenshots/shot.png", 0x808080, 0x202020, 50);
  // The model is built over the folders' library and becomes the screen's delegate below.
  AlbumsRecordingModel model(folders.library());
  ui::Window& window = openWindow({1024, 768});
  auto albums = std::make_unique<CollectionsViewController>();
  // Seven tiles per row at this landscape width; the portrait test elsewhere in these tests shows
  // 5 is the other count.
  albums->setElementsInRow(7, 5);
  albums->setDelegate(&model);
  // setRootViewController returns the controller it now owns. The cast gets its type back, since
  // `albums` has been moved from.
  auto& screen = static_cast<CollectionsViewController&>(*window.setRootViewController(std::move(albums)));
  // Runs the work queued while the screen loads, then forces layout so the cells exist before they
  // are counted.
  application->runLoop().runPending();
  screen.collectionView()->layoutIfNeeded();
  // All Photos, Screenshots and the three folder albums make five tiles.
  ASSERT_EQ(screen.collectionView()->visibleCells().size(), 5u);
  ASSERT_TRUE(runUntilTilesShowPictures(screen));

  window.render();
  // readPixels gives the rendered frame, and the assertion stops the test if none comes back.
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  // The actual frame is saved before the comparison, so a mismatch still leaves it to look at.
  frame->writePNG(outputPath("albums_list.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "albums_list"));
}

}  // namespace
