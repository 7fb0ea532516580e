// Reading and writing PNG bitmap files; library errors come back through longjmp.
#include "algotest/algotest/PngImageProvider.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "algotest/algotest/ImageLimits.h"
#include "algotest/algotest/NearestSampling.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"

namespace algotest {
namespace {

// The signature is read from the file before any libpng structure exists, and libpng is later told
// how many bytes have already been consumed.
constexpr size_t KSignatureSize = 8;
// The version the structures are created for; libpng accepts any 1.6 release for it.
constexpr const char* KPngVersion = "1.6.16";

// Everything a read holds, kept outside the frame that calls setjmp so that a jump back skips no
// destructor and loses no value; released on every exit.
struct PngReading {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // What a library error at this point means.
  const char* stage = "";
  // Set only once the whole image has been read; readBitmapFromFile reads the output size from it
  // after a successful decode.
  std::optional<NearestSampling> sampling;
  // One pointer per source row into the contiguous bitmap, as png_read_image wants them; the
  // scaling loop reads source rows through it.
  std::vector<png_bytep> rows;
  // Allocated with malloc. The destructor frees it unless it has been handed out, in which case it
  // is null by then.
  unsigned char* bitmap = nullptr;

  // The read structures are destroyed first, with info passed only when it was created. Then the
  // bitmap is freed (a no-op on null) and the file is closed.
  ~PngReading() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::free(bitmap);
    if (file) std::fclose(file);
  }
};

// Asks libpng for 8-bit RGBA whatever the file holds.
void requestRgba(png_structp png, png_infop info) {
  const png_byte colorType = png_get_color_type(png, info);
  const png_byte bitDepth = png_get_bit_depth(png, info);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // An image with alpha by now (a transparency chunk) keeps it; the others get an opaque one.
  if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_PALETTE || colorType == PNG_COLOR_TYPE_GRAY) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Grey and grey-alpha pixels are widened to three colour channels. For example, 16-bit
  // grey-alpha ends up as 8-bit RGBA.
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // This applies the requested transforms to info, so png_get_rowbytes reports the size of the
  // converted row that decode checks.
  png_read_update_info(png, info);
}

// Logs and returns false on every failure. On success, reading.bitmap holds outputWidth x
// outputHeight RGBA rows and reading.sampling is set.
bool decode(PngReading& reading, const std::string& file_path, int maxSide) {
  png_structp png = reading.png;
  png_infop info = reading.info;
  // libpng longjmps back here on a library error, making setjmp return nonzero. Everything
  // allocated so far lives in reading and is freed by its destructor.
  if (setjmp(png_jmpbuf(png))) {
    logError(__FILE__, __LINE__, __func__, "%s: %s", reading.stage, file_path.c_str());
    return false;
  }
  // This stage text stays in force through reading the header and setting up the conversion.
  reading.stage = "Error during init_io";
  png_init_io(png, reading.file);
  png_set_sig_bytes(png, KSignatureSize);
  png_read_info(png, info);
  requestRgba(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The dimensions are checked before rowBytes * height bytes are allocated.
  if (!fitsLargestImage(width, height)) {
    logError(__FILE__, __LINE__, __func__, "PNG file %s: %u x %u pixels, larger than the largest image (%lld pixels)",
             file_path.c_str(), width, height, static_cast<long long>(KMaxImagePixels));
    return false;
  }
  const size_t rowBytes = png_get_rowbytes(png, info);
  // After the conversion every pixel must take KBytesPerPixel bytes, since the sampling and the
  // callers rely on that; a width of 100 must give rows of 400 bytes.
  if (rowBytes != size_t(width) * KBytesPerPixel) {
    logError(__FILE__, __LINE__, __func__, "PNG file %s: rows of %zu bytes for %u pixels, expected 4 bytes a pixel",
             file_path.c_str(), rowBytes, width);
    return false;
  }
  // The row size is a size_t, so the whole-image product is computed in size_t.
  const size_t size = rowBytes * height;
  reading.bitmap = static_cast<unsigned char*>(std::malloc(size));
  if (!reading.bitmap) {
    logError(__FILE__, __LINE__, __func__, "PNG file %s: cannot allocate %zu bytes for %u x %u pixels",
             file_path.c_str(), size, width, height);
    return false;
  }
  reading.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) reading.rows[y] = reading.bitmap + y * rowBytes;
  reading.stage = "Error during read_image";
  png_read_image(png, reading.rows.data());

  // A scale of exactly 1 leaves the source bitmap as the result. Otherwise output row y takes
  // source row (int)(y / scale); with a scale of 0.25, output row 3 takes source row 12.
  const NearestSampling& sampling =
      reading.sampling.emplace(static_cast<int>(width), static_cast<int>(height), maxSide);
  if (sampling.scale() == 1.0f) return true;
  const size_t outputRowSize = static_cast<size_t>(sampling.outputWidth()) * KBytesPerPixel;
  // If this allocation fails, the full-size bitmap is still held by reading and is freed by its
  // destructor.
  auto* scaled = static_cast<unsigned char*>(std::malloc(outputRowSize * static_cast<size_t>(sampling.outputHeight())));
  if (!scaled) {
    logError(__FILE__, __LINE__, __func__, "PNG file %s: cannot allocate %d x %d scaled pixels", file_path.c_str(),
             sampling.outputWidth(), sampling.outputHeight());
    return false;
  }
  for (int y = 0; y < sampling.outputHeight(); ++y) {
    sampling.sampleRow(reading.rows[sampling.sourceRow(y)], scaled + y * outputRowSize);
  }
  // The scaled buffer takes the full-size bitmap's place, and the full-size one is freed.
  std::free(std::exchange(reading.bitmap, scaled));
  return true;
}

// Everything a write holds, released on every exit.
struct PngWriting {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  const char* stage = "";
  std::vector<png_bytep> rows;

  // saveBitmapToFile nulls file once it has closed it, so the file is never closed twice.
  ~PngWriting() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

// The pixels must be packed 8-bit RGBA rows of width * 4 bytes; the const_cast only fits the row
// table to libpng's non-const row pointer type.
bool encode(PngWriting& writing, const std::string& file_path, const unsigned char* pixels, int width, int height) {
  png_structp png = writing.png;
  // As in decode, a library error jumps back here, and the stage text names the step that failed.
  if (setjmp(png_jmpbuf(png))) {
    logError(__FILE__, __LINE__, __func__, "%s: %s", writing.stage, file_path.c_str());
    return false;
  }
  writing.stage = "Error during init_io";
  png_init_io(png, writing.file);
  writing.stage = "Error during writing header";
  // The header declares 8 bits a channel, RGBA, no interlacing, and the default compression and
  // filters.
  png_set_IHDR(png, writing.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, writing.info);
  writing.stage = "Error during writing bytes";
  const size_t rowSize = static_cast<size_t>(width) * KBytesPerPixel;
  writing.rows.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) writing.rows[y] = const_cast<png_bytep>(pixels + y * rowSize);
  png_write_image(png, writing.rows.data());
  writing.stage = "Error during end of write";
  // A null info pointer adds no chunks after the image; the call finishes the file's data stream.
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// Returns the RGBA pixels in a malloc'd buffer, or null after logging. width, height and format
// may each be null, and none of them is written on failure.
void* PngImageProvider::readBitmapFromFile(const std::string& file_path, int maxSide, int* width, int* height,
                                           IPFormat* format) {
  ALGOTEST_ASSERT(!file_path.empty());
  PngReading reading;
  reading.file = std::fopen(file_path.c_str(), "rb");
  if (!reading.file) {
    logError(__FILE__, __LINE__, __func__, "ImgProvider: Could not open file : %s", file_path.c_str());
    return nullptr;
  }
  png_byte signature[KSignatureSize];
  // A file shorter than the signature, or one whose signature does not match, is refused before
  // any libpng structure is created.
  if (std::fread(signature, 1, KSignatureSize, reading.file) != KSignatureSize ||
      png_sig_cmp(signature, 0, KSignatureSize) != 0) {
    logError(__FILE__, __LINE__, __func__, "File %s is not recognized as a PNG file", file_path.c_str());
    return nullptr;
  }
  // With null error callbacks, libpng uses its default handlers, whose errors longjmp to
  // png_jmpbuf as decode expects.
  reading.png = png_create_read_struct(KPngVersion, nullptr, nullptr, nullptr);
  if (!reading.png) {
    logError(__FILE__, __LINE__, __func__, "png_create_read_struct failed");
    return nullptr;
  }
  reading.info = png_create_info_struct(reading.png);
  if (!reading.info) {
    logError(__FILE__, __LINE__, __func__, "png_create_info_struct failed");
    return nullptr;
  }
  if (!decode(reading, file_path, maxSide)) return nullptr;
  // Dereferencing sampling is valid here because decode sets it before every successful return.
  if (width) *width = reading.sampling->outputWidth();
  if (height) *height = reading.sampling->outputHeight();
  if (format) format->format = 0;
  // Handing out the bitmap nulls it in reading, so the destructor does not free the returned
  // buffer.
  return std::exchange(reading.bitmap, nullptr);
}

bool PngImageProvider::saveBitmapToFile(const std::string& file_path, const void* bitmap, int width, int height,
                                        int /*quality*/) {
  ALGOTEST_ASSERT(!file_path.empty());
  // bitmap must hold height rows of width * 4 bytes of RGBA.
  ALGOTEST_ASSERT(bitmap);
  PngWriting writing;
  writing.file = std::fopen(file_path.c_str(), "wb");
  if (!writing.file) {
    logError(__FILE__, __LINE__, __func__, "File %s could not be opened for writing", file_path.c_str());
    return false;
  }
  writing.png = png_create_write_struct(KPngVersion, nullptr, nullptr, nullptr);
  if (!writing.png) {
    logError(__FILE__, __LINE__, __func__, "png_create_write_struct failed");
    return false;
  }
  writing.info = png_create_info_struct(writing.png);
  if (!writing.info) {
    logError(__FILE__, __LINE__, __func__, "png_create_info_struct failed");
    return false;
  }
  // On failure, the destructor destroys the write structures and closes the file, which may
  // already hold part of the image.
  if (!encode(writing, file_path, static_cast<const unsigned char*>(bitmap), width, height)) return false;
  // Data still buffered by the file is written only now; a failure here means a damaged file.
  const bool closed = std::fclose(std::exchange(writing.file, nullptr)) == 0;
  if (!closed) logError(__FILE__, __LINE__, __func__, "Error during end of write: %s", file_path.c_str());
  return closed;
}

}  // namespace algotest
