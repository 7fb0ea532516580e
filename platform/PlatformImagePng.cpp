// PNG reading (interlaced too) and writing of the platform image through libpng's whole-image API,
// and the row-wise read that shrinks a large picture as it comes (an interlaced one pass by pass).
#include <cairo.h>
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "platform/PlatformImageCodecs.h"
#include "platform/PlatformImagePixels.h"
#include "platform/RowScaler.h"

namespace platform {
namespace {

// cairo keeps a pixel as one native-endian word 0xAARRGGBB; libpng writes that byte order directly.
constexpr png_uint_32 KCairoByteOrder = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

uint32_t readBigEndian(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// libpng allocates what a chunk states before it reads the chunk's bytes, so a few bytes of file
// stating a 2 GiB text chunk would take 2 GiB. The whole file is in memory here: a chunk that
// states more bytes than follow it is damage, refused before libpng sees it.
bool chunksFitTheData(const uint8_t* data, size_t size) {
  size_t at = 8;
  while (size - at >= 8) {
    const uint32_t length = readBigEndian(data + at);
    if (length > size - at - 8 || size - at - 8 - length < 4) {
      ALGOTEST_LOG_ERROR("PNG: a chunk at byte %zu states %u bytes, more than the %zu bytes after it", at, length,
                         size - at - 8);
      return false;
    }
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
    at += size_t{12} + length;
  }
  return true;
}

}  // namespace

std::optional<ImageHeader> readPngHeader(const uint8_t* data, size_t size) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
  ImageHeader header;
  const uint32_t width = readBigEndian(data + 16), height = readBigEndian(data + 20);
  // PNG sides are at most 2^31 - 1; a larger value is damage.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  header.pixelWidth = static_cast<int>(width);
  header.pixelHeight = static_cast<int>(height);
  return header;
}

cairo_surface_t* decodePng(const uint8_t* data, size_t size) {
  if (size < 8 || !chunksFitTheData(data, size)) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    ALGOTEST_LOG_ERROR("PNG: %s", image.message);
    return nullptr;
  }
  if (image.width > static_cast<png_uint_32>(PlatformImage::KMaxSide) ||
      image.height > static_cast<png_uint_32>(PlatformImage::KMaxSide)) {
    ALGOTEST_LOG_ERROR("PNG of %u x %u pixels refused: each side must be at most %d", image.width, image.height,
                       PlatformImage::KMaxSide);
    png_image_free(&image);
    return nullptr;
  }
  cairo_surface_t* surface = createImageSurface(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!surface) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = KCairoByteOrder;
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!png_image_finish_read(&image, nullptr, pixels, stride, nullptr)) {
    ALGOTEST_LOG_ERROR("PNG: %s", image.message);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // libpng gives straight alpha; cairo keeps it premultiplied.
  for (int y = 0; y < static_cast<int>(image.height); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * stride);
    for (int x = 0; x < static_cast<int>(image.width); ++x) {
      const uint32_t pixel = row[x], alpha = pixel >> 24;
      if (alpha == 255) continue;
      auto mix = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
      row[x] = (alpha << 24) | (mix((pixel >> 16) & 255) << 16) | (mix((pixel >> 8) & 255) << 8) | mix(pixel & 255);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

std::vector<uint8_t> encodePng(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<uint8_t> straight(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    uint8_t* out = &straight[static_cast<size_t>(y) * width * 4];
    cairoRowToRGBA(reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * stride), out, width);
    for (int x = 0; x < width; ++x, out += 4) {
      const unsigned alpha = out[3];
      if (alpha == 0 || alpha == 255) continue;
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::min(255u, (out[c] * 255u + alpha / 2) / alpha));
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, straight.data(), 0, nullptr)) {
    ALGOTEST_LOG_ERROR("PNG: %s", image.message);
    return {};
  }
  std::vector<uint8_t> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, straight.data(), 0, nullptr)) {
    ALGOTEST_LOG_ERROR("PNG: %s", image.message);
    return {};
  }
  encoded.resize(size);
  return encoded;
}

}  // namespace platform

namespace platform {
namespace {

// Everything one row-wise read owns, on the heap, so that libpng's jump on an error skips no destructor.
struct PngRowRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
  std::vector<uint8_t> row;
  std::vector<uint32_t> words;
  std::unique_ptr<RowScaler> scaler;
  ~PngRowRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void readPngBytes(png_structp png, png_bytep out, size_t count) {
  auto& read = *static_cast<PngRowRead*>(png_get_io_ptr(png));
  if (count > read.size - read.position) png_error(png, "the data ends inside a chunk");
  std::memcpy(out, read.data + read.position, count);
  read.position += count;
}

void logPngError(png_structp png, png_const_charp message) {
  ALGOTEST_LOG_ERROR("PNG: %s", message);
  png_longjmp(png, 1);
}

void dropPngWarning(png_structp, png_const_charp) {}

// An interlaced PNG read without libpng's interlace handling gives each Adam7 pass as rows of its own
// pixels. The passes up to the last one of a step fill the grid of every step-th pixel, so only
// those are read: a thumbnail of a large picture comes from its first pass, an eighth of each side,
// and the rest of the file is never decoded. The grid is kept whole (none for the first pass alone,
// whose rows come in order) and shrunk to the target.
cairo_surface_t* shrinkInterlacedPasses(PngRowRead& read, int sourceWidth, int sourceHeight, int width, int height) {
  const int step = interlacedPngSampleStep(sourceWidth, sourceHeight, width, height);
  const int gridWidth = (sourceWidth + step - 1) / step, gridHeight = (sourceHeight + step - 1) / step;
  const int lastPass = step == 8 ? 0 : step == 4 ? 2 : step == 2 ? 4 : 6;
  read.scaler = std::make_unique<RowScaler>(gridWidth, gridHeight, width, height);
  if (!read.scaler->ready()) return nullptr;
  std::vector<uint32_t> grid(lastPass == 0 ? 0 : size_t(gridWidth) * size_t(gridHeight));
  for (int pass = 0; pass <= lastPass; ++pass) {
    const int columns = PNG_PASS_COLS(sourceWidth, pass), rows = PNG_PASS_ROWS(sourceHeight, pass);
    // libpng skips a pass that holds no pixel of a small picture.
    if (columns == 0 || rows == 0) continue;
    for (int r = 0; r < rows; ++r) {
      png_read_row(read.png, read.row.data(), nullptr);
      straightRGBARowToCairo(read.row.data(), read.words.data(), columns);
      if (lastPass == 0) {
        read.scaler->addRow(read.words.data());
        continue;
      }
      uint32_t* gridRow = &grid[size_t(PNG_ROW_FROM_PASS_ROW(r, pass) / step) * gridWidth];
      for (int c = 0; c < columns; ++c) gridRow[PNG_COL_FROM_PASS_COL(c, pass) / step] = read.words[size_t(c)];
    }
  }
  for (int y = 0; y < gridHeight && lastPass > 0; ++y) read.scaler->addRow(&grid[size_t(y) * gridWidth]);
  return read.scaler->finish();
}

}  // namespace

cairo_surface_t* decodePngScaled(const uint8_t* data, size_t size, int width, int height) {
  if (size < 8 || !chunksFitTheData(data, size)) return nullptr;
  const auto read = std::make_unique<PngRowRead>();
  read->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, logPngError, dropPngWarning);
  if (!read->png) return nullptr;
  read->info = png_create_info_struct(read->png);
  if (!read->info) return nullptr;
  read->data = data;
  read->size = size;
  if (setjmp(png_jmpbuf(read->png))) return nullptr;
  png_set_read_fn(read->png, read.get(), readPngBytes);
  png_read_info(read->png, read->info);
  const png_uint_32 sourceWidth = png_get_image_width(read->png, read->info);
  const png_uint_32 sourceHeight = png_get_image_height(read->png, read->info);
  if (sourceWidth > static_cast<png_uint_32>(PlatformImage::KMaxSide) ||
      sourceHeight > static_cast<png_uint_32>(PlatformImage::KMaxSide)) {
    ALGOTEST_LOG_ERROR("PNG of %u x %u pixels refused: each side must be at most %d", sourceWidth, sourceHeight,
                       PlatformImage::KMaxSide);
    return nullptr;
  }
  // The same pixels as the whole-picture read: eight-bit RGBA, sRGB, a sixteen-bit file without a
  // gamma of its own taken as linear.
  const int depth = png_get_bit_depth(read->png, read->info);
  double fileGamma = 0;
  if (png_get_gAMA(read->png, read->info, &fileGamma) != 0) {
    png_set_gamma(read->png, PNG_DEFAULT_sRGB, fileGamma);
  } else if (depth == 16 && png_get_valid(read->png, read->info, PNG_INFO_sRGB) == 0) {
    png_set_gamma(read->png, PNG_DEFAULT_sRGB, PNG_GAMMA_LINEAR);
  }
  png_set_expand(read->png);
  png_set_strip_16(read->png);
  png_set_gray_to_rgb(read->png);
  png_set_add_alpha(read->png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(read->png, read->info);
  if (png_get_rowbytes(read->png, read->info) != size_t{sourceWidth} * 4) {
    ALGOTEST_LOG_ERROR("PNG: rows of %zu bytes, not RGBA", png_get_rowbytes(read->png, read->info));
    return nullptr;
  }
  read->row.resize(size_t{sourceWidth} * 4);
  read->words.resize(sourceWidth);
  if (png_get_interlace_type(read->png, read->info) != PNG_INTERLACE_NONE) {
    return shrinkInterlacedPasses(*read, static_cast<int>(sourceWidth), static_cast<int>(sourceHeight), width, height);
  }
  read->scaler = std::make_unique<RowScaler>(static_cast<int>(sourceWidth), static_cast<int>(sourceHeight), width, height);
  if (!read->scaler->ready()) return nullptr;
  for (png_uint_32 y = 0; y < sourceHeight; ++y) {
    png_read_row(read->png, read->row.data(), nullptr);
    straightRGBARowToCairo(read->row.data(), read->words.data(), static_cast<int>(sourceWidth));
    read->scaler->addRow(read->words.data());
  }
  return read->scaler->finish();
}

int interlacedPngSampleStep(int sourceWidth, int sourceHeight, int width, int height) {
  int step = 8;
  while (step > 1 && ((sourceWidth + step - 1) / step < width || (sourceHeight + step - 1) / step < height)) step /= 2;
  return step;
}

uint64_t pngScaledDecodeBytes(int sourceWidth, int sourceHeight, bool interlaced, int width, int height) {
  // libpng's row and previous row, and ours.
  const uint64_t rows = uint64_t(sourceWidth) * 12;
  if (!interlaced) return rows;
  const int step = interlacedPngSampleStep(sourceWidth, sourceHeight, width, height);
  if (step == 8) return rows;
  return rows + uint64_t((sourceWidth + step - 1) / step) * uint64_t((sourceHeight + step - 1) / step) * 4;
}

}  // namespace platform
