// The picker screen drawn for real: albums, thumbnails made in the background, a choice, a cancel.
#include "Retouch/Sources/ImagePicker/PhotoPickerViewController.h"

#include "Retouch/Sources/ImagePicker/ImagePicker.h"
#include "Retouch/Sources/ImagePicker/PhotoPickerPresentation.h"
#include "Retouch/Sources/ImagePicker/PhotoThumbnail.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformImage.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test builds a pictures tree in a temporary folder and opens the picker in a real window.
// Thumbnail jobs are queued instead of run, so a test decides when they run.
class PhotoPickerScreenTest : public uitest::ApplicationTest {
 protected:
  // A PNG of two colours, the second in its right half, modified the given minutes after a fixed moment.
  void photo(const std::string& relative, int width, int height, uint32_t left, uint32_t right, int minutes) {
    // One RGBA pixel is 4 bytes, so a 60 × 40 photo needs 9600 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // With width 60, columns 0–29 take the left colour and columns 30–59 the right.
        const uint32_t colour = x < width / 2 ? left : right;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        // 0xRRGGBB is unpacked into red, green and blue: 0xd04020 gives 208, 64, 32. Alpha is
        // always opaque.
        p[0] = colour >> 16 & 255, p[1] = colour >> 8 & 255, p[2] = colour & 255, p[3] = 255;
      }
    const std::vector<uint8_t> png =
        platform::PlatformImage::fromRGBA(rgba.data(), width, height, 0, platform::ImageOrientation::Up)->encodePNG();
    const fs::path path = folder.path() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Every photo gets the same base time plus its minutes, so the minutes alone decide which
    // photo counts as newer.
    fs::last_write_time(path, fs::file_time_type(std::chrono::hours(480000)) + std::chrono::minutes(minutes));
  }

  // Mendora gets three photos, written in the order minutes 1, 3, 2, and Trip gets one at minute
  // 5. The albums are read with Mendora as the library and Pictures as the root, and the tests
  // expect Mendora at index 0 and Trip at 1.
  PhotoPickerViewController& openPicker() {
    photo("Pictures/Mendora/IMG_0001.png", 60, 40, 0xd04020, 0x2060d0, 1);
    photo("Pictures/Mendora/IMG_0002.png", 40, 60, 0x20a040, 0xf0f0f0, 3);
    photo("Pictures/Mendora/IMG_0003.png", 50, 50, 0xe0c020, 0x402080, 2);
    photo("Pictures/Trip/beach.png", 80, 40, 0x30b0e0, 0xe0d0a0, 5);
    albums = platform::readPhotoAlbums((folder.path() / "Pictures/Mendora").string(), (folder.path() / "Pictures").string());
    ui::Window& window = openWindow({560, 300});
    auto picker = std::make_unique<PhotoPickerViewController>(
        albums, PhotoPickerAnswers{[this](const std::string& path) { chosen.push_back(path); }, [this] { ++cancels; }},
        [this](std::function<void()> work) { queued.push_back(std::move(work)); });
    // The window owns the controller, and the returned pointer is the one it installed.
    return *static_cast<PhotoPickerViewController*>(window.setRootViewController(std::move(picker)));
  }

  // Runs the queued thumbnail work, each on a thread of its own, then what it sent to the main thread.
  void makeThumbnails() {
    // Each job runs on a new thread that is joined before the next starts, so the jobs run one at
    // a time off the main thread. Anything they post to the run loop waits for runPending.
    for (std::function<void()>& work : queued) std::thread(std::move(work)).join();
    queued.clear();
    application->runLoop().runPending();
  }

  testsupport::TemporaryFolder folder;
  std::vector<platform::PhotoAlbum> albums;
  std::vector<std::function<void()>> queued;
  std::vector<std::string> chosen;
  int cancels = 0;
};

TEST_F(PhotoPickerScreenTest, ShowsTheLibraryFirstWithItsPhotosNewestFirst) {
  PhotoPickerViewController& picker = openPicker();
  // Newest first means IMG_0002 (minute 3), then IMG_0003 (2), then IMG_0001 (1).
  EXPECT_EQ(picker.openAlbumIndex(), 0u);
  ASSERT_EQ(picker.photoButtons().size(), 3u);
  // Each thumbnail job is one queued entry, so three entries means none ran during openPicker.
  EXPECT_EQ(queued.size(), 3u) << "one thumbnail job per photo, none made on the main thread";
  makeThumbnails();

  ui::Window& window = *application->window();
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("photo_picker.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "photo_picker"));

  // The newest photo (IMG_0002: green left, white right) fills the first square, cut from its middle.
  const ui::Rect first = picker.photoButtons()[0]->frame();
  // Button frames are relative to the photo grid. Adding the album list width and the bar height
  // gives window pixel coordinates.
  const double x = PhotoPickerViewController::KAlbumListWidth + first.origin.x;
  const double y = PhotoPickerViewController::KBarHeight + first.origin.y;
  // Samples are taken 10 pixels in from each edge at mid-height. IMG_0002 is 40 × 60, so a square
  // cut from its middle keeps the whole width and both colour halves.
  const auto left = frame->pixel(int(x + 10), int(y + first.size.height / 2));
  const auto right = frame->pixel(int(x + first.size.width - 10), int(y + first.size.height / 2));
  // Green 0x20a040 has green channel 0xa0, and white 0xf0f0f0 has red 0xf0, each allowed 8 levels
  // of scaling blur.
  EXPECT_NEAR(left[1], 0xa0, 8);
  EXPECT_NEAR(right[0], 0xf0, 8);
}

TEST_F(PhotoPickerScreenTest, ATappedPhotoIsAnsweredOnceAndAnotherAlbumShowsItsOwn) {
  PhotoPickerViewController& picker = openPicker();
  // Trip holds only beach.png.
  picker.openAlbum(1);
  EXPECT_EQ(picker.openAlbumIndex(), 1u);
  ASSERT_EQ(picker.photoButtons().size(), 1u);
  // Thumbnails of the album left behind arrive late and are dropped.
  makeThumbnails();

  // The tap answers first, so the cancel that follows is ignored.
  picker.photoButtons()[0]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  picker.cancelButton().sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(chosen, (std::vector<std::string>{(folder.path() / "Pictures/Trip/beach.png").string()}));
  EXPECT_EQ(cancels, 0) << "one answer per picker";
}

TEST_F(PhotoPickerScreenTest, APhotoThatCannotBeDecodedShowsTheBrokenFilePlaceholder) {
  // A JPEG cut right after its first scan's header: a header but no picture data. As the newest
  // photo it takes the first cell.
  std::vector<uint8_t> rgba(64 * 64 * 4, 200);
  std::vector<uint8_t> jpeg = platform::PlatformImage::fromRGBA(rgba.data(), 64, 64, 0, platform::ImageOrientation::Up)
                                  ->encodeJPEG(90);
  // Starting after the 2-byte start marker, each segment is skipped by its big-endian length,
  // which counts its own two length bytes. The walk stops at the 0xFF 0xDA start-of-scan marker.
  size_t scanData = 2;
  while (!(jpeg[scanData] == 0xFF && jpeg[scanData + 1] == 0xDA)) scanData += 2 + (jpeg[scanData + 2] << 8 | jpeg[scanData + 3]);
  // The cut keeps the marker and the scan header it counts, and drops every byte of picture data.
  jpeg.resize(scanData + 2 + (jpeg[scanData + 2] << 8 | jpeg[scanData + 3]));
  const fs::path broken = folder.path() / "Pictures/Mendora/IMG_0009.jpg";
  fs::create_directories(broken.parent_path());
  std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  // Minute 9 is later than every photo openPicker writes, so this file takes the first cell.
  fs::last_write_time(broken, fs::file_time_type(std::chrono::hours(480000)) + std::chrono::minutes(9));

  PhotoPickerViewController& picker = openPicker();
  // The three Mendora photos plus the broken one make four cells.
  ASSERT_EQ(picker.photoButtons().size(), 4u);
  makeThumbnails();
  const auto shown = picker.photoButtons()[0]->backgroundImageForState(ui::kControlStateNormal);
  ASSERT_TRUE(shown) << "a cell that never gets a picture looks like one still loading";
  const auto& picture = *shown->picture();
  // A placeholder of the cell picture's width is compared at the centre and near a corner.
  const auto placeholder = photo_thumbnail::brokenFilePlaceholder(picture.pixelWidth());
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(picture.pixel(picture.pixelWidth() / 2, picture.pixelHeight() / 2),
            placeholder->pixel(picture.pixelWidth() / 2, picture.pixelHeight() / 2));
  EXPECT_EQ(picture.pixel(1, 1), placeholder->pixel(1, 1));
}

TEST_F(PhotoPickerScreenTest, CancelIsAnsweredOnce) {
  PhotoPickerViewController& picker = openPicker();
  picker.cancelButton().sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  picker.cancelButton().sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  // The photo tap comes after the cancel and must not produce a choice.
  picker.photoButtons()[0]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(chosen.empty());
}

// The application's path: the presenter asks a screen to present the picker over itself; the
// picker lists the user's pictures folder; a tapped photo reaches the client after the picker left.
class PickingClient : public ImagePickerDelegate {
 public:
  // Presents the picker over the given screen through PhotoPickerPresentation, which uses the
  // test's runner for thumbnail jobs.
  PickingClient(ui::ViewController& screen, PhotoPickerViewController::BackgroundRunner runner)
      : presentation(screen, std::move(runner)) {}
  PhotoPickerParent& getParentViewController() override { return presentation; }
  void openImageUsingImageDescription(const ImageDescription& description) override { opened.push_back(description.fullSizeImagePath); }
  void imageSelectionCanceled() override { ++cancels; }
  void imageLoadingError(int, const std::optional<platform::PropertyList>&) override { ++errors; }
  void openImageUsingImageProvider(std::unique_ptr<ImageProvider>) override {}
  bool isThereAlreadyOpenedImage() const override { return false; }

  PhotoPickerPresentation presentation;
  std::vector<std::string> opened;
  int cancels = 0;
  int errors = 0;
};

TEST_F(PhotoPickerScreenTest, ThePresenterShowsThePicturesFolderAndHandsOnTheTappedPhoto) {
  photo("Pictures/Mendora/IMG_0001.png", 20, 20, 0xd04020, 0x2060d0, 1);
  photo("Pictures/Mendora/IMG_0002.png", 20, 20, 0x20a040, 0xf0f0f0, 3);
  // The presenter finds the pictures folder through XDG_PICTURES_DIR, not through an explicit
  // path.
  const testsupport::ScopedEnvironment pictures("XDG_PICTURES_DIR", (folder.path() / "Pictures").c_str());
  ui::Window& window = openWindow({560, 300});
  ui::ViewController* start = window.setRootViewController(std::make_unique<ui::ViewController>());
  PickingClient client(*start, [this](std::function<void()> work) { queued.push_back(std::move(work)); });
  MendoraImagePicker presenter;
  presenter.setDelegate(&client);
  presenter.showImagePicker();
  // The cast fails if something other than the picker was presented over the start screen.
  auto* picker = dynamic_cast<PhotoPickerViewController*>(start->presentedViewController());
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->photoButtons().size(), 2u);
  makeThumbnails();

  // The first cell is IMG_0002, the newer of the two.
  picker->photoButtons()[0]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_TRUE(client.opened.empty()) << "not while the picker is leaving";
  // Advancing the test clock past the presentation duration ends the dismissal, and runPending
  // delivers its completion.
  clock.advance(ui::ViewController::kPresentationDuration + 0.05);
  application->runLoop().runPending();
  EXPECT_EQ(start->presentedViewController(), nullptr);
  EXPECT_EQ(client.opened, (std::vector<std::string>{(folder.path() / "Pictures/Mendora/IMG_0002.png").string()}));
  EXPECT_EQ(client.cancels + client.errors, 0);
}

// A photo copied into the pictures while the picker is open shows up in it, newest first, and the
// open album stays open.
TEST_F(PhotoPickerScreenTest, APhotoCopiedInWhileThePickerIsOpenShowsUp) {
  photo("Pictures/Mendora/IMG_0001.png", 20, 20, 0xd04020, 0x2060d0, 1);
  photo("Pictures/Trip/beach.png", 20, 20, 0x30b0e0, 0xe0d0a0, 5);
  const testsupport::ScopedEnvironment pictures("XDG_PICTURES_DIR", (folder.path() / "Pictures").c_str());
  ui::Window& window = openWindow({560, 300});
  ui::ViewController* start = window.setRootViewController(std::make_unique<ui::ViewController>());
  PickingClient client(*start, [this](std::function<void()> work) { queued.push_back(std::move(work)); });
  MendoraImagePicker presenter;
  presenter.setDelegate(&client);
  presenter.showImagePicker();
  auto* picker = dynamic_cast<PhotoPickerViewController*>(start->presentedViewController());
  ASSERT_NE(picker, nullptr);
  picker->openAlbum(1);
  ASSERT_EQ(picker->photoButtons().size(), 1u) << "Trip";

  // Minute 9 makes harbour newer than beach, so it should take Trip's first cell.
  photo("Pictures/Trip/harbour.png", 20, 20, 0x20a040, 0xf0f0f0, 9);
  // The wait polls with real sleeps and a 20-second real deadline. Each round also moves the test
  // clock a quarter of the reread delay and runs pending work, so a reread can fire.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (picker->photoButtons().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    clock.advance(PhotoPickerViewController::KRereadDelay / 4);
    application->runLoop().runPending();
  }
  ASSERT_EQ(picker->photoButtons().size(), 2u) << "the new photo in the open album";
  EXPECT_EQ(picker->openAlbumIndex(), 1u);
  makeThumbnails();
  // Tapping the first cell should choose harbour if the reread sorted it first.
  picker->photoButtons()[0]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  clock.advance(ui::ViewController::kPresentationDuration + 0.05);
  application->runLoop().runPending();
  EXPECT_EQ(client.opened, (std::vector<std::string>{(folder.path() / "Pictures/Trip/harbour.png").string()}))
      << "newest first";
}

}  // namespace
