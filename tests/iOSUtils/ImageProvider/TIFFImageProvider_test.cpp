// Opening and saving TIFF files: every orientation of striped and tiled files, reduced openings,
// the alpha rules, damaged files and the tags of a saved file.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "ProviderTest.h"
#include "algotest/algotest/ImageResizer.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"

namespace image_provider_test {
namespace {

// Folder of the Go image library's test TIFFs; the trailing slash lets a file name be appended
// directly.
const std::string KGoExtendedImages = "/usr/share/gocode/src/golang.org/x/image/testdata/";

// The stored picture as the orientation tag says it is displayed.
Picture upright(const Picture& s, int o) {
  // Orientations 5 to 8 swap the axes, so a 700 x 530 stored picture is 530 x 700 upright.
  const bool transposed = o >= 5 && o <= 8;
  Picture u{transposed ? s.height : s.width, transposed ? s.width : s.height, {}};
  // The pixel count is the same either way, so the buffer size carries over unchanged.
  u.rgba.resize(s.rgba.size());
  const int W = s.width, H = s.height;
  for (int i = 0; i < u.height; ++i) {
    for (int j = 0; j < u.width; ++j) {
      // For each upright pixel (j, i), x and y name the stored pixel it comes from; orientation 1
      // and any unknown code copy straight across.
      int x = j, y = i;
      switch (o) {
        case 2: x = W - 1 - j; break;
        case 3: x = W - 1 - j; y = H - 1 - i; break;
        case 4: y = H - 1 - i; break;
        case 5: x = i; y = j; break;
        // Upright (0, 0) takes stored (0, H - 1): the stored bottom-left corner ends up top-left,
        // a clockwise quarter turn.
        case 6: x = i; y = H - 1 - j; break;
        case 7: x = W - 1 - i; y = H - 1 - j; break;
        case 8: x = W - 1 - i; y = j; break;
        default: break;
      }
      // Copies one whole RGBA pixel, four bytes.
      std::memcpy(&u.rgba[(size_t(i) * u.width + j) * 4], &s.rgba[(size_t(y) * W + x) * 4], 4);
    }
  }
  return u;
}

class TiffOpening : public ProviderTest {
 protected:
  // Leaves result at -2 when no provider could be made for the path; otherwise result is what
  // splitImage returned, 0 on success and -1 on failure. Every opening calls optimizeForMemory
  // before the split.
  std::unique_ptr<ImageProvider> open(const std::string& path, int& result) {
    std::unique_ptr<ImageProvider> provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(path));
    result = -2;
    if (!provider) return nullptr;
    provider->optimizeForMemory();
    result = provider->splitImage();
    return provider;
  }
};

TEST_F(TiffOpening, EveryOrientationOfStripsAndTilesOpensUpright) {
  // 700 x 530 crosses a tile seam both ways; 64-pixel tiles leave a narrow last tile column.
  const Picture stored = smoothPicture(700, 530);
  // Side 0 writes strips; 64 writes 64-pixel tiles.
  for (int tileSide : {0, 64}) {
    // Tiled files run only orientations 1 to 4, because quarter-turned tiled files are refused.
    for (int o = 1; o <= (tileSide ? 4 : 8); ++o) {
      SCOPED_TRACE("orientation " + std::to_string(o) + (tileSide ? " tiled" : " striped"));
      char name[32];
      // A distinct file per case, such as "o6t0.tif" for orientation 6 in strips.
      std::snprintf(name, sizeof name, "o%dt%d.tif", o, tileSide);
      const std::string path = file(name);
      // 100 rows per strip, so the 530 rows of a striped file end in a strip of 30.
      writeTiff(path, stored, {o, tileSide, 100});
      int result = 0;
      auto provider = open(path, result);
      ASSERT_TRUE(dynamic_cast<TIFFImageProvider*>(provider.get()));
      ASSERT_EQ(result, 0);
      // Uncompressed 8-bit pixels, so the upright tiles must match exactly.
      EXPECT_EQ(largestDifference(readTiles(*provider->imageSplit()), upright(stored, o)), 0);
    }
  }
}

TEST_F(TiffOpening, TiledFilesTurnedAQuarterTurnAreRefused) {
  // 64-pixel tiles are read in every other orientation (above), so only the turn refuses these.
  const Picture stored = smoothPicture(100, 80);
  // Orientations 5 to 8 with 64-pixel tiles.
  for (int o = 5; o <= 8; ++o) {
    writeTiff(file("t.tif"), stored, {o, 64, 0});
    int result = 0;
    auto provider = open(file("t.tif"), result);
    EXPECT_EQ(result, -1) << o;
    EXPECT_EQ(provider->imageSplit()->num_w, 0);
    // The error text names the refused orientation, for example "orientation 6".
    EXPECT_NE(provider->errorString().find("orientation " + std::to_string(o)), std::string::npos)
        << provider->errorString();
  }
}

TEST_F(TiffOpening, StripAndTileLayoutsOpen) {
  // Tiles whose side does not divide the picture store a short last tile; one strip of the whole
  // picture is read a row at a time.
  const Picture stored = smoothPicture(700, 530);
  struct Layout {
    int tileSide, rowsPerStrip, compression;
    bool separatePlanes;
  };
  // Tiles of 16, 48 and 80 leave last columns of 12, 28 and 60 pixels across 700; 530 rows per
  // strip is a single strip; 1 row per strip gives 530 strips; the last case stores each plane
  // separately.
  for (const Layout& layout : {Layout{16, 0, COMPRESSION_NONE, false}, Layout{48, 0, COMPRESSION_NONE, false},
                               Layout{80, 0, COMPRESSION_NONE, false}, Layout{80, 0, COMPRESSION_LZW, false},
                               Layout{0, 530, COMPRESSION_NONE, false}, Layout{0, 530, COMPRESSION_LZW, false},
                               Layout{0, 1, COMPRESSION_LZW, false}, Layout{0, 530, COMPRESSION_LZW, true}}) {
    SCOPED_TRACE("tiles " + std::to_string(layout.tileSide) + ", rows per strip " +
                 std::to_string(layout.rowsPerStrip) + ", compression " + std::to_string(layout.compression) +
                 (layout.separatePlanes ? ", separate planes" : ""));
    // Orientation 1 without unassociated alpha, so only the layout varies.
    writeTiff(file("layout.tif"), stored,
              {1, layout.tileSide, layout.rowsPerStrip, false, layout.compression, layout.separatePlanes});
    int result = 0;
    auto provider = open(file("layout.tif"), result);
    ASSERT_EQ(result, 0) << provider->errorString();
    // LZW is lossless, so compressed layouts must match exactly too.
    EXPECT_EQ(largestDifference(readTiles(*provider->imageSplit()), stored), 0);
  }
}

TEST_F(TiffOpening, ReducedOpeningOfATurnedSourceMatchesItsTiles) {
  // 6000 x 4000 stored, displayed 4000 x 6000 (orientation 6), opened under 12 megapixels.
  m_environment.megapixels = 12;
  const Picture stored = smoothPicture(6000, 4000);
  writeTiff(file("big.tif"), stored, {6, 0, 512});
  int result = 0;
  auto provider = open(file("big.tif"), result);
  ASSERT_EQ(result, 0);
  const ImageSize selected = provider->selectedSize();
  // The selected size is already turned upright, so it is portrait.
  ASSERT_LT(selected.width, selected.height);
  EXPECT_EQ(provider->imageSplit()->image_width, int(selected.width));
  EXPECT_EQ(provider->imageSplit()->image_height, int(selected.height));
  // The reference is built in stored orientation: its width is the selected height.
  Picture reduced{int(selected.height), int(selected.width), {}};
  reduced.rgba.resize(size_t(reduced.width) * reduced.height * 4);
  // Resize the stored picture first, then turn it, and allow a difference of one level against the
  // provider's tiles.
  ImageResizer(stored.width, stored.height, reduced.width, reduced.height).resize(stored.rgba.data(), reduced.rgba.data(), 0);
  EXPECT_LE(largestDifference(readTiles(*provider->imageSplit()), upright(reduced, 6)), 1);
}

TEST_F(TiffOpening, GoTestImagesMatchTheReferenceDecode) {
  for (const char* name : {"video-001.tiff", "video-001-strip-64.tiff", "video-001-tile-64x64.tiff",
                           "video-001-paletted.tiff", "video-001-gray-16bit.tiff", "bw-packbits.tiff", "no_rps.tiff"}) {
    SCOPED_TRACE(name);
    int result = 0;
    auto provider = open(KGoExtendedImages + name, result);
    ASSERT_TRUE(dynamic_cast<TIFFImageProvider*>(provider.get()));
    ASSERT_EQ(result, 0);
    // The provider mixes transparent pixels with black by default.
    Picture reference = decodeWithPlatformImage(KGoExtendedImages + name);
    // The reference goes through the same alpha rule before comparing; the count is bytes / 4, one
    // per pixel.
    TIFFImageProvider::applyAlphaRules(reference.rgba.data(), reference.rgba.size() / 4, false, true);
    EXPECT_EQ(largestDifference(readTiles(*provider->imageSplit()), reference), 0);
  }
}

TEST_F(TiffOpening, AlphaRulesOnUnassociatedAlpha) {
  // One half-transparent pixel (alpha 128) and one fully transparent pixel.
  Picture stored{2, 1, {200, 100, 50, 128, 10, 20, 30, 0}};
  // One row per strip with unassociated alpha.
  writeTiff(file("alpha.tif"), stored, {1, 0, 1, true});
  struct Case {
    bool fix, mix;
    std::vector<uint8_t> expected;
  };
  // Without the fix, mixing scales colour by alpha: 200 * 128 / 255 rounds down to 100, then 50
  // and 25, and both pixels turn opaque, the transparent one black. With the fix the
  // half-transparent pixel keeps its colour (200 comes back as 199) at alpha 255, and the
  // transparent one stays 0, 0, 0, 0.
  for (const Case& c : {Case{false, true, {100, 50, 25, 255, 0, 0, 0, 255}},
                        Case{true, true, {199, 100, 50, 255, 0, 0, 0, 0}}}) {
    // A fresh provider per case, since both settings are made before the split.
    TIFFImageProvider provider(FileInfo::forFile(file("alpha.tif")));
    provider.setShouldFixHalfTransparentPixels(c.fix);
    provider.setShouldMixAlphaWithBlack(c.mix);
    provider.optimizeForMemory();
    ASSERT_EQ(provider.splitImage(), 0);
    EXPECT_EQ(readTiles(*provider.imageSplit()).rgba, c.expected) << c.fix;
  }
}

TEST_F(TiffOpening, DamagedFilesFailWithoutTiles) {
  const Picture stored = smoothPicture(300, 200);
  writeTiff(file("good.tif"), stored, {1, 0, 16});
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(file("good.tif"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Cut inside the strips, and a header alone.
  for (size_t keep : {bytes.size() / 2, size_t(8)}) {
    writeFile(file("cut.tif"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep)));
    TIFFImageProvider provider(FileInfo::forFile(file("cut.tif")));
    // The provider is built directly here rather than through loadImageWithFileInfo, so the size
    // to open is set by hand.
    provider.setSelectedSize({300, 200});
    EXPECT_EQ(provider.splitImage(), -1) << keep;
    EXPECT_EQ(provider.imageSplit()->num_w, 0);
  }
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable path gives an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Sets a SHORT or LONG entry of the first directory of a little-endian TIFF.
void setDirectoryValue(std::vector<uint8_t>& tiff, uint16_t tag, uint32_t value) {
  // The first directory's offset is the little-endian 32-bit value in header bytes 4 to 7.
  const size_t directory = tiff[4] | tiff[5] << 8 | tiff[6] << 16 | size_t(tiff[7]) << 24;
  // A 16-bit entry count, followed by 12-byte entries: tag, type, count and a 4-byte value field.
  const int entries = tiff[directory] | tiff[directory + 1] << 8;
  for (int i = 0; i < entries; ++i) {
    uint8_t* entry = &tiff[directory + 2 + size_t(i) * 12];
    if ((entry[0] | entry[1] << 8) != tag) continue;
    const bool isShort = (entry[2] | entry[3] << 8) == TIFF_SHORT;
    // The value is written little-endian into the entry's own value field, 2 bytes for SHORT and 4
    // otherwise, so the tag must hold one inline value.
    for (int b = 0; b < (isShort ? 2 : 4); ++b) entry[8 + b] = static_cast<uint8_t>(value >> (8 * b));
    return;
  }
  // A missing tag fails the test but lets it continue.
  ADD_FAILURE() << "no tag " << tag;
}

TEST_F(TiffOpening, DamagedStripsFailWithLibtiffsMessage) {
  // One LZW strip of the whole picture: garbled in the middle, or stating a picture far larger
  // than its data holds (read whole, such a header took gigabytes and opened as grey).
  writeTiff(file("lzw.tif"), smoothPicture(300, 200), {1, 0, -1, false, COMPRESSION_LZW});
  const std::vector<uint8_t> bytes = readBytes(file("lzw.tif"));
  std::vector<uint8_t> garbled = bytes, stated = bytes;
  // Overwrites 400 bytes in the middle of the strip with a fixed, deterministic pattern.
  for (size_t i = 2000; i < 2400; ++i) garbled[i] = static_cast<uint8_t>(i * 7919 >> 3);
  // The header now states 6000 x 6000 while the strip still holds 300 x 200 pixels.
  setDirectoryValue(stated, TIFFTAG_IMAGEWIDTH, 6000);
  setDirectoryValue(stated, TIFFTAG_IMAGELENGTH, 6000);
  struct Case {
    const char* name;
    // A reference, valid because garbled and stated outlive the loop.
    const std::vector<uint8_t>& content;
    const char* libtiffSays;
  };
  for (const auto& [name, content, libtiffSays] : {Case{"garbled.tif", garbled, "code not yet in table"},
                                                    Case{"stated.tif", stated, "Not enough data"}}) {
    SCOPED_TRACE(name);
    writeFile(file(name), content);
    int result = 0;
    auto provider = open(file(name), result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(provider->imageSplit()->num_w, 0);
    // The user's error carries what libtiff said.
    EXPECT_EQ(provider->errorString().rfind(ImageProvider::KUnableToLoadText, 0), 0u) << provider->errorString();
    EXPECT_NE(provider->errorString().find(libtiffSays), std::string::npos) << provider->errorString();
  }
}

}  // namespace
}  // namespace image_provider_test
