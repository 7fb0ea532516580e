// Stored rows of a TIFF from libtiff's scanline and tile reads, converted by its RGBA routines.
#include "iOSUtils/ImageProvider/TIFFRasterReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "algotest/algotest/algotest_log.h"
#include "platform/TiffClientIO.h"

namespace {

// Orientations whose rows are delivered mirrored left to right, matching the class comment's
// table.
bool mirrorsRows(int o) { return o == 2 || o == 4 || o == 5 || o == 7; }
// Orientations that exchange width and height; tiled files with these are refused in open.
bool transposes(int o) { return o >= 5 && o <= 8; }

}  // namespace

TIFFRasterReader::TIFFRasterReader(std::span<const uint8_t> bytes, std::string name)
    : m_bytes(bytes), m_name(std::move(name)) {}

// The RGBA state refers to the first handle, so it is ended before any handle is closed.
TIFFRasterReader::~TIFFRasterReader() {
  if (m_imageBegun) TIFFRGBAImageEnd(&m_image);
  for (TIFF* handle : m_handles) TIFFClose(handle);
}

TIFF* TIFFRasterReader::openHandle() {
  // Each handle gets its own source record on the heap, so its address stays fixed while the
  // vector grows.
  m_sources.push_back(std::make_unique<platform::tiff_io::MemorySource>(
      platform::tiff_io::MemorySource{m_bytes.data(), m_bytes.size(), 0}));
  TIFF* handle = platform::tiff_io::openForReading(*m_sources.back(), m_name.c_str());
  if (!handle) {
    const std::string said = platform::tiff_io::lastError();
    // libtiff's own message is preferred; the generic text is used only when it gave none.
    fail(said.empty() ? "not a TIFF file" : said);
    return nullptr;
  }
  m_handles.push_back(handle);
  return handle;
}

bool TIFFRasterReader::fail(const std::string& reason) {
  // Only the first reason is kept, so the earliest cause reaches the user; later reasons are only
  // logged. It returns false so that callers can write return fail(...).
  if (m_failure.empty()) m_failure = reason;
  ALGOTEST_LOG_ERROR("TIFF: %s", reason.c_str());
  return false;
}

bool TIFFRasterReader::checkLibraryErrors(const char* what, uint32_t row) {
  const uint64_t errors = platform::tiff_io::errorCount();
  // The error count is a running total, so any rise since the last check is a new error, even one
  // whose call reported success; for example, seen 3 and now 4 fails with libtiff's last message.
  if (errors == m_errorsSeen) return true;
  m_errorsSeen = errors;
  return fail(std::string(what) + " at row " + std::to_string(row) + ": " + platform::tiff_io::lastError());
}

bool TIFFRasterReader::open() {
  // Opening the handle can itself raise the count, so the baseline is taken again once it has
  // opened.
  m_errorsSeen = platform::tiff_io::errorCount();
  m_tiff = openHandle();
  if (!m_tiff) return false;
  m_errorsSeen = platform::tiff_io::errorCount();
  uint16_t orientation = 0;
  TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &m_width);
  TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &m_height);
  // Without the tag, m_orientation stays 0 and rotationCode gives 0.
  if (TIFFGetField(m_tiff, TIFFTAG_ORIENTATION, &orientation)) m_orientation = orientation;
  if (m_width == 0 || m_height == 0) {
    return fail("a picture of " + std::to_string(m_width) + " x " + std::to_string(m_height) + " pixels has nothing to read");
  }
  m_tiled = TIFFIsTiled(m_tiff);
  if (m_tiled) {
    TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &m_tileWidth);
    TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &m_tileLength);
    if (transposes(m_orientation)) {
      return fail("tiled file with orientation " + std::to_string(m_orientation) + ": unsupported image orientation");
    }
    // Tiles are multiples of 16 pixels; anything larger than the picture plus that is a damaged
    // header, and one row of such tiles could take gigabytes.
    if (m_tileWidth == 0 || m_tileLength == 0 || m_tileWidth > std::max(m_width, 16u) + 15 ||
        m_tileLength > std::max(m_height, 16u) + 15) {
      return fail("tiles of " + std::to_string(m_tileWidth) + " x " + std::to_string(m_tileLength) +
                  " do not fit a picture of " + std::to_string(m_width) + " x " + std::to_string(m_height) + " pixels");
    }
  }
  char message[1024] = "";
  // Begin is called with stop-on-error 1; the message buffer receives libtiff's reason for either
  // refusal.
  if (!TIFFRGBAImageOK(m_tiff, message) || !TIFFRGBAImageBegin(&m_image, m_tiff, 1, message)) {
    return fail(std::string("samples libtiff cannot convert: ") + message);
  }
  // The destructor calls TIFFRGBAImageEnd only once this flag is set.
  m_imageBegun = true;
  uint16_t subsamplingX = 1, subsamplingY = 1;
  TIFFGetFieldDefaulted(m_tiff, TIFFTAG_YCBCRSUBSAMPLING, &subsamplingX, &subsamplingY);
  // JPEG-compressed YCbCr comes out of the codec as RGB; other subsampled YCbCr has no scanlines.
  if (m_image.photometric == PHOTOMETRIC_YCBCR && (subsamplingX != 1 || subsamplingY != 1)) {
    return fail("subsampled YCbCr samples without JPEG compression are not supported");
  }
  uint16_t extraCount = 0;
  uint16_t* extraKinds = nullptr;
  TIFFGetFieldDefaulted(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
  // For example, RGBA with one extra sample gives 3, and grey plus alpha gives 1; put.separate
  // below relies on this to find the planes.
  m_colourChannels = static_cast<uint16_t>(m_image.samplesperpixel - extraCount);
  m_planes = m_image.isContig ? 1 : m_image.samplesperpixel;
  if (!m_tiled) {
    // Plane 0 uses the handle opened above; each further plane of a striped file gets its own
    // handle, while tiled files read every plane through m_tiff.
    for (uint16_t plane = 1; plane < m_planes; ++plane) {
      if (!openHandle()) return false;
    }
  }
  try {
    const tmsize_t blockBytes = m_tiled ? TIFFTileSize(m_tiff) : TIFFScanlineSize(m_tiff);
    if (blockBytes <= 0) return fail("no sample layout: " + platform::tiff_io::lastError());
    // One block buffer per plane: a scanline for striped files, a whole tile for tiled ones.
    m_samples.assign(m_planes, std::vector<uint8_t>(static_cast<size_t>(blockBytes)));
    // The raster holds one picture-wide row, or for tiled files a whole tile row of tileLength
    // rows.
    m_raster.assign(size_t{m_width} * (m_tiled ? m_tileLength : 1), 0);
  } catch (const std::bad_alloc&) {
    return fail("cannot allocate the read buffers for rows of " + std::to_string(m_width) + " pixels");
  }
  // Errors libtiff reported during setup without failing a call still fail the open.
  return checkLibraryErrors("opening", 0);
}

int TIFFRasterReader::rotationCode() const {
  // 3 and 4 give a half turn, 5 and 8 one counter-clockwise quarter turn, and 6 and 7 three
  // quarter turns; 4, 5 and 7 are also mirrored by takeRasterRow.
  if (m_orientation == 3 || m_orientation == 4) return 2;
  if (m_orientation == 5 || m_orientation == 8) return 1;
  if (m_orientation == 6 || m_orientation == 7) return 3;
  return 0;
}

void TIFFRasterReader::takeRasterRow(const uint32_t* raster, uint8_t* out) const {
  for (uint32_t x = 0; x < m_width; ++x) {
    // When mirrored, pixel x is read from the far end; at width 5, x = 0 reads raster[4].
    const uint32_t pixel = raster[mirrorsRows(m_orientation) ? m_width - 1 - x : x];
    out[x * 4] = static_cast<uint8_t>(TIFFGetR(pixel));
    out[x * 4 + 1] = static_cast<uint8_t>(TIFFGetG(pixel));
    out[x * 4 + 2] = static_cast<uint8_t>(TIFFGetB(pixel));
    out[x * 4 + 3] = static_cast<uint8_t>(TIFFGetA(pixel));
  }
}

bool TIFFRasterReader::readScanline(uint32_t row, uint32_t* out) {
  for (uint16_t plane = 0; plane < m_planes; ++plane) {
    // Each plane is read through its own handle, so every handle moves down its own strips in step
    // with the rows.
    if (TIFFReadScanline(m_handles[plane], m_samples[plane].data(), row, plane) < 0) {
      // The check is made first so that the failure carries libtiff's text; the generic row
      // message after it is then only logged.
      checkLibraryErrors("reading", row);
      return fail("row " + std::to_string(row) + " could not be read");
    }
  }
  if (!checkLibraryErrors("reading", row)) return false;
  if (m_image.isContig) {
    // One row of m_width pixels with no skew is written into the raster.
    m_image.put.contig(&m_image, out, 0, row, m_width, 1, 0, 0, m_samples[0].data());
  } else {
    unsigned char* colour[3];
    // A single colour plane (grey) serves as all three colour inputs.
    for (int c = 0; c < 3; ++c) colour[c] = m_samples[m_colourChannels == 1 ? 0 : c].data();
    // Alpha, when present, sits in the plane just after the colour planes.
    unsigned char* alpha = m_image.alpha ? m_samples[m_colourChannels].data() : nullptr;
    m_image.put.separate(&m_image, out, 0, row, m_width, 1, 0, 0, colour[0], colour[1], colour[2], alpha);
  }
  return true;
}

bool TIFFRasterReader::readTileRow(uint32_t row) {
  // The tile row is cut at the picture's bottom; for example, height 1000, tile length 256 and row
  // 768 give 232 rows.
  const uint32_t rows = std::min(m_tileLength, m_height - row);
  for (uint32_t x = 0; x < m_width; x += m_tileWidth) {
    for (uint16_t plane = 0; plane < m_planes; ++plane) {
      // All planes of a tile are read through m_tiff, with plane as the sample index.
      if (TIFFReadTile(m_tiff, m_samples[plane].data(), x, row, 0, plane) < 0) {
        checkLibraryErrors("reading the tile", row);
        return fail("the tile at " + std::to_string(x) + ", " + std::to_string(row) + " could not be read");
      }
    }
    if (!checkLibraryErrors("reading the tile", row)) return false;
    // The raster holds the tile row's pixels at their columns, rows a picture width apart; a
    // narrow last tile column skips the tile's columns beyond the picture.
    const uint32_t columns = std::min(m_tileWidth, m_width - x);
    // Skews are the pixels to skip after each row in the tile and in the raster; for example, tile
    // width 256, picture width 600 and x = 512 give 88 columns, fromSkew 168 and toSkew 512.
    const int32_t fromSkew = static_cast<int32_t>(m_tileWidth - columns), toSkew = static_cast<int32_t>(m_width - columns);
    uint32_t* at = &m_raster[x];
    if (m_image.isContig) {
      m_image.put.contig(&m_image, at, x, row, columns, rows, fromSkew, toSkew, m_samples[0].data());
    } else {
      unsigned char* colour[3];
      for (int c = 0; c < 3; ++c) colour[c] = m_samples[m_colourChannels == 1 ? 0 : c].data();
      unsigned char* alpha = m_image.alpha ? m_samples[m_colourChannels].data() : nullptr;
      m_image.put.separate(&m_image, at, x, row, columns, rows, fromSkew, toSkew, colour[0], colour[1], colour[2], alpha);
    }
  }
  // The block range tells readRows which rows the raster now holds.
  m_blockStart = row;
  m_blockRows = rows;
  return true;
}

void TIFFRasterReader::readRows(char** rows, int n) {
  // Once any read has failed, the remaining requested rows are left unwritten.
  for (int i = 0; i < n && !failed(); ++i) {
    const uint32_t row = m_rowsDelivered;
    // Rows are handed out in order from the top, so a row at or past the height means more rows
    // were asked for than the picture has.
    if (row >= m_height) {
      fail("more rows asked for than the picture's " + std::to_string(m_height));
      return;
    }
    const uint32_t* raster = m_raster.data();
    if (m_tiled) {
      // A new tile row is decoded only when the next row falls outside the one held; rows arrive
      // in order, so this happens at each tile row's first row.
      if ((row < m_blockStart || row >= m_blockStart + m_blockRows) && !readTileRow(row)) return;
      // The row's offset in the block is measured in whole picture widths.
      raster = &m_raster[size_t{row - m_blockStart} * m_width];
    } else if (!readScanline(row, m_raster.data())) {
      return;
    }
    takeRasterRow(raster, reinterpret_cast<uint8_t*>(rows[i]));
    ++m_rowsDelivered;
  }
}
