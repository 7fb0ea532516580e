// The tiled image: tiling rule, seams, pixel round trips through textures and undo files, copies.
#include "OpenGL/PhotoEditor/ImageSplit.h"

#include "EditorTest.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"

#include <algorithm>
#include <tuple>

namespace {

using mendora_test::patternPixels;
using mendora_test::readTexture;
using TiledImage = mendora_test::EditorTest;

// The buffer starts as 0xCD bytes, so a test can see which bytes the reader left untouched; the
// grid-beyond-the-limit test expects all of them to stay 0xCD.
std::vector<uint8_t> readRect(const ImageSplit& image, int x, int y, int width, int height, bool fromUndoFiles) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xCD);
  image.getPixelsInRect(pixels.data(), x, y, width, height, 0, fromUndoFiles);
  return pixels;
}

// The RGBA bytes of one pixel of a tile, in the tile's own coordinates.
std::vector<uint8_t> tilePixel(const ImageSplit& image, int index, int x, int y) {
  // The whole tile texture is read, tex_size by tex_size pixels, and the pixel sits at byte (y *
  // tex_size + x) * 4; for pixel (511, 40) of a 512 tile that is (40 * 512 + 511) * 4.
  const std::vector<uint8_t> tile = readTexture(image.m_texture_arr[index], image.tex_size);
  const size_t at = (static_cast<size_t>(y) * image.tex_size + x) * 4;
  return {tile.begin() + at, tile.begin() + at + 4};
}

// Indexes a tightly packed caller image of `width` pixels per row, the same way tilePixel indexes
// a tile.
std::vector<uint8_t> imagePixel(const std::vector<uint8_t>& pixels, int width, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  return {pixels.begin() + at, pixels.begin() + at + 4};
}

// width, height -> tile columns, tile rows, reserved width, reserved height with 512-pixel tiles.
class TilingRule : public testing::TestWithParam<std::tuple<int, int, int, int, int, int>> {};

// Neighbouring tiles share one pixel column or row, so each tile after the first adds tex_size - 1
// pixels and the reserved size is 512 + (n - 1) * 511.
TEST_P(TilingRule, GridCoversTheImageWithOnePixelOverlap) {
  const auto [width, height, columns, rows, reservedWidth, reservedHeight] = GetParam();
  const ImageSplit image(width, height, 512);
  EXPECT_EQ(image.num_w, columns);
  EXPECT_EQ(image.num_h, rows);
  EXPECT_EQ(image.reserved_width, reservedWidth);
  EXPECT_EQ(image.reserved_height, reservedHeight);
  EXPECT_EQ(image.getImageSize().x, width);
  EXPECT_EQ(image.getImageStart().x, 0);
  // A fresh image has created no textures yet, so it counts no raw bytes.
  EXPECT_EQ(image.getUsedRawSizeInBytes(), 0);
}

// Traced through the rule: 513 needs a second column, giving 512 + 511 = 1023; 1024 is one more
// than two columns cover, so it takes three (1534); 6000 takes 12 columns, 512 + 11 * 511 = 6133;
// 0 and 1 still get one tile; the last width fills 512 columns exactly, which is the tile limit
// and is still accepted.
INSTANTIATE_TEST_SUITE_P(Sizes, TilingRule,
                         testing::Values(std::make_tuple(512, 512, 1, 1, 512, 512),
                                         std::make_tuple(513, 512, 2, 1, 1023, 512),
                                         std::make_tuple(1023, 1024, 2, 3, 1023, 1534),
                                         std::make_tuple(1024, 1024, 3, 3, 1534, 1534),
                                         std::make_tuple(1, 1, 1, 1, 512, 512),
                                         std::make_tuple(0, 0, 1, 1, 512, 512),
                                         std::make_tuple(6000, 4000, 12, 8, 6133, 4089),
                                         std::make_tuple(512 * 511 + 1, 1, 512, 1, 512 * 511 + 1, 512)));

TEST_F(TiledImage, GridBeyondTheTileLimitLeavesAnEmptyImage) {
  // Four-pixel tiles: 33 x 16 tiles, 16 more than an image holds.
  testing::internal::CaptureStderr();
  // Columns are (100 - 1) / 3 rounded up, 33, and rows (49 - 1) / 3, 16, because four-pixel tiles
  // overlap by one and each adds three pixels.
  ImageSplit image(100, 49, 4);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ImageSplit: a 100 x 49 image needs 33 x 16 tiles of 4 pixels, more than the 512 tiles"),
            std::string::npos)
      << log;
  // The refused grid leaves the geometry a default-constructed image has.
  EXPECT_TRUE(image.isSameGeometry(ImageSplit()));

  // The pixel operations find no tile to touch.
  std::vector<uint8_t> pixels = patternPixels(100, 49, 1);
  // Both writers, with and without undo, run without error and change nothing.
  image.setPixelsInRect(pixels.data(), 0, 0, 100, 49, 0, false, nullptr, false);
  image.setPixelsInRectWithUndo(pixels.data(), 0, 0, 100, 49, 0, false, true, nullptr, false, 0, 1, nullptr);
  EXPECT_EQ(readRect(image, 0, 0, 4, 4, false), std::vector<uint8_t>(4 * 4 * 4, 0xCD));
  // No texture is created and no undo file is saved for the refused image.
  EXPECT_EQ(editor().getTextureCount(), 0);
  EXPECT_TRUE(store().blobs.empty());
}

// A 600-pixel-wide image has two tile columns and one row, so the valid indices are 0 and 1; the
// regex escapes the brackets of the message.
TEST(TiledImageDeathTest, TileIndexOutsideTheGridAborts) {
  EXPECT_DEATH(
      {
        ImageSplit image(600, 100, 512);
        image.prepareTextureForChanges(2, false);
      },
      "checkTextureIndex: Texture index 2 is out of range \\[0,2\\)");
  // A negative index is rejected the same way on the path that loads from an undo file.
  EXPECT_DEATH(
      {
        ImageSplit image(600, 100, 512);
        image.loadTextureFromUndoFileByIndex(-1, 0);
      },
      "Texture index -1 is out of range \\[0,2\\)");
}

// 1100 x 600 gives 3 tile columns and 2 rows, stored row by row, so tile 1 is column 1 of row 0
// and tile 4 is column 1 of row 1.
TEST_F(TiledImage, PixelsRoundTripAcrossSeamsAndSeamPixelsReachBothTiles) {
  const int width = 1100, height = 600;
  ImageSplit image(width, height, 512);
  std::vector<uint8_t> pixels = patternPixels(width, height, 1);
  image.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);

  EXPECT_EQ(readRect(image, 0, 0, width, height, false), pixels);
  // Image column 511 is the seam: it is column 511 of tile 0 and column 0 of tile 1.
  EXPECT_EQ(tilePixel(image, 0, 511, 40), imagePixel(pixels, width, 511, 40));
  EXPECT_EQ(tilePixel(image, 1, 0, 40), imagePixel(pixels, width, 511, 40));
  // Tile 1 starts at image x 511, so its x 300 is image x 811; its row 511 is the horizontal seam,
  // which is row 0 of tile 4.
  EXPECT_EQ(tilePixel(image, 1, 300, 511), imagePixel(pixels, width, 811, 511));
  EXPECT_EQ(tilePixel(image, 4, 300, 0), imagePixel(pixels, width, 811, 511));
  // Six full 512 x 512 RGBA tiles now have textures.
  EXPECT_EQ(image.getUsedRawSizeInBytes(), 6 * 512 * 512 * 4);

  // An inner rectangle with a row pitch wider than its pixels, read back the same way.
  const int stride = 64 * 4 + 12;
  // The patch is 30 rows of 268 bytes: 256 bytes of pixels and 12 bytes of padding, filled with a
  // byte pattern so that every pixel differs.
  std::vector<uint8_t> patch(static_cast<size_t>(stride) * 30);
  for (size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<uint8_t>(i * 13);
  // The rectangle spans x 480 to 543 and y 495 to 524, crossing both the vertical seam at 511 and
  // the horizontal one.
  image.setPixelsInRect(patch.data(), 480, 495, 64, 30, stride, false, nullptr, false);
  std::vector<uint8_t> back(patch.size(), 0);
  image.getPixelsInRect(back.data(), 480, 495, 64, 30, stride, false);
  // Only the 64 * 4 pixel bytes of each row are compared; the padding of `back` is not part of the
  // rectangle.
  for (int row = 0; row < 30; ++row)
    EXPECT_TRUE(std::equal(patch.begin() + row * stride, patch.begin() + row * stride + 64 * 4,
                           back.begin() + row * stride))
        << "row " << row;
  // Pixel (479, 500) lies just left of the rectangle and must not have been written.
  EXPECT_EQ(imagePixel(readRect(image, 0, 0, width, height, false), width, 479, 500),
            imagePixel(pixels, width, 479, 500))
      << "pixels beside the rectangle keep their values";
}

// Two tile columns: tile 0 covers x 0 to 511 and tile 1 starts at 511.
TEST_F(TiledImage, RectangleStartingOnTheSeamLeavesTheTileBeforeIt) {
  ImageSplit image(1100, 100, 512);
  std::vector<uint8_t> black(1100 * 100 * 4, 0);
  image.setPixelsInRect(black.data(), 0, 0, 1100, 100, 0, false, nullptr, false);
  std::vector<uint8_t> white(20 * 10 * 4, 255);
  image.setPixelsInRect(white.data(), 511, 5, 20, 10, 0, false, nullptr, false);

  // A rectangle whose left edge is the seam column is written into tile 1 only, so tile 0's copy
  // of column 511 stays black.
  EXPECT_EQ(tilePixel(image, 0, 511, 8), std::vector<uint8_t>(4, 0)) << "tile column 0 is not visited";
  EXPECT_EQ(tilePixel(image, 1, 0, 8), std::vector<uint8_t>(4, 255));
  // The reader takes a seam pixel from the higher tile column.
  EXPECT_EQ(readRect(image, 511, 8, 1, 1, false), std::vector<uint8_t>(4, 255));
}

// The write covers x 0 to 510, all inside tile 0; tile 1 is then released so it has no texture at
// all.
TEST_F(TiledImage, MissingTilesReadAsTransparentBlack) {
  ImageSplit image(600, 40, 512);
  std::vector<uint8_t> pixels = patternPixels(600, 40, 2);
  image.setPixelsInRect(pixels.data(), 0, 0, 511, 40, 0, false, nullptr, false);
  ASSERT_NE(image.m_texture_arr[0], 0u);
  image.releaseTexture(1);

  // Columns 520 to 599 lie only in tile 1, which has no texture, so they read as zero bytes rather
  // than 0xCD.
  const std::vector<uint8_t> tail = readRect(image, 520, 0, 80, 40, false);
  EXPECT_EQ(tail, std::vector<uint8_t>(tail.size(), 0));
  // Nothing was saved yet, so reading from undo files gives zeros for the whole image.
  EXPECT_EQ(readRect(image, 0, 0, 600, 40, true), std::vector<uint8_t>(600 * 40 * 4, 0)) << "no undo files yet";
}

// Rows of 40 bytes: 32 bytes for eight pixels plus 8 bytes of padding, every byte 7.
TEST_F(TiledImage, ForceOpaqueSetsAlphaOfTheCallersRows) {
  ImageSplit image(8, 4, 512);
  const int stride = 8 * 4 + 8;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * 4, 7);
  // With forceOpaque set, the alpha bytes are written into the caller's own buffer, which the loop
  // below checks.
  image.setPixelsInRect(pixels.data(), 0, 0, 8, 4, stride, true, nullptr, false);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(pixels[row * stride + 7 * 4 + 3], 255) << "row " << row;
    EXPECT_EQ(pixels[row * stride + 8 * 4 + 3], 7) << "row padding untouched, row " << row;
  }
  // The stored pixel keeps the colour bytes 7 and has alpha 255.
  EXPECT_EQ(readRect(image, 7, 3, 1, 1, false), (std::vector<uint8_t>{7, 7, 7, 255}));
}

// A 1 x 1 image still takes a whole 512 tile, and both the texture and the undo file must return
// the one pixel.
TEST_F(TiledImage, OnePixelImageThroughTextureAndUndoFile) {
  ImageSplit image(1, 1, 512);
  std::vector<uint8_t> pixel = {10, 20, 30, 40};
  image.setPixelsInRect(pixel.data(), 0, 0, 1, 1, 0, false, nullptr, false);
  image.saveUndoFiles(0, 0);
  EXPECT_EQ(readRect(image, 0, 0, 1, 1, false), pixel);
  EXPECT_EQ(readRect(image, 0, 0, 1, 1, true), pixel);
  // A progress range from 0 to 0 produces no progress reports.
  EXPECT_TRUE(ui().progress().empty());
}

TEST_F(TiledImage, AllFiveHundredTwelveTilesSurviveDroppingTheirTextures) {
  // Four-pixel tiles keep the full grid of the tile limit small: 32 x 16 tiles.
  const int width = 32 * 3 + 1, height = 16 * 3 + 1;
  // 97 x 49 with four-pixel tiles gives (96 / 3) = 32 columns and (48 / 3) = 16 rows, exactly the
  // limit.
  ImageSplit image(width, height, 4);
  ASSERT_EQ(image.num_w * image.num_h, ImageSplit::KMaxTextures);
  std::vector<uint8_t> pixels = patternPixels(width, height, 3);
  image.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  image.saveUndoFiles(0, 1);
  // With the range 0 to 1, saving reports once per tile, 512 times, ending at 1.0.
  ASSERT_EQ(ui().progress().size(), 512u);
  EXPECT_DOUBLE_EQ(ui().progress().back(), 1.0);

  // Dropping every texture leaves the undo files, which must still hold every pixel.
  image.destroyTextures();
  EXPECT_EQ(image.getNumMissingTextures(), 512);
  EXPECT_EQ(readRect(image, 0, 0, width, height, true), pixels);
  // Each missing texture is rebuilt from its undo file.
  image.loadMissingTextures(0, 0);
  EXPECT_EQ(image.getNumMissingTextures(), 0);
  EXPECT_EQ(readRect(image, 0, 0, width, height, false), pixels);
}

TEST_F(TiledImage, ProgressReportsFollowTheirRanges) {
  // 1100 x 40 has three tiles in one row.
  ImageSplit image(1100, 40, 512);
  std::vector<uint8_t> pixels = patternPixels(1100, 40, 4);
  image.setPixelsInRect(pixels.data(), 0, 0, 1100, 40, 0, false, nullptr, false);
  image.saveUndoFiles(0, 0);
  image.destroyTextures();
  // An empty range, 0.5 to 0.5, reports nothing even though three tiles are loaded.
  image.loadMissingTextures(0.5, 0.5);
  EXPECT_TRUE(ui().progress().empty());

  image.destroyTextures();
  // From 0 to 0.5 over three tiles, the reports are 0.5 * 1/3, 0.5 * 2/3 and 0.5.
  image.loadMissingTextures(0, 0.5);
  EXPECT_EQ(ui().progress(), (std::vector<double>{0.5 / 3, 1.0 / 3, 0.5}));
}

TEST_F(TiledImage, WritingWithUndoKeepsTheScreenAndFillsNewUndoFiles) {
  const int width = 600, height = 40;
  ImageSplit image(width, height, 512);
  std::vector<uint8_t> pixels = patternPixels(width, height, 5);
  // Only tile 1 has a texture and an undo file; tile 0 has neither.
  image.setPixelsInRect(pixels.data() + 511 * 4, 511, 0, 89, 40, width * 4, false, nullptr, false);
  // The write started on the seam, so tile 0 is not visited; releasing it makes sure it has no
  // texture.
  image.releaseTexture(0);
  image.saveUndoFiles(0, 0);
  // An index of 0 means the tile has no undo file.
  ASSERT_EQ(image.texture_presave_index[0], 0);
  const int oldUndoFile = image.texture_presave_index[1];
  const unsigned shown = image.m_texture_arr[1];

  std::vector<uint8_t> white(20 * 10 * 4, 255);
  unsigned replaced[ImageSplit::KMaxTextures] = {};
  // The eighth argument is false here, so the screen texture is not reloaded, and the texture that
  // is superseded is reported in `replaced`.
  image.setPixelsInRectWithUndo(white.data(), 500, 5, 20, 10, 0, false, false, nullptr, false, 0, 0, replaced);

  EXPECT_EQ(image.m_texture_arr[1], shown) << "the screen keeps the old pixels";
  EXPECT_EQ(replaced[1], shown);
  EXPECT_EQ(image.m_texture_arr[0], 0u);
  // Tile 1's old undo file is replaced, so it is the only file deleted.
  EXPECT_EQ(store().deleted, std::vector<int>{oldUndoFile});
  std::vector<uint8_t> expected = pixels;
  // The expected undo contents: zeros for tile 0's x 0 to 510, the pattern for tile 1, and the
  // white rectangle over x 500 to 519 and y 5 to 14.
  for (int x = 0; x < 511; ++x)
    for (int y = 0; y < height; ++y) std::fill_n(&expected[(y * width + x) * 4], 4, 0);
  for (int y = 5; y < 15; ++y) std::fill_n(&expected[(y * width + 500) * 4], 20 * 4, 255);
  EXPECT_EQ(readRect(image, 0, 0, width, height, true), expected) << "zeros around the rectangle in tile 0";

  // The caller takes the replaced texture over and brings the screen up to date.
  unsigned handedOver = replaced[1];
  // Clearing the slot and dropping the reference leaves tile 1 missing, so loadMissingTextures
  // builds it from the new undo file.
  image.m_texture_arr[1] = 0;
  editor().releaseTextureReference(handedOver);
  image.loadMissingTextures(0, 0);
  EXPECT_EQ(readRect(image, 0, 0, width, height, false), expected);
}

TEST_F(TiledImage, WritingWithUndoAndReloadReleasesTheOldTextures) {
  // A 40 x 40 image is one tile.
  ImageSplit image(40, 40, 512);
  std::vector<uint8_t> pixels = patternPixels(40, 40, 6);
  image.setPixelsInRect(pixels.data(), 0, 0, 40, 40, 0, false, nullptr, false);
  image.saveUndoFiles(0, 0);
  std::vector<uint8_t> patch = patternPixels(4, 4, 7);
  // With the reload argument true and the range 0.2 to 0.4, the one tile reports 0.4 once.
  image.setPixelsInRectWithUndo(patch.data(), 30, 30, 4, 4, 0, false, true, nullptr, false, 0.2, 0.4, nullptr);

  EXPECT_EQ(ui().progress(), std::vector<double>{0.4});
  // The reloaded texture takes the place of the old one, so the editor still holds a single
  // texture.
  EXPECT_EQ(editor().getTextureCount(), 1);
  std::vector<uint8_t> expected = pixels;
  // Each patch row is 4 pixels, 16 bytes, copied into rows 30 to 33 at column 30.
  for (int y = 0; y < 4; ++y) std::copy_n(&patch[y * 16], 16, &expected[((30 + y) * 40 + 30) * 4]);
  EXPECT_EQ(readRect(image, 0, 0, 40, 40, false), expected);
}

// Bytes added to (or taken from) one tile's undo file; with or without handing the textures out.
class DamagedUndoFile : public TiledImage, public testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(DamagedUndoFile, InTheMiddleOfTheRangeLeavesEveryTileAsItWas) {
  // extraBytes lengthens or shortens the middle tile's undo file; handOutTextures decides whether
  // a `replaced` array is passed.
  const auto [extraBytes, handOutTextures] = GetParam();
  const int width = 1100, height = 40;
  ImageSplit image(width, height, 512);
  std::vector<uint8_t> pixels = patternPixels(width, height, 11);
  image.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  image.saveUndoFiles(0, 0);
  const std::vector<unsigned> textures(image.m_texture_arr, image.m_texture_arr + 3);
  const std::vector<int> undoFiles(image.texture_presave_index, image.texture_presave_index + 3);
  std::vector<uint8_t>& middle = store().blobs[undoFiles[1]];
  // The length is taken before the resize; -512 * 512 * 4 leaves the file empty.
  const int damagedLength = static_cast<int>(middle.size()) + extraBytes;
  middle.resize(middle.size() + extraBytes);
  // The blob count before the call lets the test see that new undo files saved during the failed
  // call are removed again.
  const size_t blobsBefore = store().blobs.size();

  // The rectangle covers part of each of the three tiles, so every old undo file is read.
  std::vector<uint8_t> white(1000 * 10 * 4, 255);
  unsigned replaced[ImageSplit::KMaxTextures] = {};
  testing::internal::CaptureStderr();
  // A damaged file is not a full disk: the user is told something else.
  EXPECT_THROW(image.setPixelsInRectWithUndo(white.data(), 50, 5, 1000, 10, 0, false, true, nullptr, false, 0, 1,
                                             handOutTextures ? replaced : nullptr),
               PEUndoFileDamagedError);
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string expectedLine = "setPixelsInRectWithUndo: undo file " + std::to_string(undoFiles[1]) + " is " +
                                   std::to_string(damagedLength) + " bytes, expected " +
                                   std::to_string(512 * 512 * 4);
  EXPECT_NE(log.find(expectedLine), std::string::npos) << log;

  // Every tile keeps its texture, its undo file and a single reference, and no entry of `replaced`
  // is filled.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(image.m_texture_arr[i], textures[i]) << "tile " << i;
    EXPECT_EQ(image.texture_presave_index[i], undoFiles[i]) << "tile " << i;
    EXPECT_EQ(editor().getTextureRefCounter(textures[i]), 1) << "tile " << i;
    EXPECT_EQ(replaced[i], 0u) << "tile " << i;
  }
  EXPECT_EQ(editor().getTextureCount(), 3);
  // Every deleted id is above the three old ones, so only files saved during the failed call went
  // away.
  for (int id : store().deleted) EXPECT_GT(id, undoFiles[2]) << "an old undo file was deleted";
  EXPECT_EQ(store().blobs.size(), blobsBefore) << "the new undo file of the tile before is released again";
  EXPECT_EQ(readRect(image, 0, 0, width, height, false), pixels);

  // Each undo file is still held exactly once: one release deletes all three.
  store().deleted.clear();
  image.releaseTexturesAndUndoFiles();
  std::vector<int> deleted = store().deleted;
  // The deletions are sorted because the test does not depend on the order of release.
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, undoFiles);
}

TEST_F(TiledImage, WritingWithUndoReadsEachOldUndoFileOnce) {
  const int width = 1100, height = 40;
  ImageSplit image(width, height, 512);
  std::vector<uint8_t> pixels = patternPixels(width, height, 13);
  image.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  image.saveUndoFiles(0, 0);
  // The load counter is reset after the save, so only loads done by the write below are counted.
  store().loads = 0;
  // A piece of each of the three tiles: each keeps old pixels around the rectangle.
  std::vector<uint8_t> white(1000 * 10 * 4, 255);
  image.setPixelsInRectWithUndo(white.data(), 50, 5, 1000, 10, 0, false, false, nullptr, false, 0, 0, nullptr);
  // Each of the three tiles has its old undo file read once, so the old pixels around the
  // rectangle can be kept.
  EXPECT_EQ(store().loads, 3);
}

// -4 and 4 truncate or lengthen the file by one pixel; -512 * 512 * 4 empties it.
INSTANTIATE_TEST_SUITE_P(Lengths, DamagedUndoFile,
                         testing::Values(std::make_tuple(-4, false), std::make_tuple(-4, true),
                                         std::make_tuple(4, false), std::make_tuple(-512 * 512 * 4, true)));

// A full disk refuses the new undo files at the first tile or after some were saved: the range keeps
// its pixels, textures, undo files and counts, and the new undo files saved are released again.
TEST_F(TiledImage, AStoreRefusingANewUndoFileLeavesEveryTileAsItWas) {
  // With 0 accepted saves the first new undo file is refused; with 2, tiles 0 and 1 are saved and
  // tile 2 is refused.
  for (const int acceptedSaves : {0, 2}) {
    SCOPED_TRACE(testing::Message() << acceptedSaves << " saves accepted");
    const int width = 1100, height = 40;
    ImageSplit image(width, height, 512);
    const std::vector<uint8_t> pixels = patternPixels(width, height, 12);
    // The writer takes a non-const pointer; forceOpaque is false, so the const pixels are not
    // written.
    image.setPixelsInRect(const_cast<uint8_t*>(pixels.data()), 0, 0, width, height, 0, false, nullptr, false);
    image.saveUndoFiles(0, 0);
    const std::vector<unsigned> textures(image.m_texture_arr, image.m_texture_arr + 3);
    const std::vector<int> undoFiles(image.texture_presave_index, image.texture_presave_index + 3);
    const size_t blobsBefore = store().blobs.size();
    store().deleted.clear();

    std::vector<uint8_t> white(1000 * 10 * 4, 255);
    store().savesBeforeRefusal = acceptedSaves;
    EXPECT_THROW(image.setPixelsInRectWithUndo(white.data(), 50, 5, 1000, 10, 0, false, true, nullptr, false, 0, 1,
                                               nullptr),
                 PEDiskSpaceError);
    // -1 lifts the refusal again for the next iteration.
    store().savesBeforeRefusal = -1;

    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(image.m_texture_arr[i], textures[i]) << "tile " << i;
      EXPECT_EQ(image.texture_presave_index[i], undoFiles[i]) << "tile " << i;
      EXPECT_EQ(editor().getTextureRefCounter(textures[i]), 1) << "tile " << i;
    }
    EXPECT_EQ(readRect(image, 0, 0, width, height, false), pixels);
    EXPECT_EQ(readRect(image, 0, 0, width, height, true), pixels) << "the undo files hold the old pixels";
    std::vector<int> released = store().deleted;
    // Each new file that was accepted before the refusal is deleted once more.
    EXPECT_EQ(released.size(), static_cast<size_t>(acceptedSaves)) << "the new undo files saved are released";
    for (int id : released) EXPECT_GT(id, undoFiles[2]) << "an old undo file was deleted";
    EXPECT_EQ(store().blobs.size(), blobsBefore);
  }
}

TEST_F(TiledImage, CopiesShareTilesUntilOneChanges) {
  // 600 x 30 is two tile columns.
  ImageSplit original(600, 30, 512);
  std::vector<uint8_t> pixels = patternPixels(600, 30, 8);
  original.setPixelsInRect(pixels.data(), 0, 0, 600, 30, 0, false, nullptr, false);

  ImageSplit copy;
  // The copy registers the original's textures rather than making new ones, so tile 0 now has two
  // references.
  copy.copyAndRegisterTextures(original);
  EXPECT_TRUE(copy.isSameGeometry(original));
  EXPECT_EQ(copy.m_texture_arr[0], original.m_texture_arr[0]);
  EXPECT_EQ(editor().getTextureRefCounter(original.m_texture_arr[0]), 2);
  EXPECT_NE(copy.texture_presave_index[0], 0) << "the copy saved its changed tiles";
  EXPECT_EQ(original.texture_presave_index[0], 0) << "in the copy only";

  std::vector<uint8_t> red = {255, 0, 0, 255};
  // Writing one pixel gives the copy its own tile 0 texture, and the original's pixels stay as
  // they were.
  copy.setPixelsInRect(red.data(), 3, 3, 1, 1, 0, false, nullptr, false);
  EXPECT_NE(copy.m_texture_arr[0], original.m_texture_arr[0]);
  EXPECT_EQ(readRect(original, 0, 0, 600, 30, false), pixels);
  EXPECT_EQ(readRect(copy, 3, 3, 1, 1, false), red);

  ImageSplit undoOnly;
  // Only undo files are taken, so a tile that was drawn into after its save has nothing to build a
  // texture from.
  undoOnly.copyWithoutTextures(copy);
  EXPECT_EQ(undoOnly.getNumMissingTextures(), 1) << "tile 0 changed after its save, tile 1 did not";
  // Collecting fills the missing slots, and tile 1 ends up sharing the copy's texture.
  undoOnly.collectExistingTextures();
  EXPECT_EQ(undoOnly.m_texture_arr[1], copy.m_texture_arr[1]);
  EXPECT_EQ(undoOnly.getNumMissingTextures(), 0);

  ImageSplit shape;
  // Only the grid is copied: there are no textures and no undo files.
  shape.copyGeometry(original);
  EXPECT_TRUE(shape.isSameGeometry(original));
  EXPECT_EQ(shape.m_texture_arr[0], 0u);
  EXPECT_EQ(shape.texture_presave_index[0], 0);
}

TEST_F(TiledImage, UndoFileByIndexAndRecreatedTextures) {
  ImageSplit image(30, 30, 512);
  std::vector<uint8_t> before = patternPixels(30, 30, 9), after = patternPixels(30, 30, 10);
  image.setPixelsInRect(before.data(), 0, 0, 30, 30, 0, false, nullptr, false);
  image.saveUndoFiles(0, 0);
  int beforeFile = image.texture_presave_index[0];
  // Drawing releases the tile's reference to this file, so the extra reference keeps it alive to
  // be loaded below.
  editor().incUndoFileRefCount(beforeFile);  // held as an undo record would hold it
  image.setPixelsInRect(after.data(), 0, 0, 30, 30, 0, false, nullptr, false);
  EXPECT_EQ(image.texture_presave_index[0], 0) << "drawing releases the tile's undo file";

  // The tile's texture is built from the older undo file, so the first pattern is shown again.
  image.loadTextureFromUndoFileByIndex(0, beforeFile);
  EXPECT_EQ(readRect(image, 0, 0, 30, 30, false), before);

  // A lost context: the names are forgotten, not released, and the tile is read again.
  unsigned lost = image.m_texture_arr[0];
  // The old name is not released here, so the test releases it below; together with the extra
  // undo-file reference, this leaves every count balanced.
  image.recreateGLResources();
  EXPECT_NE(image.m_texture_arr[0], 0u);
  EXPECT_EQ(readRect(image, 0, 0, 30, 30, false), before);
  editor().releaseTextureReference(lost);
  editor().releaseUndoFileReference(beforeFile);
}

}  // namespace
