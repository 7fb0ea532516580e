// Tile geometry, cutting, padding and turning shared by the image providers.
#include "iOSUtils/ImageProvider/ImageTiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstring>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"

namespace image_tiles {
namespace {

// Holds 25 endings, all upper case, because isRawFormat upper-cases the extension before
// comparing.
constexpr std::array<const char*, 25> KRawEndings = {"NEF", "NRW", "ORF", "R3D", "SRW", "X3F", "PTX", "PEF", "RAF",
                                                     "DNG", "3FR", "ARW", "SRF", "SR2", "BAY", "CRW", "CR2", "DCR",
                                                     "KDC", "RW2", "ERF", "MEF", "MRW", "RAW", "RWL"};

// Treats the buffer as 32-bit RGBA pixels stored row-major with `side` pixels per row.
uint32_t* pixelAt(uint8_t* buffer, int side, int row, int column) {
  return reinterpret_cast<uint32_t*>(buffer) + static_cast<size_t>(row) * side + column;
}

}  // namespace

// Neighbouring tiles share one pixel, since the step is 511 and a tile is 512 wide. A side of 512
// gives 1 tile, a side of 513 or 1023 gives 2, and a side of 1024 gives 3.
int tileCount(int side) { return (side - 2) / KTileStep + 1; }

// A side of 1 gives (1 - 2) / 511 = 0, because integer division truncates, and so one tile.
// Non-positive sides give no tiles at all.
int64_t gridTileCount(int64_t width, int64_t height) {
  if (width < 1 || height < 1) return 0;
  return ((width - 2) / KTileStep + 1) * ((height - 2) / KTileStep + 1);
}

// For example, 12 MP gives ceil(24e6 / 261121) = ceil(91.9) = 92 tiles.
int64_t tileBudgetOfMegapixels(float megapixels) {
  constexpr double KTileArea = double{KTileStep} * KTileStep;
  return static_cast<int64_t>(std::ceil(2.0 * megapixels * 1e6 / KTileArea));
}

std::optional<std::pair<float, float>> largestSizeWithinTiles(float width, float height, int64_t budget) {
  // The grid changes only where a side crosses a tile boundary (511 k + 1 pixels): those are the
  // only scales worth trying, largest first.
  std::vector<float> scales;
  // For a width of 1500 the candidates are 512/1500 and 1023/1500; 1534 is not below 1500. Every
  // candidate is therefore below full size, and a picture with both sides at most 512 yields no
  // candidates and so returns none.
  for (int64_t k = 1; k * KTileStep + 1 < width; ++k) scales.push_back(static_cast<float>(k * KTileStep + 1) / width);
  for (int64_t k = 1; k * KTileStep + 1 < height; ++k) scales.push_back(static_cast<float>(k * KTileStep + 1) / height);
  std::sort(scales.begin(), scales.end(), std::greater<float>());
  for (const float scale : scales) {
    // A scale taken from the other side's boundaries can push a short side below one pixel, so
    // each side is clamped to 1. The sides are truncated only for the tile count; the returned
    // pair keeps the fractions.
    const float scaledWidth = std::max(1.0f, width * scale), scaledHeight = std::max(1.0f, height * scale);
    if (gridTileCount(static_cast<int64_t>(scaledWidth), static_cast<int64_t>(scaledHeight)) <= budget) {
      return std::pair{scaledWidth, scaledHeight};
    }
  }
  return std::nullopt;
}

// A temporary ImageSplit works out the grid, and only its geometry is copied. num_w stays 0 when
// that grid was rejected.
bool setGeometry(ImageSplit& split, int width, int height) {
  const ImageSplit grid(width, height, KTileSide);
  split.copyGeometry(grid);
  return split.num_w > 0;
}

// Only the last path component is examined, so a dot in a folder name is ignored. "a/photo.cr2"
// gives "CR2", which matches; a name without a dot is never raw.
bool isRawFormat(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  const std::string extension = name.substr(dot + 1);
  return std::find(KRawEndings.begin(), KRawEndings.end(), extension) != KRawEndings.end();
}

// Pixels are widened right to left. Writing pixel x at bytes 4x..4x+3 never touches bytes
// 3x'..3x'+2 of any pixel x' < x that is still waiting to be read. Each row must already have the
// RGBA stride of width * 4 bytes, with its RGB data packed at the start.
void RGBtoRGBA(uint8_t* buffer, int width, int rows, int first) {
  for (int row = first; row < first + rows; ++row) {
    uint8_t* line = buffer + static_cast<size_t>(row) * width * 4;
    for (int x = width - 1; x >= 0; --x) {
      const uint8_t r = line[x * 3], g = line[x * 3 + 1], b = line[x * 3 + 2];
      line[x * 4] = r;
      line[x * 4 + 1] = g;
      line[x * 4 + 2] = b;
      line[x * 4 + 3] = 255;
    }
  }
}

// Pixel 0 is already in place. Working forward is possible because the destination 3i is never
// past the source 4i. The ranges can still overlap, for example bytes 3..5 and 4..6 when i is 1,
// which is why memmove is used.
void RGBAtoRGB(uint8_t* buffer, int count) {
  for (int i = 1; i < count; ++i) std::memmove(buffer + i * 3, buffer + i * 4, 3);
}

// Only alpha 0 survives as transparent; every other value becomes opaque.
void setOpaqueHalfTransparentPixels(uint8_t* rgba, int width, int height) {
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    uint8_t& alpha = rgba[i * 4 + 3];
    if (alpha != 0) alpha = 255;
  }
}

int getTextureBufferFromTexturesRow(uint8_t* tile, const uint8_t* band, int bandRows, int c, const ImageSplit& split,
                                    int mode) {
  // Modes 1 and 3 read bands of the turned picture, so their rows are image_height pixels long.
  const int rowWidth = mode == 1 || mode == 3 ? split.image_height : split.image_width;
  int start = 0, count = 0, offset = 0;
  if (mode == 3) {
    if (c == 0) {
      // For example, with rows of 1200 pixels and 3 tile rows, this gives count 1200 - 1022 = 178
      // and offset 334.
      count = rowWidth - (split.num_h - 1) * KTileStep;
      // Right-aligned: after the quarter turn these rows are the top of the last tile row.
      offset = KTileSide - count;
    } else {
      // Continuing the example, c = 1 covers pixels 177..688 and c = 2 covers 688..1199. Each
      // overlaps the previous tile by one pixel, just as in the left-cut modes.
      start = rowWidth - 1 - KTileStep * (split.num_h - c);
      count = KTileSide;
    }
  } else {
    start = KTileStep * c;
    // With rows of 1200 pixels and c = 2, start is 1022 and count is 178; the rest of the tile is
    // left for fillEmptyRowsAndCols.
    count = std::min(KTileSide, rowWidth - start);
  }
  // A band of 300 rows in mode 1 fills tile rows 212..511.
  const int firstTileRow = mode == 1 ? KTileSide - bandRows : 0;
  for (int row = 0; row < bandRows; ++row) {
    std::memcpy(tile + (static_cast<size_t>(firstTileRow + row) * KTileSide + offset) * 4,
                band + (static_cast<size_t>(row) * rowWidth + start) * 4, static_cast<size_t>(count) * 4);
  }
  return count;
}

// Columns are padded before rows, so the copied last row already includes its padded columns. For
// a width of 1200 at c = 2, valid is 178, and columns 178..511 of each row repeat column 177.
void fillEmptyRowsAndCols(uint8_t* tile, int side, int c, int r, const ImageSplit& split) {
  if (c + 1 == split.num_w) {
    const int valid = split.image_width - KTileStep * c;
    for (int row = 0; valid < side && row < side; ++row) {
      std::fill(pixelAt(tile, side, row, valid), pixelAt(tile, side, row, side), *pixelAt(tile, side, row, valid - 1));
    }
  }
  if (r + 1 == split.num_h) {
    const int valid = split.image_height - KTileStep * r;
    for (int row = valid; row < side; ++row) {
      std::memcpy(pixelAt(tile, side, row, 0), pixelAt(tile, side, valid - 1, 0), static_cast<size_t>(side) * 4);
    }
  }
}

void rotateArray(uint8_t* buffer, int side, int quarterTurns) {
  // Negative turns are normalised, so -1 becomes 3.
  const int turns = ((quarterTurns % 4) + 4) % 4;
  if (turns == 0 || side <= 1) return;
  const int n = side;
  // Each (y, x) in this quarter of the square starts one four-pixel cycle. With an odd side the
  // centre pixel belongs to no cycle and stays where it is; for example, a side of 3 runs two
  // cycles covering the 8 outer pixels.
  for (int y = 0; y < n / 2; ++y) {
    for (int x = 0; x < (n + 1) / 2; ++x) {
      uint32_t* a = pixelAt(buffer, n, y, x);
      uint32_t* b = pixelAt(buffer, n, x, n - 1 - y);
      uint32_t* c = pixelAt(buffer, n, n - 1 - y, n - 1 - x);
      uint32_t* d = pixelAt(buffer, n, n - 1 - x, y);
      if (turns == 1) {  // (y, x) takes (n - 1 - x, y)
        const uint32_t keep = *a;
        *a = *d;
        *d = *c;
        *c = *b;
        *b = keep;
      } else if (turns == 3) {  // (y, x) takes (x, n - 1 - y)
        const uint32_t keep = *a;
        *a = *b;
        *b = *c;
        *c = *d;
        *d = keep;
      } else {
        // A half turn swaps each pair of opposite pixels.
        std::swap(*a, *c);
        std::swap(*b, *d);
      }
    }
  }
}

unsigned mallocTextureWithData(int side, const uint8_t* pixels) {
  std::vector<uint8_t> zeros;
  if (!pixels) {
    // The zero buffer stays alive until the host call returns.
    zeros.assign(static_cast<size_t>(side) * side * 4, 0);
    pixels = zeros.data();
  }
  // The host counts the reference and throws PEMemoryError when GL cannot make the texture.
  return getPhotoEditorHost()->allocTextureWithData(side, const_cast<uint8_t*>(pixels));
}

// Bit 1 makes the tile's texture. Bit 2 stores the tile as an undo blob and links that blob to
// whatever texture index the slot holds.
void storeTile(ImageSplit& split, int index, const uint8_t* tile, uint64_t openMode) {
  PhotoEditorHost* host = getPhotoEditorHost();
  if (openMode & 1) split.m_texture_arr[index] = mallocTextureWithData(KTileSide, tile);
  if (openMode & 2) {
    split.texture_presave_index[index] = host->saveUndoFile(tile, KTileBytes);
    host->linkUndoFileAndTexture(split.texture_presave_index[index], split.m_texture_arr[index]);
  }
}

vect2<int> getStartPointForOrientation(int code, int width, int height, int band, int step) {
  // For example, code 1 with width 2000, band 0 and step 512 gives e = 512 and an origin of (1487,
  // 0).
  const int e = (band + 1) * step;
  switch (code) {
    case 1: return {width - e - 1, 0};
    case 2: return {0, height - e - 1};
    case 3: return {e - width + 1, 0};
    default: return {0, e + 1};
  }
}

}  // namespace image_tiles
