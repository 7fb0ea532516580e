// The clipboard's picture as a provider: none without a picture, opaque undo-blob tiles at the
// selected size, and a plain provider record.
#include <gtest/gtest.h>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/PasteboardImageProvider.h"
#include "platform/Clipboard.h"
#include "platform/PlatformImage.h"

namespace image_provider_test {
namespace {

// The clipboard is installed before each test and taken out before the base teardown. The member
// is destroyed after TearDown, so leaving it installed would leave a dangling pointer.
class Pasteboard : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    platform::Clipboard::install(m_clipboard.get());
  }
  void TearDown() override {
    platform::Clipboard::install(nullptr);
    ProviderTest::TearDown();
  }
  std::unique_ptr<platform::Clipboard> m_clipboard = platform::createInProcessClipboard();
};

TEST_F(Pasteboard, NoPictureGivesNoProvider) {
  // The fresh clipboard holds no picture, so create gives nothing.
  EXPECT_FALSE(PasteboardImageProvider::create());
}

TEST_F(Pasteboard, PictureOpensOpaqueIntoUndoBlobsAtTheSelectedSize) {
  // Left half opaque, right half fully transparent.
  Picture picture = smoothPicture(200, 100);
  // Columns 100 to 199 of every row get all-zero RGBA, which is fully transparent.
  for (int y = 0; y < 100; ++y) {
    for (int x = 100; x < 200; ++x) std::fill_n(&picture.rgba[(size_t(y) * 200 + x) * 4], 4, uint8_t{0});
  }
  m_clipboard->setImage(platform::PlatformImage::fromRGBA(picture.rgba.data(), 200, 100, 0,
                                                          platform::ImageOrientation::Up));
  auto provider = PasteboardImageProvider::create();
  ASSERT_TRUE(provider);
  EXPECT_EQ(provider->originalSize(), (ImageSize{200, 100}));
  EXPECT_EQ(provider->extension(), "");
  // Even with mixing against black turned off, the transparent half comes out opaque black, as
  // checked below.
  provider->setShouldMixAlphaWithBlack(false);
  provider->setOpenMode(ImageProvider::KOpenTextures | ImageProvider::KOpenUndoBlobs);
  // Both sides are halved, so tile pixel (90, 25) comes from clipboard pixel (180, 50), inside the
  // transparent half.
  provider->setSelectedSize({100, 50});
  ASSERT_EQ(provider->splitImage(), 0);
  const ImageSplit& split = *provider->imageSplit();
  EXPECT_EQ(split.image_width, 100);
  EXPECT_EQ(split.image_height, 50);
  // There is no texture in the first slot but a non-zero presave index, so the tiles went to undo
  // blobs only.
  EXPECT_EQ(split.m_texture_arr[0], 0u);
  EXPECT_NE(split.texture_presave_index[0], 0);
  EXPECT_EQ(provider->metaDataUndo(), 0);
  const Picture tiles = readTiles(split);
  for (size_t i = 0; i < tiles.rgba.size(); i += 4) ASSERT_EQ(tiles.rgba[i + 3], 255) << i / 4;
  const uint8_t* right = &tiles.rgba[(size_t(25) * 100 + 90) * 4];
  EXPECT_EQ((std::vector<uint8_t>(right, right + 4)), (std::vector<uint8_t>{0, 0, 0, 255}));

  // The pasteboard provider writes the base record, and the plain provider restored from it keeps
  // the selected size.
  registerImageProviderSessionTypes();
  const auto record = provider->createSerializer();
  EXPECT_EQ(record->typeName(), "BaseImageProviderSerializer");
  const auto restored = record->createProvider();
  EXPECT_EQ(typeid(*restored), typeid(ImageProvider));
  EXPECT_EQ(restored->selectedSize(), (ImageSize{100, 50}));
}

}  // namespace
}  // namespace image_provider_test
