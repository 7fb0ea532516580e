// The gallery demo in a child process under SDL's offscreen driver, used as a person would: a tap on
// an album tile, then on its first thumbnail, prints that photo's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// On the 640 x 480 tablet of the driven programs: the album list's first tile sits under the
// 30-point bar, and so does the grid's first thumbnail.
constexpr char KGalleryDemoFirstTileDown[] = "mouse-down 40 70";
constexpr char KGalleryDemoFirstTileUp[] = "mouse-up 40 70";
constexpr char KGalleryDemoFirstThumbnailDown[] = "mouse-down 20 50";
constexpr char KGalleryDemoFirstThumbnailUp[] = "mouse-up 20 50";

TEST(GalleryDemoTest, TappingAnAlbumThenItsFirstThumbnailPrintsThatPhotosPath) {
  testsupport::TemporaryFolder folder;
  const std::filesystem::path pictures = folder.path() / "Pictures";
  const std::string photo = (pictures / "Mendora" / "IMG_0001.png").string();
  std::filesystem::create_directories(pictures / "Mendora");
  std::vector<uint8_t> rgba(64 * 48 * 4, 140);
  const std::vector<uint8_t> png = platform::PlatformImage::fromPixels(rgba.data(), 64, 48, 4)->encodePNG();
  ASSERT_TRUE(platform::writeFileAtomically(photo, std::string(png.begin(), png.end())));
  // The Documents album's tile is made by the JPEG provider, which needs the program's editor.
  const std::filesystem::path documents = folder.path() / "XDG_DATA_HOME" / "mendora" / "Documents";
  std::filesystem::create_directories(documents);
  const std::vector<uint8_t> jpeg = platform::PlatformImage::fromPixels(rgba.data(), 64, 48, 4)->encodeJPEG(90);
  ASSERT_TRUE(platform::writeFileAtomically((documents / "scan.jpg").string(), std::string(jpeg.begin(), jpeg.end())));

  std::vector<std::pair<std::string, std::string>> environment = testsupport::offscreenProgramEnvironment(folder.path());
  environment.emplace_back("XDG_PICTURES_DIR", pictures.string());
  testsupport::DrivenProcess child(GALLERY_DEMO_PROGRAM, {}, environment);
  ASSERT_TRUE(child.started());
  // The albums laid out, then the tile's flip and the grid's slide ended.
  ASSERT_TRUE(child.perform("wait-still") && child.perform(KGalleryDemoFirstTileDown) &&
              child.perform(KGalleryDemoFirstTileUp) && child.perform("wait-still"))
      << child.transcript();
  ASSERT_TRUE(child.perform("screenshot " + testsupport::screenshotPath(folder.path(), "gallery_demo_grid.png")));
  ASSERT_TRUE(child.perform(KGalleryDemoFirstThumbnailDown) && child.perform(KGalleryDemoFirstThumbnailUp))
      << child.transcript();
  EXPECT_EQ(child.waitForLine("picked ").value_or("nothing picked"), "picked " + photo) << child.transcript();

  ASSERT_TRUE(child.perform("quit"));
  EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
}

}  // namespace
