// Rows of an open TIFF in display order through libtiff's RGBA interface, strip or tile row at a time.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <vector>

// libtiff's RGBA reader already applies orientations 1 to 4 inside each strip or tile, and gives
// 5 to 8 as their untransposed pairs (5 as 1, 6 as 2, 7 as 3, 8 as 4). The reader therefore takes
// each raster as the library turned it, visits the strips or tile rows from the bottom when the
// orientation flips vertically and places tile columns from the right when it mirrors, so that
// its rows are upright for 1 to 4. For 5 to 8 it also mirrors every row: the loader's quarter turn
// (rotationCode) then completes the transposition.
class TIFFRasterReader {
 public:
  explicit TIFFRasterReader(TIFF* tiff);

  // Reads the header; false (logged) for a file without pixels, a tiled file turned a quarter
  // turn, or tiles far larger than the picture.
  bool open();
  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }
  // The orientation tag (0 when absent).
  int orientation() const { return m_orientation; }
  // Counter-clockwise quarter turns that make the delivered rows upright.
  int rotationCode() const;
  // The next n rows as RGBA (colours premultiplied by alpha, as libtiff gives them), each row
  // width() pixels; nothing more once failed() is set.
  void readRows(char** rows, int n);
  bool failed() const { return m_failed; }

 private:
  bool readBlock();
  bool readStripBlock(uint32_t start, uint32_t count);
  bool readTileBlock(uint32_t start, uint32_t count);
  void takeRasterRow(const uint32_t* raster, uint8_t* out, uint32_t count) const;

  TIFF* m_tiff;
  uint32_t m_width = 0, m_height = 0;
  int m_orientation = 0;
  bool m_tiled = false;
  uint32_t m_tileWidth = 0;
  // Rows per strip or tile length.
  uint32_t m_blockRows = 0;
  uint32_t m_blocksRead = 0;
  std::vector<uint32_t> m_raster;
  // The current block's rows in display order, and how many of them were handed out.
  std::vector<uint8_t> m_block;
  uint32_t m_blockFilled = 0;
  uint32_t m_blockTaken = 0;
  bool m_failed = false;
};
