// Opening and saving TIFF files: every orientation of striped and tiled files, reduced openings,
// the alpha rules, damaged files and the tags of a saved file.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>

#include "ProviderTest.h"
#include "algotest/algotest/ImageResizer.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"

namespace image_provider_test {
namespace {

const std::string KGoExtendedImages = "/usr/share/gocode/src/golang.org/x/image/testdata/";

struct TiffLayout {
  int orientation = 1;
  int tileSide = 0;  // 0: strips
  int rowsPerStrip = 64;
  bool unassociatedAlpha = false;
};

// Writes the picture's RGBA pixels as stored rows with the given orientation tag and layout.
void writeTiff(const std::string& path, const Picture& picture, const TiffLayout& layout) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.unassociatedAlpha ? 4 : 3);
  if (layout.unassociatedAlpha) TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
  const int channels = layout.unassociatedAlpha ? 4 : 3;
  auto sample = [&](int x, int y, int c) { return picture.rgba[(size_t(y) * picture.width + x) * 4 + c]; };
  if (layout.tileSide > 0) {
    const int side = layout.tileSide;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
    std::vector<uint8_t> tile(size_t(side) * side * channels);
    for (int ty = 0; ty < picture.height; ty += side) {
      for (int tx = 0; tx < picture.width; tx += side) {
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = ty; y < std::min(ty + side, picture.height); ++y) {
          for (int x = tx; x < std::min(tx + side, picture.width); ++x) {
            for (int c = 0; c < channels; ++c) tile[(size_t(y - ty) * side + x - tx) * channels + c] = sample(x, y, c);
          }
        }
        ASSERT_GE(TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0), 0);
      }
    }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    std::vector<uint8_t> row(size_t(picture.width) * channels);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        for (int c = 0; c < channels; ++c) row[size_t(x) * channels + c] = sample(x, y, c);
      }
      ASSERT_GE(TIFFWriteScanline(tiff, row.data(), y, 0), 0);
    }
  }
  TIFFClose(tiff);
}

// The stored picture as the orientation tag says it is displayed.
Picture upright(const Picture& s, int o) {
  const bool transposed = o >= 5 && o <= 8;
  Picture u{transposed ? s.height : s.width, transposed ? s.width : s.height, {}};
  u.rgba.resize(s.rgba.size());
  const int W = s.width, H = s.height;
  for (int i = 0; i < u.height; ++i) {
    for (int j = 0; j < u.width; ++j) {
      int x = j, y = i;
      switch (o) {
        case 2: x = W - 1 - j; break;
        case 3: x = W - 1 - j; y = H - 1 - i; break;
        case 4: y = H - 1 - i; break;
        case 5: x = i; y = j; break;
        case 6: x = i; y = H - 1 - j; break;
        case 7: x = W - 1 - i; y = H - 1 - j; break;
        case 8: x = W - 1 - i; y = j; break;
        default: break;
      }
      std::memcpy(&u.rgba[(size_t(i) * u.width + j) * 4], &s.rgba[(size_t(y) * W + x) * 4], 4);
    }
  }
  return u;
}

class TiffOpening : public ProviderTest {
 protected:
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
  for (int tileSide : {0, 64}) {
    for (int o = 1; o <= (tileSide ? 4 : 8); ++o) {
      SCOPED_TRACE("orientation " + std::to_string(o) + (tileSide ? " tiled" : " striped"));
      char name[32];
      std::snprintf(name, sizeof name, "o%dt%d.tif", o, tileSide);
      const std::string path = file(name);
      writeTiff(path, stored, {o, tileSide, 100});
      int result = 0;
      auto provider = open(path, result);
      ASSERT_TRUE(dynamic_cast<TIFFImageProvider*>(provider.get()));
      ASSERT_EQ(result, 0);
      EXPECT_EQ(largestDifference(readTiles(*provider->imageSplit()), upright(stored, o)), 0);
    }
  }
}

TEST_F(TiffOpening, TiledFilesTurnedAQuarterTurnAreRefused) {
  const Picture stored = smoothPicture(100, 80);
  for (int o = 5; o <= 8; ++o) {
    writeTiff(file("t.tif"), stored, {o, 16, 0});
    int result = 0;
    auto provider = open(file("t.tif"), result);
    EXPECT_EQ(result, -1) << o;
    EXPECT_EQ(provider->imageSplit()->num_w, 0);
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
  ASSERT_LT(selected.width, selected.height);
  EXPECT_EQ(provider->imageSplit()->image_width, int(selected.width));
  EXPECT_EQ(provider->imageSplit()->image_height, int(selected.height));
  Picture reduced{int(selected.height), int(selected.width), {}};
  reduced.rgba.resize(size_t(reduced.width) * reduced.height * 4);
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
    TIFFImageProvider::applyAlphaRules(reference.rgba.data(), reference.rgba.size() / 4, false, true);
    EXPECT_EQ(largestDifference(readTiles(*provider->imageSplit()), reference), 0);
  }
}

TEST_F(TiffOpening, AlphaRulesOnUnassociatedAlpha) {
  Picture stored{2, 1, {200, 100, 50, 128, 10, 20, 30, 0}};
  writeTiff(file("alpha.tif"), stored, {1, 0, 1, true});
  struct Case {
    bool fix, mix;
    std::vector<uint8_t> expected;
  };
  for (const Case& c : {Case{false, true, {100, 50, 25, 255, 0, 0, 0, 255}},
                        Case{true, true, {199, 100, 50, 255, 0, 0, 0, 0}}}) {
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
    provider.setSelectedSize({300, 200});
    EXPECT_EQ(provider.splitImage(), -1) << keep;
    EXPECT_EQ(provider.imageSplit()->num_w, 0);
  }
}

}  // namespace
}  // namespace image_provider_test
