// The tile helpers every image provider shares: tiled-image geometry, cutting, padding, turning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "algotest/mathutils/vect.h"

class ImageSplit;

namespace image_tiles {

constexpr int KTileSide = 512;
constexpr int KTileStep = KTileSide - 1;
constexpr int KTileBytes = KTileSide * KTileSide * 4;

// Tiles of a side: (side - 2) / 511 + 1.
int tileCount(int side);
// Tiles of a width x height grid, in 64 bits: a header may state any size.
int64_t gridTileCount(int64_t width, int64_t height);
// The tiles a megapixel limit allows: twice the tiles of its area, so that a picture of ordinary
// shape at the limit opens at the limit, while a long narrow one that would fill hundreds of
// nearly empty tiles is reduced further.
int64_t tileBudgetOfMegapixels(float megapixels);
// The largest size of a width x height picture's shape (each side at least one pixel) whose grid
// holds at most `budget` tiles; none when even one tile row or column is too many.
std::optional<std::pair<float, float>> largestSizeWithinTiles(float width, float height, int64_t budget);
// Gives `split` the grid of a width x height picture with no tiles; false (logged, the split left
// empty) when the grid would exceed the tiled image's tile limit.
bool setGeometry(ImageSplit& split, int width, int height);

// True when the upper-cased last path component ends with one of the camera-raw endings.
bool isRawFormat(const std::string& path);

// Widens rows first .. first + rows - 1 (width * 4 bytes apart) from packed RGB to RGBA in place.
void RGBtoRGBA(uint8_t* buffer, int width, int rows, int first);
// Packs count RGBA pixels to RGB in place from the start.
void RGBAtoRGB(uint8_t* buffer, int count);
// Every alpha other than 0 and 255 becomes 255.
void setOpaqueHalfTransparentPixels(uint8_t* rgba, int width, int height);

// Copies tile column c out of a band of bandRows rows (512, or all rows of a shorter picture) into
// the 512 x 512 tile; the pixels copied per row. Modes 0..2 cut from the left; mode 3 from the
// right end, the first tile right-aligned. Mode 1 puts a short band in the tile's last rows, which
// its quarter turn makes the first columns; the tile's other rows are left for the padding.
int getTextureBufferFromTexturesRow(uint8_t* tile, const uint8_t* band, int bandRows, int c, const ImageSplit& split,
                                    int mode);
// Pads the last tile row and column by repeating the last valid row and pixel.
void fillEmptyRowsAndCols(uint8_t* tile, int side, int c, int r, const ImageSplit& split);
// Turns a square RGBA buffer by quarter turns clockwise, in place.
void rotateArray(uint8_t* buffer, int side, int quarterTurns);
// A counted RGBA texture of side x side (zero-filled without pixels); throws PEMemoryError.
unsigned mallocTextureWithData(int side, const uint8_t* pixels);
// Gives tile `index` of the split its texture and/or undo blob by the open mode (bits 1 and 2);
// throws PEMemoryError or PEDiskSpaceError when GL or the store refuses.
void storeTile(ImageSplit& split, int index, const uint8_t* tile, uint64_t openMode);
// The drawing origin of band i for a rotation code.
vect2<int> getStartPointForOrientation(int code, int width, int height, int band, int step);

}  // namespace image_tiles
