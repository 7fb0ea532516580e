// Rows of an open TIFF as stored, top to bottom, converted to RGBA one scanline or tile row at a time.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/TiffClientIO.h"

// The loader reads a source from its first stored row down and turns it by a rotation code, so
// the reader hands out the stored rows in order and expresses the orientation tag as a rotation
// code plus a mirror of every row: 2 mirrors; 3 is a half turn; 4 a half turn of mirrored rows;
// 5 and 7 are quarter turns (counter-clockwise, clockwise) of mirrored rows; 6 and 8 plain
// quarter turns. Striped files are read a scanline at a time, so memory follows the rows in
// flight whatever a strip's stated size; tiled files a row of tiles at a time. Samples stored in
// separate planes are read through one libtiff handle per plane, each going down its own strips,
// since one handle switching planes every row would decode each strip again from its start.
// libtiff's RGBA
// routines convert the samples (any photometric and depth it knows); every libtiff error on the
// way, also one the library reports without failing the call, fails the read.
class TIFFRasterReader {
 public:
  // Reads the TIFF in the bytes, which the caller keeps alive; name labels libtiff's messages.
  TIFFRasterReader(std::span<const uint8_t> bytes, std::string name);
  ~TIFFRasterReader();
  TIFFRasterReader(const TIFFRasterReader&) = delete;
  TIFFRasterReader& operator=(const TIFFRasterReader&) = delete;

  // Opens the bytes, reads the header and prepares the conversion; false (failure() says why) for
  // bytes that hold no TIFF, a file without pixels, samples libtiff cannot convert, a tiled file
  // turned a quarter turn, or tiles far larger than the picture.
  bool open();
  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }
  // The orientation tag (0 when absent).
  int orientation() const { return m_orientation; }
  // Counter-clockwise quarter turns that make the delivered rows upright.
  int rotationCode() const;
  // The next n stored rows as RGBA (colours premultiplied by alpha, as libtiff gives them), each
  // row width() pixels, mirrored where the orientation asks; nothing more once failed() is set.
  void readRows(char** rows, int n);
  bool failed() const { return !m_failure.empty(); }
  // Why the file could not be read, with libtiff's own message when it gave one.
  const std::string& failure() const { return m_failure; }

 private:
  bool fail(const std::string& reason);
  // One more handle over the bytes; null (failure set) when libtiff refuses them.
  TIFF* openHandle();
  // Fails when libtiff reported an error since the last check.
  bool checkLibraryErrors(const char* what, uint32_t row);
  bool readScanline(uint32_t row, uint32_t* out);
  bool readTileRow(uint32_t row);
  void takeRasterRow(const uint32_t* raster, uint8_t* out) const;

  std::span<const uint8_t> m_bytes;
  std::string m_name;
  // Each handle reads through its own source record, kept at a fixed address.
  std::vector<std::unique_ptr<platform::tiff_io::MemorySource>> m_sources;
  // The first handle reads the header, tiles and interleaved samples; separate planes have one
  // handle each.
  std::vector<TIFF*> m_handles;
  TIFF* m_tiff = nullptr;
  TIFFRGBAImage m_image{};
  bool m_imageBegun = false;
  uint32_t m_width = 0, m_height = 0;
  int m_orientation = 0;
  bool m_tiled = false;
  uint32_t m_tileWidth = 0, m_tileLength = 0;
  // Planes read per scanline or tile: 1 for interleaved samples, else one per sample.
  uint16_t m_planes = 1;
  uint16_t m_colourChannels = 0;
  uint64_t m_errorsSeen = 0;
  uint32_t m_rowsDelivered = 0;
  // Samples of one scanline or tile per plane, and the converted RGBA raster.
  std::vector<std::vector<uint8_t>> m_samples;
  std::vector<uint32_t> m_raster;
  // Tiled files: the converted rows of the current tile row, and the first row it holds.
  uint32_t m_blockStart = 0, m_blockRows = 0;
  std::string m_failure;
};
