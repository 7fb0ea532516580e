// The system-image provider: strips, orientation from metadata, alpha rules, picker results; and
// the creator that picks providers for described pictures.
#include <gtest/gtest.h>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/ImageProviderCreator.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "platform/PlatformImage.h"
#include "platform/PropertyListXml.h"

namespace image_provider_test {
namespace {

using platform::PropertyList;

// Passes 0 as the row stride, the same value the tests give copyRGBA, and always the Up
// orientation, so any turn a test sees can only come from the provider's metadata.
std::shared_ptr<platform::PlatformImage> imageOf(const Picture& picture) {
  return platform::PlatformImage::fromRGBA(picture.rgba.data(), picture.width, picture.height, 0,
                                           platform::ImageOrientation::Up);
}

using SystemImage = ProviderTest;

TEST_F(SystemImage, TallPictureIsDrawnInStripsOfFourTileRows) {
  // 8 tile rows: two strips; 2 tile columns.
  const Picture picture = smoothPicture(600, 4000);
  // The PickerResult holds the image, its source URL and optional metadata; with no metadata the
  // tiles are expected unturned.
  UIImageProvider provider(PickerResult{imageOf(picture), "assets-library://asset/asset.JPG", std::nullopt});
  ASSERT_EQ(provider.splitImage(), 0);
  // A 4000-pixel-high picture splits into 8 tile rows, which four-row strips cover in two passes.
  EXPECT_EQ(provider.imageSplit()->num_h, 8);
  EXPECT_EQ(provider.imageSplit()->num_w, 2);
  // readTiles reassembles every tile into one picture, so equality shows that no row is lost or
  // doubled where one strip meets the next.
  EXPECT_EQ(readTiles(*provider.imageSplit()).rgba, picture.rgba);
}

TEST_F(SystemImage, OrientationFromMetadataTurnsThePicture) {
  const Picture picture = smoothPicture(700, 300);
  // Each pair is an EXIF orientation value and the turned() code whose picture the tiles must
  // match: 3 goes with 2, 6 with 3 and 8 with 1.
  for (const auto& [exif, code] : {std::pair{3, 2}, {6, 3}, {8, 1}}) {
    SCOPED_TRACE(exif);
    PropertyList metadata = PropertyList::dictionary();
    metadata.set("Orientation", PropertyList::integer(exif));
    UIImageProvider provider(PickerResult{imageOf(picture), "", std::nullopt});
    // The metadata is set after construction and before splitImage, the call that draws the tiles
    // turned.
    provider.setInputMetaData(metadata);
    ASSERT_EQ(provider.splitImage(), 0);
    EXPECT_EQ(readTiles(*provider.imageSplit()).rgba, turned(picture, code).rgba);
  }
}

TEST_F(SystemImage, MetadataIsKeptAsAnUndoBlobWhileTheProviderLives) {
  PropertyList metadata = PropertyList::dictionary();
  metadata.set("Orientation", PropertyList::integer(6));
  size_t blobsWithoutMetadata = 0;
  {
    UIImageProvider provider(PickerResult{imageOf(smoothPicture(8, 8)), "", metadata});
    ASSERT_EQ(provider.splitImage(), 0);
    // A nonzero metaDataUndo is the key of the provider's blob in the editor's store.
    ASSERT_NE(provider.metaDataUndo(), 0);
    const std::vector<uint8_t>& blob = m_editor->store.blobs.at(provider.metaDataUndo());
    // The blob is the metadata written as a property-list XML text, so reading it back must give
    // an equal dictionary.
    const auto restored = platform::readPropertyListXml(std::string(blob.begin(), blob.end()));
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, metadata);
    // Counts every blob except the metadata one; once the provider is gone the store must hold one
    // fewer than this.
    blobsWithoutMetadata = m_editor->store.blobs.size() - 1;
  }
  // The tiles' blobs went with the tiled image, the metadata blob with the provider.
  EXPECT_EQ(m_editor->store.blobs.size(), blobsWithoutMetadata - 1);
}

TEST_F(SystemImage, TransparencyBecomesBlackUnlessTheSourceIsAJpeg) {
  Picture picture = smoothPicture(4, 1);
  // The four pixels get alpha 0, 85, 170 and 255.
  for (int i = 0; i < 4; ++i) picture.rgba[i * 4 + 3] = static_cast<uint8_t>(i * 85);
  for (int i = 0; i < 4; ++i) {
    // Colours are scaled by their own alpha, so pixel 0 is all zero and pixel 3 keeps its colour.
    for (int c = 0; c < 3; ++c) picture.rgba[i * 4 + c] = static_cast<uint8_t>(picture.rgba[i * 4 + c] * i * 85 / 255);
  }
  Picture opaque = picture;
  // The expected PNG result keeps those scaled colours at alpha 255, which is the same as drawing
  // the picture over black.
  for (int i = 0; i < 4; ++i) opaque.rgba[i * 4 + 3] = 255;
  UIImageProvider png(PickerResult{imageOf(picture), "file:///photo.PNG", std::nullopt});
  ASSERT_EQ(png.splitImage(), 0);
  EXPECT_EQ(readTiles(*png.imageSplit()).rgba, opaque.rgba);
  UIImageProvider jpeg(PickerResult{imageOf(picture), "file:///photo.JPG", std::nullopt});
  ASSERT_EQ(jpeg.splitImage(), 0);
  EXPECT_EQ(readTiles(*jpeg.imageSplit()).rgba, picture.rgba);
  // The extension is the URL's suffix with its case kept.
  EXPECT_EQ(jpeg.extension(), "JPG");
  // An empty URL has no suffix and gives "Undefined".
  EXPECT_EQ(UIImageProvider(PickerResult{imageOf(picture), "", std::nullopt}).extension(), "Undefined");
}

TEST_F(SystemImage, RotatedImageHasTheTurnedBox) {
  const Picture picture = smoothPicture(300, 200);
  const auto rotated = UIImageProvider::rotateUIImage(*imageOf(picture), 90);
  ASSERT_TRUE(rotated);
  // A 300 x 200 picture turned by 90 becomes 200 wide and 300 high.
  EXPECT_EQ(rotated->pixelWidth(), 200);
  EXPECT_EQ(rotated->pixelHeight(), 300);
  std::vector<uint8_t> rgba(200 * 300 * 4);
  rotated->copyRGBA(rgba.data(), 0);
  // Clockwise: the top-left pixel is the stored bottom-left one.
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4),
            std::vector<uint8_t>(&picture.rgba[199 * 300 * 4], &picture.rgba[199 * 300 * 4 + 4]));
}

TEST_F(SystemImage, CreatorPicksTheProviderForEachSource) {
  ImageProviderCreator creator;
  const std::string path = file("picked.jpg");
  writeJpeg(path, smoothPicture(64, 48), 6);

  ImageDescription documents{ImageDescription::KFromDocumentsFolder, FileInfo::forFile(path), std::nullopt, "", ""};
  auto fromDocuments = creator.createImageProvider(documents);
  ASSERT_TRUE(dynamic_cast<JPGImageProvider*>(fromDocuments.get()));
  // A documents-folder source gives a JPG provider with no selected size.
  EXPECT_EQ(fromDocuments->selectedSize(), ImageSize{});

  ImageDescription library{ImageDescription::KFromPhotosLibrary, std::nullopt, std::nullopt, path, "asset-7"};
  auto fromLibrary = creator.createImageProvider(library);
  ASSERT_TRUE(fromLibrary);
  // The file is 64 x 48 with orientation 6, so the library provider reports the turned box: 48
  // wide and 64 high.
  EXPECT_EQ(fromLibrary->selectedSize(), (ImageSize{48, 64}));
  EXPECT_EQ(fromLibrary->photosAssetLocalID(), "asset-7");
  ASSERT_TRUE(fromLibrary->inputMetaData());
  // The library provider reads the orientation from the file's metadata.
  EXPECT_EQ((*fromLibrary->inputMetaData())["Orientation"].intValue(), 6);
  ASSERT_EQ(fromLibrary->splitImage(), 0);
  EXPECT_EQ(fromLibrary->imageSplit()->image_width, 48);

  ImageDescription camera{ImageDescription::KFromCamera, std::nullopt,
                          PickerResult{imageOf(smoothPicture(8, 8)), "", std::nullopt}, "", ""};
  // A camera source is built from its picker result.
  EXPECT_TRUE(dynamic_cast<UIImageProvider*>(creator.createImageProvider(camera).get()));
  // An unknown source kind yields no provider.
  EXPECT_FALSE(creator.createImageProvider({"ImageFromSomewhere", std::nullopt, std::nullopt, "", ""}));
  // An assets-library description with neither a picker result nor a path also yields none.
  EXPECT_FALSE(creator.createImageProvider({ImageDescription::KFromAssetsLibrary, std::nullopt, std::nullopt, "", ""}));
}

}  // namespace
}  // namespace image_provider_test
