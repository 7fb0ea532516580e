// The editor's image in GPU memory: RGBA tiles overlapping by one pixel, each with its undo file.
#include "OpenGL/PhotoEditor/ImageSplit.h"

#include "OpenGL/PhotoEditor/AreaTestInterface.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Sessions/SerializeValue.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/MyGLTextures.h"
#include "algotest/algotest/algotest_log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// Named, not anonymous: the tile record below, a member of ImageSplit, holds spans.
namespace image_split_tiles {

// The part of one tile that a rectangle covers along one axis, in tile pixels [from, to).
struct Span {
  int from, to;
  bool empty() const { return to <= from; }
};

}  // namespace image_split_tiles

using image_split_tiles::Span;

// One tile a writer visits: where it sits in the image and what of it the rectangle covers.
struct ImageSplit::TileWrite {
  int index;
  int tileX, tileY;
  Span columns, rows;
  // False when the area test leaves the tile out.
  bool inArea;
  // True when the spans reach both seams, so every pixel of the tile comes from the caller and its
  // old pixels need not be read.
  bool coversWholeTile(int texSize) const {
    return columns.from == 0 && rows.from == 0 && columns.to == texSize && rows.to == texSize;
  }
};

namespace {

// The tile starts at tile * step. If the range ends within the tile's first step pixels, the span
// stops there; otherwise it runs to texSize and takes in the shared seam. With step 511, start 500
// and extent 20, tile 0 gets [500, 512) and tile 1 gets [0, 9), so image column 511 lands in both.
// A range that ends before the tile gives to <= from, an empty span.
Span tileSpan(int start, int extent, int tile, int step, int texSize) {
  const int origin = tile * step;
  const int end = start + extent;
  return {std::max(0, start - origin), end <= origin + step ? end - origin : texSize};
}

// Copies the covered part of a tile between the tile buffer and the caller's buffer, whose
// pixel (0, 0) is the image pixel (x, y).
template <class Copy>
void forCoveredRows(const Span& columns, const Span& rows, int tileX, int tileY, int x, int y, Copy copy) {
  // Each row copies (to - from) * 4 bytes. The callback gets the tile row and column, then the
  // caller row and column counted from (x, y).
  if (columns.empty() || rows.empty()) return;
  const size_t bytes = static_cast<size_t>(columns.to - columns.from) * 4;
  for (int row = rows.from; row < rows.to; ++row)
    copy(row, columns.from, tileY + row - y, tileX + columns.from - x, bytes);
}

void uploadTile(unsigned texture, int texSize, const unsigned char* buffer) {
  // Sets nearest filtering and edge clamping on the tile, then replaces all texSize x texSize
  // pixels in one upload from tightly packed RGBA rows.
  algotest::MyGL::bindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texSize, texSize, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
  MYGL_CHECK("glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex_size, tex_size, GL_RGBA, GL_UNSIGNED_BYTE, buffer)");
}

// At least one tile in each direction and no more tiles than an image holds.
bool fitsTileLimit(long long columns, long long rows) {
  // Taken as long long so the product cannot overflow int. A zero or negative count, as the
  // constructor gives for a tile side of 1 or less, fails.
  return columns >= 1 && rows >= 1 && columns * rows <= ImageSplit::KMaxTextures;
}

// Writes alpha 255 into the caller's own buffer, row by row at the caller's stride.
void makeOpaque(unsigned char* pixels, int width, int height, int stride) {
  for (int row = 0; row < height; ++row) {
    unsigned char* pixel = pixels + static_cast<size_t>(row) * stride;
    for (int column = 0; column < width; ++column) pixel[column * 4 + 3] = 255;
  }
}

}  // namespace

ImageSplit::ImageSplit() {
  // Zero ids mean no texture and no undo file, so an empty image releases nothing.
  std::fill(std::begin(m_texture_arr), std::end(m_texture_arr), 0u);
  std::fill(std::begin(texture_presave_index), std::end(texture_presave_index), 0);
}

ImageSplit::ImageSplit(int width, int height, int texSize) : ImageSplit() {
  // Tiles advance by texSize - 1 because neighbours share a seam. For width 1024 and texSize 512,
  // (1024 - 2) / 511 + 1 = 3 columns, reserving 3 * 511 + 1 = 1534 pixels; width 1023 needs only 2
  // columns and reserves 1023.
  const int step = texSize - 1;
  const int columns = step > 0 ? (width - 2) / step + 1 : 0;
  const int rows = step > 0 ? (height - 2) / step + 1 : 0;
  // On failure every field keeps its empty default, so numTiles() and tex_size stay 0.
  if (!fitsTileLimit(columns, rows)) {
    algotest::logError(__FILE__, __LINE__, "ImageSplit",
                       "ImageSplit: a %d x %d image needs %d x %d tiles of %d pixels, more than the %d tiles an "
                       "image holds; left empty",
                       width, height, columns, rows, texSize, KMaxTextures);
    return;
  }
  num_w = columns;
  num_h = rows;
  reserved_width = num_w * step + 1;
  reserved_height = num_h * step + 1;
  image_width = width;
  image_height = height;
  tex_size = texSize;
}

ImageSplit::~ImageSplit() { releaseTexturesAndUndoFiles(); }

bool ImageSplit::isSameGeometry(const ImageSplit& other) const {
  // Compares layout only, not tile ids.
  return reserved_width == other.reserved_width && reserved_height == other.reserved_height &&
         image_startx == other.image_startx && image_starty == other.image_starty &&
         image_width == other.image_width && image_height == other.image_height && num_w == other.num_w &&
         num_h == other.num_h && tex_size == other.tex_size;
}

void ImageSplit::copyAndRegisterTextures(const ImageSplit& other) { copyFrom(other, true, true); }
void ImageSplit::copyWithoutTextures(const ImageSplit& other) { copyFrom(other, false, true); }
void ImageSplit::copyGeometry(const ImageSplit& other) { copyFrom(other, false, false); }

void ImageSplit::takeOverTextures(ImageSplit& other) {
  if (&other == this) return;
  // Everything that can fail happens on the other image first: a refusing store leaves this one
  // as it was, and the undo files saved so far belong to the other image.
  PhotoEditorHost* host = getPhotoEditorHost();
  for (int i = 0; i < other.numTiles(); ++i)
    if (other.m_texture_arr[i] != 0 && other.texture_presave_index[i] == 0)
      other.texture_presave_index[i] = host->saveTextureToUndoFile(other.m_texture_arr[i], other.tex_size, nullptr);
  // This image's own references are released only after every save has succeeded.
  releaseTexturesAndUndoFiles();
  assignTiles(other, true, true);
}

void ImageSplit::copyFrom(const ImageSplit& other, bool keepTextures, bool keepUndoFiles) {
  if (&other == this) return;  // releasing first would drop the tiles to be copied
  // Releasing walks the old tile count, so it must run before assignTiles overwrites num_w and
  // num_h.
  releaseTexturesAndUndoFiles();
  assignTiles(other, keepTextures, keepUndoFiles);
  if (numTiles() == 0) return;
  PhotoEditorHost* host = getPhotoEditorHost();
  // Each kept id gets one more reference for this copy, and each undo file is linked with its
  // tile's texture. With a flag false, the matching ids are 0 here.
  for (int i = 0; i < numTiles(); ++i) {
    host->copyTextureReference(m_texture_arr[i]);
    host->incUndoFileRefCount(texture_presave_index[i]);
    host->linkUndoFileAndTexture(texture_presave_index[i], m_texture_arr[i]);
  }
  // An id saved here is set in this copy only; the same tile in other keeps 0.
  for (int i = 0; i < numTiles(); ++i)
    if (m_texture_arr[i] != 0 && texture_presave_index[i] == 0)
      texture_presave_index[i] = host->saveTextureToUndoFile(m_texture_arr[i], tex_size, nullptr);
}

void ImageSplit::assignTiles(const ImageSplit& other, bool keepTextures, bool keepUndoFiles) {
  // Copies all KMaxTextures slots, not just numTiles(); with a flag false, the slots become 0.
  for (int i = 0; i < KMaxTextures; ++i) {
    m_texture_arr[i] = keepTextures ? other.m_texture_arr[i] : 0;
    texture_presave_index[i] = keepUndoFiles ? other.texture_presave_index[i] : 0;
  }
  reserved_width = other.reserved_width;
  reserved_height = other.reserved_height;
  image_startx = other.image_startx;
  image_starty = other.image_starty;
  image_width = other.image_width;
  image_height = other.image_height;
  num_w = other.num_w;
  num_h = other.num_h;
  tex_size = other.tex_size;
}

// A 512-pixel tile is 1,048,576 bytes, and a full grid of 512 such tiles is 536,870,912, which
// fits in int.
int ImageSplit::getUsedRawSizeInBytes() const {
  int bytes = 0;
  for (int i = 0; i < numTiles(); ++i)
    if (m_texture_arr[i] != 0) bytes += tex_size * tex_size * 4;
  return bytes;
}

void ImageSplit::releaseTexturesAndUndoFiles() {
  // Releases the references but leaves the ids in the arrays; the callers here overwrite them next
  // (assignTiles, readTiles).
  for (int i = 0; i < numTiles(); ++i) {
    if (m_texture_arr[i] != 0) getPhotoEditorHost()->releaseTextureReference(m_texture_arr[i]);
    if (texture_presave_index[i] != 0) getPhotoEditorHost()->releaseUndoFileReference(texture_presave_index[i]);
  }
}

void ImageSplit::discardTexturesAndUndoFiles() {
  // Zeroes every slot without telling the host, so the references pass to whoever took them over.
  std::fill(std::begin(m_texture_arr), std::end(m_texture_arr), 0u);
  std::fill(std::begin(texture_presave_index), std::end(texture_presave_index), 0);
}

void ImageSplit::destroyTextures() {
  for (int i = 0; i < numTiles(); ++i)
    if (m_texture_arr[i] != 0) getPhotoEditorHost()->releaseTextureReference(m_texture_arr[i]);
}

void ImageSplit::releaseTexture(int index) { getPhotoEditorHost()->releaseTextureReference(m_texture_arr[index]); }

void ImageSplit::reportProgress(double progress) const {
  getPhotoEditorHost()->getUserInterface()->doUICommand(KUICommandProgress, progress, 0);
}

void ImageSplit::saveUndoFiles(double from, double to) {
  // Counting first lets the reported fraction reach `to` exactly at the last saved tile; needed is
  // nonzero whenever the division runs.
  int needed = 0;
  for (int i = 0; i < numTiles(); ++i)
    if (m_texture_arr[i] != 0 && texture_presave_index[i] == 0) ++needed;
  int saved = 0;
  for (int i = 0; i < numTiles(); ++i) {
    if (m_texture_arr[i] == 0 || texture_presave_index[i] != 0) continue;
    texture_presave_index[i] = getPhotoEditorHost()->saveTextureToUndoFile(m_texture_arr[i], tex_size, nullptr);
    ++saved;
    if (to != 0) reportProgress(from + (to - from) * saved / needed);
  }
}

void ImageSplit::loadMissingTextures(double from, double to) {
  // Counted first for the same reason as in saveUndoFiles: the last load reports exactly `to`.
  const int missing = getNumMissingTextures();
  int loaded = 0;
  for (int i = 0; i < numTiles(); ++i) {
    if (texture_presave_index[i] == 0 || m_texture_arr[i] != 0) continue;
    m_texture_arr[i] = getPhotoEditorHost()->loadTextureFromUndoFile(texture_presave_index[i], tex_size);
    ++loaded;
    if (from != to) reportProgress(from + (to - from) * loaded / missing);
  }
}

int ImageSplit::getNumMissingTextures() const {
  int missing = 0;
  for (int i = 0; i < numTiles(); ++i)
    if (texture_presave_index[i] != 0 && m_texture_arr[i] == 0) ++missing;
  return missing;
}

void ImageSplit::collectExistingTextures() {
  // Only tiles with an undo file and no texture are looked up; the host finds the texture by undo
  // file and counts a reference for this tile.
  for (int i = 0; i < numTiles(); ++i)
    if (texture_presave_index[i] != 0 && m_texture_arr[i] == 0)
      m_texture_arr[i] = getPhotoEditorHost()->findAndCopyTextureReferenceByUndoFile(texture_presave_index[i]);
}

void ImageSplit::recreateGLResources() {
  // The old names belong to the lost context, so they are zeroed without release before every tile
  // with an undo file loads again.
  std::fill(std::begin(m_texture_arr), std::end(m_texture_arr), 0u);
  for (int i = 0; i < numTiles(); ++i)
    if (texture_presave_index[i] != 0)
      m_texture_arr[i] = getPhotoEditorHost()->loadTextureFromUndoFile(texture_presave_index[i], tex_size);
}

void ImageSplit::loadTextureFromUndoFileByIndex(int index, int undoFile) {
  checkTextureIndex(index);
  PhotoEditorHost* host = getPhotoEditorHost();
  // Counting the new file before releasing the old keeps the file alive when undoFile already is
  // the tile's id. The tile keeps its texture name, and the host fills that texture from the file.
  host->incUndoFileRefCount(undoFile);
  host->releaseUndoFileReference(texture_presave_index[index]);
  host->loadUndoFileToTexture(m_texture_arr[index], undoFile, tex_size);
  texture_presave_index[index] = undoFile;
}

void ImageSplit::checkTextureIndex(int index) const {
  // An index outside the grid aborts rather than touch the fixed arrays.
  if (index >= 0 && index < numTiles()) return;
  algotest::logError(__FILE__, __LINE__, "checkTextureIndex", "Texture index %d is out of range [0,%d)", index,
                     numTiles());
  std::abort();
}

// Row-major tile index, as everywhere here, with no range check.
unsigned ImageSplit::getTileTexture(int row, int col) const { return m_texture_arr[row * num_w + col]; }
vect2<int> ImageSplit::getImageStart() const { return {image_startx, image_starty}; }
vect2<int> ImageSplit::getImageSize() const { return {image_width, image_height}; }
vect2<int> ImageSplit::getNumTextures() const { return {num_w, num_h}; }
int ImageSplit::getTextureSize() const { return tex_size; }

void ImageSplit::prepareTextureForChanges(int index, bool zeroFill) {
  checkTextureIndex(index);
  PhotoEditorHost* host = getPhotoEditorHost();
  // The host readies the tile's texture, then the tile's undo-file reference is released.
  host->prepareTextureForChanges(m_texture_arr[index], tex_size, zeroFill);
  host->releaseUndoFileReference(texture_presave_index[index]);
}

void ImageSplit::prepareTextureForChanges(int row, int col, bool zeroFill) {
  prepareTextureForChanges(row * num_w + col, zeroFill);
}

void ImageSplit::prepareTextureForRender(int index, unsigned framebuffer, bool zeroFill) {
  checkTextureIndex(index);
  PhotoEditorHost* host = getPhotoEditorHost();
  // Same order as prepareTextureForChanges, with the framebuffer the host renders through.
  host->prepareTextureForRender(m_texture_arr[index], tex_size, framebuffer, zeroFill);
  host->releaseUndoFileReference(texture_presave_index[index]);
}

void ImageSplit::prepareTextureForRender(int row, int col, unsigned framebuffer, bool zeroFill) {
  prepareTextureForRender(row * num_w + col, framebuffer, zeroFill);
}

std::vector<ImageSplit::TileWrite> ImageSplit::tilesToWrite(int x, int y, int width, int height,
                                                             AreaTestInterface* areaTest) const {
  std::vector<TileWrite> tiles;
  if (numTiles() == 0) return tiles;
  const int step = tex_size - 1;
  // Clamping limits a rectangle partly outside the grid to the edge tiles; their spans may then be
  // empty.
  auto clampColumn = [&](int column) { return std::max(0, std::min(column, num_w - 1)); };
  auto clampRow = [&](int row) { return std::max(0, std::min(row, num_h - 1)); };
  // Rows are visited inside columns. The last index divides x + width, so a rectangle ending
  // exactly on a seam (x 0, width 511, step 511) also visits the next tile with an empty span.
  for (int column = clampColumn(x / step); column <= clampColumn((x + width) / step); ++column)
    for (int row = clampRow(y / step); row <= clampRow((y + height) / step); ++row) {
      const int tileX = column * step, tileY = row * step;
      // The area test sees the whole tile, tex_size pixels from its origin, not just the covered
      // part.
      const bool inArea = !areaTest || areaTest->isInArea(tileX, tileY, tileX + tex_size, tileY + tex_size);
      tiles.push_back({row * num_w + column, tileX, tileY, tileSpan(x, width, column, step, tex_size),
                       tileSpan(y, height, row, step, tex_size), inArea});
    }
  return tiles;
}

void ImageSplit::readTileUndoFile(int undoFile, unsigned char* tile) const {
  const int tileBytes = tex_size * tex_size * 4;
  int length = 0;
  // The host returns a block and its length; the block is released here with std::free on both
  // paths.
  void* block = getPhotoEditorHost()->getUserInterface()->loadUndoData(undoFile, length);
  if (block == nullptr || length != tileBytes) {
    // Every tile's undo file is written as one whole tile: the file is damaged or gone.
    std::free(block);
    algotest::logError(__FILE__, __LINE__, "setPixelsInRectWithUndo", "undo file %d is %d bytes, expected %d",
                       undoFile, block != nullptr ? length : 0, tileBytes);
    throw PEUndoFileDamagedError();
  }
  std::memcpy(tile, block, tileBytes);
  std::free(block);
}

void ImageSplit::setPixelsInRect(void* pixels, int x, int y, int width, int height, int stride, bool forceOpaque,
                                 AreaTestInterface* areaTest, bool skipReadBack) {
  // A stride of 0 means tightly packed rows.
  if (stride == 0) stride = width * 4;
  auto* source = static_cast<unsigned char*>(pixels);
  if (forceOpaque) makeOpaque(source, width, height, stride);
  const size_t tileRow = static_cast<size_t>(tex_size) * 4;
  // One tile-sized buffer is reused. It starts zeroed, and a later tile that skips the read-back
  // keeps what the previous tile left outside the rectangle.
  std::vector<unsigned char> buffer(tileRow * tex_size);
  for (const TileWrite& tile : tilesToWrite(x, y, width, height, areaTest)) {
    if (!tile.inArea) continue;
    // The tile's texture is readied before it is read back or overwritten.
    prepareTextureForChanges(tile.index, false);
    if (!tile.coversWholeTile(tex_size) && !skipReadBack)
      algotest::MyGL::readRGBATexture(m_texture_arr[tile.index], tex_size, tex_size, buffer.data());
    forCoveredRows(tile.columns, tile.rows, tile.tileX, tile.tileY, x, y,
                   [&](int tr, int tc, int sr, int sc, size_t bytes) {
                     // tr and tc are the tile row and column; sr and sc are the caller row and
                     // column.
                     std::memcpy(&buffer[tr * tileRow + tc * 4], source + static_cast<size_t>(sr) * stride + sc * 4,
                                 bytes);
                   });
    uploadTile(m_texture_arr[tile.index], tex_size, buffer.data());
  }
}

void ImageSplit::setPixelsInRectWithUndo(void* pixels, int x, int y, int width, int height, int stride,
                                         bool forceOpaque, bool reloadTextures, AreaTestInterface* areaTest,
                                         bool skipReadBack, double from, double to, unsigned* replacedTextures) {
  if (stride == 0) stride = width * 4;
  auto* source = static_cast<unsigned char*>(pixels);
  if (forceOpaque) makeOpaque(source, width, height, stride);
  PhotoEditorHost* host = getPhotoEditorHost();
  const size_t tileRow = static_cast<size_t>(tex_size) * 4;
  // With tex_size 512, each tile is 1,048,576 bytes.
  const int tileBytes = static_cast<int>(tileRow * tex_size);
  std::vector<unsigned char> buffer(tileBytes);
  const std::vector<TileWrite> tiles = tilesToWrite(x, y, width, height, areaTest);
  auto readsOldPixels = [&](const TileWrite& tile) {
    // Old pixels are read only for partly covered tiles that have an undo file. Other tiles start
    // from zeros, so their uncovered parts become transparent black.
    return tile.inArea && texture_presave_index[tile.index] > 0 && !skipReadBack && !tile.coversWholeTile(tex_size);
  };
  // Every new undo file of the range is saved before any tile lets go of its texture or old undo
  // file: when the store refuses one (PEDiskSpaceError) or an old one is damaged
  // (PEUndoFileDamagedError), those saved are released and the range keeps its pixels, undo files
  // and counts.
  std::vector<int> newUndoFiles(tiles.size(), 0);
  try {
    for (size_t k = 0; k < tiles.size(); ++k) {
      const TileWrite& tile = tiles[k];
      if (!tile.inArea) continue;
      // Zeroed for every tile, unlike in setPixelsInRect, so no tile inherits another tile's
      // pixels.
      std::fill(buffer.begin(), buffer.end(), 0);
      if (readsOldPixels(tile)) readTileUndoFile(texture_presave_index[tile.index], buffer.data());
      forCoveredRows(tile.columns, tile.rows, tile.tileX, tile.tileY, x, y,
                     [&](int tr, int tc, int sr, int sc, size_t bytes) {
                       std::memcpy(&buffer[tr * tileRow + tc * 4],
                                   source + static_cast<size_t>(sr) * stride + sc * 4, bytes);
                     });
      // Each new file is held only in newUndoFiles until every tile has one.
      newUndoFiles[k] = host->saveUndoFile(buffer.data(), tileBytes);
      // Progress counts every visited tile, including those the area test leaves out: k + 1 of
      // tiles.size().
      if (to != 0) reportProgress(from + (to - from) * static_cast<double>(k + 1) / static_cast<double>(tiles.size()));
    }
  } catch (...) {
    // Releases only the files saved so far; the ids of tiles not yet reached are still 0.
    for (int& saved : newUndoFiles)
      if (saved != 0) host->releaseUndoFileReference(saved);
    throw;
  }
  // Second pass. Each in-area tile that had an undo file drops its old texture (or hands it out)
  // and its old undo file; a tile with none keeps its texture. Every in-area tile then takes its
  // new id, and the reference from saveUndoFile passes to the tile.
  for (size_t k = 0; k < tiles.size(); ++k) {
    const TileWrite& tile = tiles[k];
    if (!tile.inArea) continue;
    int& undoFile = texture_presave_index[tile.index];
    if (undoFile > 0) {
      // replacedTextures is written only for these tiles; every other entry stays as the caller
      // set it.
      if (replacedTextures)
        replacedTextures[tile.index] = m_texture_arr[tile.index];
      else
        host->releaseTextureReference(m_texture_arr[tile.index]);
      host->releaseUndoFileReference(undoFile);
    }
    undoFile = newUndoFiles[k];
  }
  if (!reloadTextures) return;
  // Handed-out names are cleared so the loop below loads those tiles afresh instead of keeping the
  // old texture.
  if (replacedTextures)
    for (const TileWrite& tile : tiles)
      if (replacedTextures[tile.index] != 0) m_texture_arr[tile.index] = 0;
  // Loads every tile of the grid that has an undo file and no texture, not only those in the
  // rectangle.
  for (int i = 0; i < numTiles(); ++i)
    if (texture_presave_index[i] != 0 && m_texture_arr[i] == 0)
      m_texture_arr[i] = host->loadTextureFromUndoFile(texture_presave_index[i], tex_size);
}

void ImageSplit::getPixelsInRect(void* pixels, int x, int y, int width, int height, int stride,
                                 bool fromUndoFiles) const {
  if (stride == 0) stride = width * 4;
  auto* destination = static_cast<unsigned char*>(pixels);
  const int step = tex_size - 1;
  const size_t tileRow = static_cast<size_t>(tex_size) * 4;
  const int tileBytes = static_cast<int>(tileRow * tex_size);
  std::vector<unsigned char> buffer(tileBytes);
  // Only the upper ends are clamped to the grid; the lower ends go to 0 for rectangles that start
  // left of or above it.
  const int lastColumn = std::min((x + width) / step, num_w - 1);
  const int lastRow = std::min((y + height) / step, num_h - 1);
  for (int column = std::max(0, x / step); column <= lastColumn; ++column)
    for (int row = std::max(0, y / step); row <= lastRow; ++row) {
      const int index = row * num_w + column;
      const int tileX = column * step, tileY = row * step;
      const Span columns = tileSpan(x, width, column, step, tex_size);
      const Span rows = tileSpan(y, height, row, step, tex_size);
      // Skips a tile the rectangle only reaches at a division boundary.
      if (columns.empty() || rows.empty()) continue;
      // Zeroed so a tile with neither texture nor undo file reads as transparent black.
      std::fill(buffer.begin(), buffer.end(), 0);
      if (!fromUndoFiles && m_texture_arr[index] != 0) {
        algotest::MyGL::readRGBATexture(m_texture_arr[index], tex_size, tex_size, buffer.data());
      } else if (fromUndoFiles && texture_presave_index[index] > 0) {
        int length = 0;
        void* blob =
            getPhotoEditorHost()->getUserInterface()->loadUndoData(texture_presave_index[index], length);
        if (blob != nullptr && length == tileBytes)
          std::memcpy(buffer.data(), blob, tileBytes);
        else
          algotest::logError(__FILE__, __LINE__, "getPixelsInRect",
                             "tile %d: undo file %d is %d bytes, expected %d; read as transparent", index,
                             texture_presave_index[index], blob ? length : 0, tileBytes);
        std::free(blob);
      }
      // Seam pixels come from both neighbours; the tile visited later writes them last.
      forCoveredRows(columns, rows, tileX, tileY, x, y, [&](int tr, int tc, int dr, int dc, size_t bytes) {
        std::memcpy(destination + static_cast<size_t>(dr) * stride + dc * 4, &buffer[tr * tileRow + tc * 4], bytes);
      });
    }
}

const std::string& ImageSplit::staticTypeName() {
  // Built once on the first call and shared by every typeName() call.
  static const std::string name = "ImageSplit";
  return name;
}

void ImageSplit::serialize(SessionStorage* storage) {
  // Must run before the geometry below is read, because the release walks the current num_w *
  // num_h tiles.
  if (storage->isLoading()) releaseTexturesAndUndoFiles();
  serializeValue(storage, "reserved_width", reserved_width);
  serializeValue(storage, "reserved_height", reserved_height);
  serializeValue(storage, "image_startx", image_startx);
  serializeValue(storage, "image_starty", image_starty);
  serializeValue(storage, "image_width", image_width);
  serializeValue(storage, "image_height", image_height);
  serializeValue(storage, "num_w", num_w);
  serializeValue(storage, "num_h", num_h);
  serializeValue(storage, "tex_size", tex_size);
  // Saving writes only the first numTiles() ids and flags. On load the vectors start empty and
  // take what the session holds.
  std::vector<int> undoFiles;
  std::vector<bool> hadTexture;
  if (!storage->isLoading()) {
    undoFiles.assign(texture_presave_index, texture_presave_index + numTiles());
    for (int i = 0; i < numTiles(); ++i) hadTexture.push_back(m_texture_arr[i] != 0);
  }
  serializeValue(storage, "texture_presave_index", undoFiles);
  serializeValue(storage, "texture_arr", hadTexture);
  // Loading has already overwritten the geometry; readTiles checks it before using any id.
  if (storage->isLoading()) readTiles(undoFiles, hadTexture);
}

bool ImageSplit::isValidStoredGeometry() const {
  // long long keeps num_w * step from overflowing int.
  const long long step = tex_size - 1;
  // Tiles are 512 pixels in the product; smaller power-of-two tiles are a valid grid too (tests
  // cut small images with them), and a texture is never larger than 512.
  const bool validTileSide = tex_size >= 2 && tex_size <= KTextureSize && (tex_size & (tex_size - 1)) == 0;
  // 512 & 511 is 0, so 512 passes, while 384 & 383 is 256, so 384 fails. The reserved size must
  // also equal the constructor's formula and contain the image rectangle.
  return validTileSide && fitsTileLimit(num_w, num_h) && reserved_width == num_w * step + 1 &&
         reserved_height == num_h * step + 1 && image_startx >= 0 && image_starty >= 0 && image_width >= 0 &&
         image_height >= 0 && image_startx + static_cast<long long>(image_width) <= reserved_width &&
         image_starty + static_cast<long long>(image_height) <= reserved_height;
}

void ImageSplit::readTiles(const std::vector<int>& undoFiles, const std::vector<bool>& hadTexture) {
  // References were released in serialize before loading, so the arrays here only need forgetting.
  discardTexturesAndUndoFiles();
  // The loops over tiles index the fixed tile arrays and the pixel operations trust the grid, so a
  // damaged geometry must not reach them.
  if (!isValidStoredGeometry()) {
    algotest::logError(__FILE__, __LINE__, "serialize",
                       "ImageSplit: %d x %d tiles of %d pixels reserving %d x %d with a %d x %d image at (%d, %d) "
                       "is not a grid of at most %d tiles of %d pixels holding its image; read as an empty image",
                       num_w, num_h, tex_size, reserved_width, reserved_height, image_width, image_height,
                       image_startx, image_starty, KMaxTextures, KTextureSize);
    // This leaves an empty image: numTiles() is 0, so no later loop touches the arrays.
    reserved_width = reserved_height = image_startx = image_starty = 0;
    image_width = image_height = num_w = num_h = tex_size = 0;
    return;
  }
  const size_t tiles = static_cast<size_t>(numTiles());
  if (undoFiles.size() > tiles || hadTexture.size() > tiles)
    algotest::logError(__FILE__, __LINE__, "serialize",
                       "ImageSplit: %zu undo-file ids and %zu texture flags for %zu tiles; the rest is ignored",
                       undoFiles.size(), hadTexture.size(), tiles);
  PhotoEditorHost* host = getPhotoEditorHost();
  // When fewer ids are stored than there are tiles, the remaining tiles keep id 0.
  const size_t ids = std::min(undoFiles.size(), tiles);
  for (size_t i = 0; i < ids; ++i) {
    texture_presave_index[i] = undoFiles[i];
    // Each stored id gets one reference for this image.
    host->incUndoFileRefCount(undoFiles[i]);
  }
  const size_t flags = std::min(hadTexture.size(), tiles);
  // Textures load from the ids just set; a flag beyond the stored ids uses id 0.
  for (size_t i = 0; i < flags; ++i)
    if (hadTexture[i]) m_texture_arr[i] = host->loadTextureFromUndoFile(texture_presave_index[i], tex_size);
}
