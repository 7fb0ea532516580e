// Band-by-band loading of a streamed picture into the upright tiles of the provider's tiled image.
#include "iOSUtils/ImageProvider/ImageLoader.h"

#include <algorithm>
#include <cstring>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "algotest/algotest/ImageResizer.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"

using namespace image_tiles;

ImageLoader::ImageLoader(ImageProvider* provider, ImageProviderOpeningDelegate* openingDelegate,
                         ImageLoaderDelegate* loadingDelegate)
    : m_provider(provider), m_openingDelegate(openingDelegate), m_source(loadingDelegate) {}

ImageLoader::~ImageLoader() = default;

// Used once the split may hold partial results: it is cleared before the failure is reported, so a
// refused picture leaves no tiles, undo files or raw pixels behind.
void ImageLoader::refuse(const char* reason) {
  clearSplit();
  m_provider->setErrorString(reason);
  m_source->finish(false);
}

void ImageLoader::clearSplit() {
  m_split->releaseTexturesAndUndoFiles();
  m_split->copyGeometry(ImageSplit());
  m_split->raw_pixels = arr_ref_ptr<unsigned char>();
}

void ImageLoader::loadImageToTextures() {
  m_split = m_provider->imageSplit();
  const ImageSize size = m_source->prepare();
  // Nothing has been placed in the split yet, so there is nothing to clear.
  if (size.isEmpty()) {
    m_provider->setErrorString(ImageProvider::KUnableToLoadText);
    m_source->finish(false);
    return;
  }
  // No grid holds a side beyond 512 tiles of 511 pixels; a header may state any size, and one
  // band of such rows alone would take gigabytes.
  constexpr double KLargestSide = ImageSplit::KMaxTextures * KTileStep + 1;
  if (size.width > KLargestSide || size.height > KLargestSide) {
    ALGOTEST_LOG_ERROR("Picture of %.0f x %.0f pixels refused: a side beyond %.0f pixels fits no tiled image",
                       size.width, size.height, KLargestSide);
    refuse(ImageProvider::KImageTooLargeText);
    return;
  }
  // Folds any orientation into 0..3, negative ones included: -1 gives 3 and 5 gives 1. Codes 1 and
  // 3 are quarter turns, 2 a half turn.
  m_code = ((m_source->getOrientation() % 4) + 4) % 4;
  const bool sideways = m_code == 1 || m_code == 3;
  m_sourceWidth = static_cast<int>(size.width);
  m_sourceHeight = static_cast<int>(size.height);
  const ImageSize selected = m_provider->selectedSize();
  // width and height are the upright picture's size; a selected size, also given upright, replaces
  // them.
  int width = sideways ? m_sourceHeight : m_sourceWidth, height = sideways ? m_sourceWidth : m_sourceHeight;
  if (selected.width > 0) {
    width = static_cast<int>(selected.width);
    height = static_cast<int>(selected.height);
  }
  // Rows are resized before they are turned, so the resizer works on the stored orientation.
  m_storedWidth = sideways ? height : width;
  m_storedHeight = sideways ? width : height;
  // Resizing is decided by pixel count: a 4000 x 3000 source with code 1 and no selected size is
  // 3000 x 4000 upright, stored again as 4000 x 3000, and is not resized.
  const bool resize = int64_t{width} * height != int64_t{m_sourceWidth} * m_sourceHeight;
  // Only shrinking to a positive size is allowed; without resizing the stored size must equal the
  // source, so a selected size of equal area but swapped sides is refused.
  const bool sizeFits = resize ? m_storedWidth <= m_sourceWidth && m_storedHeight <= m_sourceHeight && width > 0 &&
                                     height > 0
                               : m_storedWidth == m_sourceWidth && m_storedHeight == m_sourceHeight;
  if (!sizeFits) {
    ALGOTEST_LOG_ERROR("Opening size %d x %d does not fit a picture of %d x %d pixels (rotation code %d)", width,
                       height, m_sourceWidth, m_sourceHeight, m_code);
    refuse(ImageProvider::KUnableToLoadText);
    return;
  }
  // Refused before any row buffer is allocated: the header may state any size.
  if (!setGeometry(*m_split, width, height)) {
    refuse(ImageProvider::KImageTooLargeText);
    return;
  }
  const bool wholePicture = m_provider->openMode() & ImageProvider::KOpenWholePicture;
  try {
    const size_t stride = static_cast<size_t>(m_storedWidth) * 4;
    // A band holds one tile row, or the whole picture when it has fewer rows.
    m_bandRows = std::min(KTileSide, m_storedHeight);
    m_band.assign(m_bandRows * stride, 0);
    // Holds the last row of the previous band; every band after the first starts with it, so
    // adjacent tile rows share that row.
    m_carry.assign(stride, 0);
    if (wholePicture) {
      m_split->raw_pixels = arr_ref_ptr<unsigned char>(new unsigned char[static_cast<size_t>(width) * height * 4]);
    } else {
      m_tile.assign(KTileBytes, 0);
    }
    if (resize) {
      m_resizer = std::make_unique<ImageResizer>(m_sourceWidth, m_sourceHeight, m_storedWidth, m_storedHeight);
      // Source rows are read in steps no larger than the band they shrink into: a picture far wider
      // than its opening size would otherwise need 512 of its rows at once.
      const int64_t rowsWithinBand = int64_t{m_bandRows} * m_storedWidth / m_sourceWidth;
      m_sourceStepRows = static_cast<int>(std::clamp<int64_t>(rowsWithinBand, 1, std::min(KTileSide, m_sourceHeight)));
      m_sourceBand.assign(static_cast<size_t>(m_sourceStepRows) * m_sourceWidth * 4, 0);
    }
    // For quarter turns each stored band becomes a column of upright tiles, so the count follows
    // num_w.
    const int bands = sideways ? m_split->num_w : m_split->num_h;
    // Codes 2 and 3 meet the displayed picture's last tile row or column first: that band holds
    // only its own rows, placed at the band's end so the turned tiles line up.
    const bool fromEnd = m_code == 2 || m_code == 3;
    for (int k = 0; k < bands; ++k) {
      int first = 0, count = 0, shift = 0;
      if (k == 0) {
        // Example with 1200 stored rows in 3 bands: from the start the bands take 512, 511 and 177
        // rows; from the end the first takes 1200 - 2 * 511 = 178 rows at band rows 334 to 511,
        // then 511 each.
        count = fromEnd ? m_storedHeight - KTileStep * (bands - 1) : std::min(KTileSide, m_storedHeight);
        first = fromEnd ? m_bandRows - count : 0;
      } else {
        // Later bands put the carried row at row 0 and fetch at most KTileStep new rows from row
        // 1; shift lets the conversion see the carried row.
        std::memcpy(m_band.data(), m_carry.data(), stride);
        count = std::min(KTileStep, m_storedHeight - m_storedRowsPlaced);
        first = shift = 1;
      }
      fetchRows(&m_band[first * stride], count, shift);
      // A decoding failure drops what was placed but still ends with finish(true), since decoding
      // had started.
      if (m_source->hasFailed()) {
        clearSplit();
        break;
      }
      m_storedRowsPlaced += count;
      std::memcpy(m_carry.data(), &m_band[(first + count - 1) * stride], stride);
      if (wholePicture) {
        placeRowsInWholePicture(&m_band[first * stride], count);
        // Whole-picture progress counts source rows read and reaches only a third: half the rows
        // read gives 50 / 3 = 16.
        ImageProvider::reportOpeningProgress(m_openingDelegate, m_sourceRowsRead * 100 / m_sourceHeight / 3);
      } else {
        emitBand(k, bands);
      }
    }
  } catch (const PhotoEditorError& error) {
    ALGOTEST_LOG_ERROR("Opening stopped after %d tiles: the %s failed", m_tilesDone,
                       error.kind() == 1 ? "GPU memory or undo store" : "undo store");
    refuse(ImageProvider::KNotEnoughMemoryText);
    return;
  }
  // The working buffers and the resizer are freed before finish; the tiles or raw pixels stay in
  // the split.
  m_band = {};
  m_tile = {};
  m_sourceBand = {};
  m_pending = {};
  m_resizer.reset();
  m_source->finish(true);
}

void ImageLoader::fetchRows(uint8_t* first, int count, int shift) {
  const size_t stride = static_cast<size_t>(m_storedWidth) * 4;
  // KTileSide pointers serve both paths: count never exceeds a band and a source step is clamped
  // to a tile side.
  std::vector<char*> rows(KTileSide);
  if (!m_resizer) {
    for (int i = 0; i < count; ++i) rows[i] = reinterpret_cast<char*>(first + i * stride);
    m_source->loadStep(rows.data(), count);
    m_sourceRowsRead += count;
    // With shift 1 the conversion starts at the carried row just before first, hence the pointer
    // one stride back.
    m_source->convertBuffer(reinterpret_cast<char*>(first - shift * stride), m_sourceWidth, count, shift);
    return;
  }
  const size_t sourceStride = static_cast<size_t>(m_sourceWidth) * 4;
  // Decodes source steps and resizes them into m_pending until it holds count rows or the source
  // is used up.
  while (m_pendingRows < count && m_sourceRowsRead < m_sourceHeight) {
    const int chunk = std::min(m_sourceStepRows, m_sourceHeight - m_sourceRowsRead);
    for (int i = 0; i < chunk; ++i) rows[i] = reinterpret_cast<char*>(&m_sourceBand[i * sourceStride]);
    m_source->loadStep(rows.data(), chunk);
    m_sourceRowsRead += chunk;
    m_source->convertBuffer(reinterpret_cast<char*>(m_sourceBand.data()), m_sourceWidth, chunk, 0);
    if (m_source->hasFailed()) return;
    // A bound on the rows this step can yield, plus two: 64 source rows shrinking 12000 rows to
    // 1500 reserve 8 + 2 = 10 rows.
    const int most = static_cast<int>(int64_t{chunk} * m_storedHeight / m_sourceHeight) + 2;
    m_pending.resize((m_pendingRows + most) * stride);
    // The count resizeStep returns is taken as the number of rows it added.
    m_pendingRows += m_resizer->resizeStep(m_sourceBand.data(), &m_pending[m_pendingRows * stride], chunk, 0);
  }
  // At the end of the source fewer than count rows may be pending; only those are copied.
  const int taken = std::min(count, m_pendingRows);
  std::memcpy(first, m_pending.data(), taken * stride);
  // Leftover resized rows move to the front for the next call.
  std::memmove(m_pending.data(), &m_pending[taken * stride], (m_pendingRows - taken) * stride);
  m_pendingRows -= taken;
}

void ImageLoader::emitBand(int k, int bands) {
  const int numW = m_split->num_w, numH = m_split->num_h;
  switch (m_code) {
    case 0:
      // Code 0: band k is upright tile row k, cut column by column.
      for (int c = 0; c < numW; ++c) {
        getTextureBufferFromTexturesRow(m_tile.data(), m_band.data(), m_bandRows, c, *m_split, 0);
        fillEmptyRowsAndCols(m_tile.data(), KTileSide, c, k, *m_split);
        storeTile(k * numW + c);
      }
      break;
    case 2: {
      // A half turn of the whole band: its pixels in reverse order.
      auto* pixels = reinterpret_cast<uint32_t*>(m_band.data());
      std::reverse(pixels, pixels + static_cast<size_t>(m_bandRows) * m_storedWidth);
      // After the reversal band k lands in upright tile row bands - 1 - k; a first band read from
      // the end had its rows at the band's end, which now come first.
      const int r = bands - 1 - k;
      for (int c = 0; c < numW; ++c) {
        getTextureBufferFromTexturesRow(m_tile.data(), m_band.data(), m_bandRows, c, *m_split, 2);
        fillEmptyRowsAndCols(m_tile.data(), KTileSide, c, r, *m_split);
        storeTile(r * numW + c);
      }
      break;
    }
    case 1:
      // Code 1: band k becomes upright tile column k; its c-th piece, turned, goes to row numH - 1
      // - c.
      for (int c = 0; c < numH; ++c) {
        getTextureBufferFromTexturesRow(m_tile.data(), m_band.data(), m_bandRows, c, *m_split, 3);
        rotateArray(m_tile.data(), KTileSide, 3);
        const int r = numH - 1 - c;
        fillEmptyRowsAndCols(m_tile.data(), KTileSide, k, r, *m_split);
        storeTile(r * numW + k);
      }
      break;
    default: {
      // Code 3: band k becomes upright column bands - 1 - k, and piece c stays in row c.
      const int column = bands - 1 - k;
      for (int c = 0; c < numH; ++c) {
        getTextureBufferFromTexturesRow(m_tile.data(), m_band.data(), m_bandRows, c, *m_split, 1);
        rotateArray(m_tile.data(), KTileSide, 1);
        fillEmptyRowsAndCols(m_tile.data(), KTileSide, column, c, *m_split);
        storeTile(c * numW + column);
      }
    }
  }
}

void ImageLoader::storeTile(int index) {
  image_tiles::storeTile(*m_split, index, m_tile.data(), m_provider->openMode());
  ++m_tilesDone;
  // Progress is the share of all tiles stored so far: 6 of 12 gives 50.
  ImageProvider::reportOpeningProgress(m_openingDelegate, m_tilesDone * 100 / (m_split->num_w * m_split->num_h));
}

void ImageLoader::placeRowsInWholePicture(const uint8_t* rows, int count) {
  const int width = m_split->image_width, height = m_split->image_height;
  auto* whole = reinterpret_cast<uint32_t*>(m_split->raw_pixels.get());
  for (int i = 0; i < count; ++i) {
    // m_storedRowsPlaced already counts these rows, so j is each row's index in the stored
    // picture.
    const int j = m_storedRowsPlaced - count + i;
    const auto* row = reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(i) * m_storedWidth * 4);
    for (int x = 0; x < m_storedWidth; ++x) {
      int dy = j, dx = x;
      // Maps stored pixel (x, j) to its upright place: with code 3, stored row 0 fills upright
      // column m_storedHeight - 1 from the top down.
      switch (m_code) {
        case 1: dy = m_storedWidth - 1 - x, dx = j; break;
        case 2: dy = height - 1 - j, dx = width - 1 - x; break;
        case 3: dy = x, dx = m_storedHeight - 1 - j; break;
        default: break;
      }
      whole[static_cast<size_t>(dy) * width + dx] = row[x];
    }
  }
}
