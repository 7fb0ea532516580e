// The editor's image in GPU memory: RGBA tiles overlapping by one pixel, each with its undo file.
#pragma once

#include "Sessions/SessionObject.h"
#include "algotest/algotest/ImageSplitInterface.h"
#include "algotest/sysutils/ref_ptr.h"

#include <string>
#include <vector>

class AreaTestInterface;

// An RGBA picture cut into square textures of tex_size pixels. With t = tex_size - 1, tile
// column c covers image columns c*t ... c*t + t inclusive, so neighbouring tiles share their seam
// column (and row); whoever fills the tiles writes each seam pixel into both. Every tile also has
// the id of an undo file holding a copy of its pixels, from which a dropped texture is rebuilt.
//
// The image owns no GL texture and no undo file: each id it holds is one counted reference in the
// editor host's bookkeeping, taken when a tile gets it and released when the tile loses it, so
// copies of an image share tiles until one of them draws (copy on write).
//
// Sessions store only the undo-file ids and which tiles had a texture; the undo files carry the
// pixels, so every tile's undo file must exist before a session is written.
//
// No lock of its own: texture work runs on the thread that holds the GL context and GL lock.
class ImageSplit : public SessionObject, public algotest::ImageSplitInterface {
 public:
  static constexpr int KMaxTextures = 512;
  // The tile side of every image the editor keeps, and the only one a session may name.
  static constexpr int KTextureSize = 512;

  // Empty: no tiles, tex_size 0.
  ImageSplit();
  // The tile grid of a width x height image with no textures and no undo files yet. A grid of
  // more than KMaxTextures tiles is logged and leaves the image empty.
  ImageSplit(int width, int height, int texSize);
  ~ImageSplit();
  ImageSplit(const ImageSplit&) = delete;
  ImageSplit& operator=(const ImageSplit&) = delete;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // Reading replaces whatever tiles the image held and loads the textures of the tiles that had one.
  // A stored geometry that is not a grid of this system's tiles is logged and read as an empty
  // image; ids and texture flags beyond the stored tile count are logged and ignored.
  void serialize(SessionStorage* storage) override;

  bool isSameGeometry(const ImageSplit& other) const;
  // Make this image a copy of `other` that shares its textures and undo files, only its undo
  // files, or neither. Tiles of the copy that keep a texture without an undo file get one saved.
  void copyAndRegisterTextures(const ImageSplit& other);
  void copyWithoutTextures(const ImageSplit& other);
  void copyGeometry(const ImageSplit& other);
  // Makes this image the holder of other's tiles with the references other holds, one per tile,
  // without counting them again; other must then forget them (discardTexturesAndUndoFiles).
  // Tiles with a texture and no undo file first get one, saved into other: when the store
  // refuses (PEDiskSpaceError) this image is unchanged and other still holds all it held.
  void takeOverTextures(ImageSplit& other);
  // tex_size^2 * 4 bytes for each tile that has a texture.
  int getUsedRawSizeInBytes() const;

  void releaseTexturesAndUndoFiles();
  // Forgets every id without releasing it: another owner took the references over.
  void discardTexturesAndUndoFiles();
  // Drops the textures to save GPU memory; the undo files stay to rebuild them.
  void destroyTextures();
  void releaseTexture(int index);
  // Gives every changed tile (a texture, no undo file) an undo file. Progress from..to goes to
  // the user interface after each tile unless `to` is 0.
  void saveUndoFiles(double from, double to);
  // Gives every tile with an undo file and no texture its texture back, sharing live ones.
  // Progress from..to is reported unless from equals to.
  void loadMissingTextures(double from, double to);
  int getNumMissingTextures() const;
  // Takes references to textures still alive for tiles' undo files, loading nothing.
  void collectExistingTextures();
  // After the GL context lost every texture: forgets the dead names and loads all tiles again.
  void recreateGLResources();
  // Makes the tile hold the pixels of `undoFile` (undo and redo of tile changes).
  void loadTextureFromUndoFileByIndex(int index, int undoFile);

  unsigned getTileTexture(int row, int col) const override;
  vect2<int> getImageStart() const override;
  vect2<int> getImageSize() const override;
  vect2<int> getNumTextures() const override;
  int getTextureSize() const override;
  void prepareTextureForChanges(int index, bool zeroFill) override;
  void prepareTextureForChanges(int row, int col, bool zeroFill) override;
  void prepareTextureForRender(int index, unsigned framebuffer, bool zeroFill) override;
  void prepareTextureForRender(int row, int col, unsigned framebuffer, bool zeroFill) override;

  // Rectangles in image pixels, RGBA bytes; stride is the caller's row pitch in bytes, 0 for
  // width * 4. forceOpaque first sets the alpha of the caller's pixels to 255. skipReadBack
  // leaves the parts of touched tiles outside the rectangle unspecified.
  void setPixelsInRect(void* pixels, int x, int y, int width, int height, int stride, bool forceOpaque,
                       AreaTestInterface* areaTest, bool skipReadBack);
  // Writes into new undo files of the tiles instead of their textures. A tile's texture is either
  // released or, with replacedTextures (room for num_w * num_h names), handed to the caller there
  // while it stays on screen; reloadTextures then brings the textures up to date. The old undo
  // files the rectangle needs are each read once. The new undo files are all saved before any
  // tile changes: an old undo file that does not hold exactly one tile (PEUndoFileDamagedError) or
  // a store that refuses a new one (PEDiskSpaceError) leaves the range's pixels, undo files and
  // reference counts as they were.
  void setPixelsInRectWithUndo(void* pixels, int x, int y, int width, int height, int stride, bool forceOpaque,
                               bool reloadTextures, AreaTestInterface* areaTest, bool skipReadBack, double from,
                               double to, unsigned* replacedTextures);
  // Reads the rectangle from the textures, or without GL from the undo files; missing tiles read
  // as transparent black.
  void getPixelsInRect(void* pixels, int x, int y, int width, int height, int stride, bool fromUndoFiles) const;

  unsigned m_texture_arr[KMaxTextures];
  // Undo file of each tile; 0 (or a negative id) means none.
  int texture_presave_index[KMaxTextures];
  int reserved_width = 0, reserved_height = 0;
  int image_startx = 0, image_starty = 0;
  int image_width = 0, image_height = 0;
  int num_w = 0, num_h = 0;
  int tex_size = 0;
  // Decoded pixels an image source may keep alongside the tiles; never read here.
  arr_ref_ptr<unsigned char> raw_pixels;

 private:
  struct TileWrite;
  int numTiles() const { return num_w * num_h; }
  void checkTextureIndex(int index) const;
  // The tiles a writer visits for the rectangle, in visit order, the range clamped into the grid
  // at both ends; none for an empty image.
  std::vector<TileWrite> tilesToWrite(int x, int y, int width, int height, AreaTestInterface* areaTest) const;
  // Copies a tile's undo file into `tile`; PEUndoFileDamagedError when it does not hold one tile.
  void readTileUndoFile(int undoFile, unsigned char* tile) const;
  bool isValidStoredGeometry() const;
  void copyFrom(const ImageSplit& other, bool keepTextures, bool keepUndoFiles);
  // The tile ids and geometry of other, without counting a reference.
  void assignTiles(const ImageSplit& other, bool keepTextures, bool keepUndoFiles);
  void reportProgress(double progress) const;
  void readTiles(const std::vector<int>& undoFiles, const std::vector<bool>& hadTexture);
};
