// Strip and tile rows of a TIFF put in display order from libtiff's lower-left RGBA rasters.
#include "iOSUtils/ImageProvider/TIFFRasterReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "algotest/algotest/algotest_log.h"

namespace {

bool flipsVertically(int o) { return o == 3 || o == 4 || o == 7 || o == 8; }
bool transposes(int o) { return o >= 5 && o <= 8; }

}  // namespace

TIFFRasterReader::TIFFRasterReader(TIFF* tiff) : m_tiff(tiff) {}

bool TIFFRasterReader::open() {
  uint16_t orientation = 0;
  TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &m_width);
  TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &m_height);
  if (TIFFGetField(m_tiff, TIFFTAG_ORIENTATION, &orientation)) m_orientation = orientation;
  if (m_width == 0 || m_height == 0) {
    ALGOTEST_LOG_ERROR("TIFF of %u x %u pixels has nothing to read", m_width, m_height);
    return false;
  }
  m_tiled = TIFFIsTiled(m_tiff);
  if (m_tiled) {
    uint32_t tileLength = 0;
    TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &m_tileWidth);
    TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
    if (transposes(m_orientation)) {
      ALGOTEST_LOG_ERROR("Tiled TIFF with orientation %d: unsupported image orientation", m_orientation);
      return false;
    }
    // Tiles are multiples of 16 pixels; anything larger than the picture plus that is a damaged
    // header, and one raster of it could take gigabytes.
    if (m_tileWidth == 0 || tileLength == 0 || m_tileWidth > std::max(m_width, 16u) + 15 ||
        tileLength > std::max(m_height, 16u) + 15) {
      ALGOTEST_LOG_ERROR("TIFF tiles of %u x %u do not fit a picture of %u x %u pixels", m_tileWidth, tileLength,
                         m_width, m_height);
      return false;
    }
    m_blockRows = tileLength;
  } else {
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    m_blockRows = rowsPerStrip == 0 ? m_height : std::min(rowsPerStrip, m_height);
  }
  return true;
}

int TIFFRasterReader::rotationCode() const {
  // Rows come mirrored for 5 to 8: a counter-clockwise quarter turn of mirrored rows transposes
  // them (5, 7), a clockwise one transposes them across the other diagonal (6, 8).
  if (m_orientation == 5 || m_orientation == 7) return 1;
  if (m_orientation == 6 || m_orientation == 8) return 3;
  return 0;
}

void TIFFRasterReader::takeRasterRow(const uint32_t* raster, uint8_t* out, uint32_t count) const {
  for (uint32_t x = 0; x < count; ++x) {
    const uint32_t pixel = raster[x];
    out[x * 4] = static_cast<uint8_t>(TIFFGetR(pixel));
    out[x * 4 + 1] = static_cast<uint8_t>(TIFFGetG(pixel));
    out[x * 4 + 2] = static_cast<uint8_t>(TIFFGetB(pixel));
    out[x * 4 + 3] = static_cast<uint8_t>(TIFFGetA(pixel));
  }
}

bool TIFFRasterReader::readStripBlock(uint32_t start, uint32_t count) {
  if (!TIFFReadRGBAStrip(m_tiff, start, m_raster.data())) return false;
  // The raster holds the strip's rows bottom up.
  const size_t stride = size_t{m_width} * 4;
  for (uint32_t j = 0; j < count; ++j) takeRasterRow(&m_raster[size_t{count - 1 - j} * m_width], &m_block[j * stride], m_width);
  return true;
}

bool TIFFRasterReader::readTileBlock(uint32_t start, uint32_t count) {
  const size_t stride = size_t{m_width} * 4;
  const bool mirrored = m_orientation == 2 || m_orientation == 3;
  for (uint32_t x = 0; x < m_width; x += m_tileWidth) {
    if (!TIFFReadRGBATile(m_tiff, x, start, m_raster.data())) return false;
    // A tile's raster keeps its valid rows at the bottom and its valid pixels at the left, also
    // when the library mirrored it; a mirrored tile column belongs at the other end of the row.
    const uint32_t columns = std::min(m_tileWidth, m_width - x);
    const uint32_t at = mirrored ? m_width - x - columns : x;
    for (uint32_t j = 0; j < count; ++j) {
      takeRasterRow(&m_raster[size_t{m_blockRows - 1 - j} * m_tileWidth], &m_block[j * stride + size_t{at} * 4], columns);
    }
  }
  return true;
}

bool TIFFRasterReader::readBlock() {
  const uint32_t blocks = (m_height + m_blockRows - 1) / m_blockRows;
  if (m_blocksRead >= blocks) return false;
  const uint32_t index = flipsVertically(m_orientation) ? blocks - 1 - m_blocksRead : m_blocksRead;
  const uint32_t start = index * m_blockRows, count = std::min(m_blockRows, m_height - start);
  try {
    if (m_block.empty()) {
      m_block.assign(size_t{m_blockRows} * m_width * 4, 0);
      m_raster.assign(size_t{m_blockRows} * (m_tiled ? m_tileWidth : m_width), 0);
    }
  } catch (const std::bad_alloc&) {
    ALGOTEST_LOG_ERROR("Cannot allocate tiff read buffer for %u rows of %u pixels", m_blockRows, m_width);
    return false;
  }
  if (!(m_tiled ? readTileBlock(start, count) : readStripBlock(start, count))) {
    ALGOTEST_LOG_ERROR("TIFF rows from %u could not be read", start);
    return false;
  }
  if (transposes(m_orientation)) {
    auto* pixels = reinterpret_cast<uint32_t*>(m_block.data());
    for (uint32_t j = 0; j < count; ++j) std::reverse(pixels + size_t{j} * m_width, pixels + size_t{j + 1} * m_width);
  }
  ++m_blocksRead;
  m_blockFilled = count;
  m_blockTaken = 0;
  return true;
}

void TIFFRasterReader::readRows(char** rows, int n) {
  const size_t stride = size_t{m_width} * 4;
  for (int i = 0; i < n && !m_failed; ++i) {
    if (m_blockTaken == m_blockFilled && !readBlock()) {
      m_failed = true;
      break;
    }
    std::memcpy(rows[i], &m_block[m_blockTaken * stride], stride);
    ++m_blockTaken;
  }
}
