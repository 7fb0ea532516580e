// libpng and libjpeg-turbo decoding into plain bitmaps.
#include "iOSUtils/OpenGLiOS/BundleImageDecoders.h"

#include <jpeglib.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "algotest/algotest/algotest_log.h"

namespace {

// Bundle images are interface pictures: anything beyond this is a damaged or hostile header.
constexpr uint64_t KMaximumPixels = uint64_t{1} << 28;

// Zero on either side is refused, as well as too many pixels; the product is taken in 64 bits, so
// two 32-bit sides cannot overflow it.
bool sizeAcceptable(uint64_t width, uint64_t height) {
  if (width > 0 && height > 0 && width * height <= KMaximumPixels) return true;
  ALGOTEST_LOG_ERROR("Bundle image of %llu x %llu pixels refused", static_cast<unsigned long long>(width),
                     static_cast<unsigned long long>(height));
  return false;
}

// libpng's error handler must not return; jumping back to read_png's setjmp lets it log, free what
// it allocated and return an empty bitmap.
void pngError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
// Warnings are dropped, and decoding goes on past them.
void pngWarning(png_structp, png_const_charp) {}

struct JpegErrorManager {
  // The libjpeg manager comes first, so the err pointer libjpeg passes back can be cast to the
  // whole struct to reach the jump buffer.
  jpeg_error_mgr base;
  jmp_buf jump;
};

// Replaces error_exit, which by default ends the process, with a jump back to read_jpeg's setjmp.
void jpegError(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1); }

}  // namespace

DecodedBitmap read_png(FILE* file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) {
    ALGOTEST_LOG_ERROR("Cannot create base png structure for reading (%d).", errno);
    return {};
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    ALGOTEST_LOG_ERROR("Cannot create read info png structure (%d).", errno);
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {};
  }
  // Volatile: it changes between setjmp and a longjmp back.
  unsigned char* volatile pixels = nullptr;
  // The row table lives behind a pointer because a longjmp skips destructors: a local vector would
  // leak on a decode error, while this one is deleted in the error branch.
  std::vector<png_bytep>* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    ALGOTEST_LOG_ERROR("PNG READ: setjmp passed.");
    std::free(pixels);
    delete rows;
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  // The size is checked before any transformation or allocation.
  if (!sizeAcceptable(width, height)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }

  const bool grey = colourType == PNG_COLOR_TYPE_GRAY;
  // 16-bit samples are scaled to 8 in every colour type, grey included.
  if (bitDepth == 16) png_set_scale_16(png);
  if (grey) {
    if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  } else {
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    if (bitDepth < 8) png_set_packing(png);
  }
  // With interlace handling on, png_read_image returns the finished image in one call instead of
  // pass by pass.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const int pixelSize = grey ? 1 : 4;
  const size_t rowBytes = static_cast<size_t>(width) * pixelSize;
  // Checks that the transformations give exactly 1 byte per pixel for grey and 4 for every other
  // type; any other row size would overrun the buffer allocated below, so the image is refused.
  if (png_get_rowbytes(png, info) != rowBytes) {
    ALGOTEST_LOG_ERROR("PNG rows of %zu bytes where %zu were expected", static_cast<size_t>(png_get_rowbytes(png, info)),
                       rowBytes);
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  pixels = static_cast<unsigned char*>(std::malloc(rowBytes * height));
  if (!pixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  rows = new std::vector<png_bytep>(height);
  // The rows point into one contiguous buffer, top row first, with no padding between them.
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = pixels + y * rowBytes;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  delete rows;
  png_destroy_read_struct(&png, &info, nullptr);
  return {pixels, static_cast<int>(width), static_cast<int>(height), pixelSize};
}

DecodedBitmap read_jpeg(FILE* file, int pixelSize, unsigned char* reuse, int reuseWidth, int reuseHeight) {
  jpeg_decompress_struct decoder{};
  JpegErrorManager errors{};
  decoder.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jpegError;
  // Starting from the reused buffer makes the error branch free it too, as the header promises.
  unsigned char* volatile pixels = reuse;
  if (setjmp(errors.jump)) {
    char message[JMSG_LENGTH_MAX];
    errors.base.format_message(reinterpret_cast<j_common_ptr>(&decoder), message);
    ALGOTEST_LOG_ERROR("JPEG READ: %s", message);
    jpeg_destroy_decompress(&decoder);
    std::free(pixels);
    return {};
  }
  jpeg_create_decompress(&decoder);
  jpeg_stdio_src(&decoder, file);
  jpeg_read_header(&decoder, TRUE);
  // A refused header frees the reused buffer as well, so the caller never gets it back.
  if (!sizeAcceptable(decoder.image_width, decoder.image_height)) {
    jpeg_destroy_decompress(&decoder);
    std::free(pixels);
    return {};
  }
  // The colour space must be set before jpeg_start_decompress, which fixes the output size from
  // it; libjpeg-turbo's JCS_EXT_RGBA writes an opaque alpha byte.
  decoder.out_color_space = pixelSize == 4 ? JCS_EXT_RGBA : JCS_RGB;
  jpeg_start_decompress(&decoder);
  const int width = static_cast<int>(decoder.output_width);
  const int height = static_cast<int>(decoder.output_height);
  // The reused buffer is kept only for an exact size match: a 100 x 80 buffer for a 100 x 81 image
  // is freed and a new one allocated.
  if (pixels && (width != reuseWidth || height != reuseHeight)) {
    std::free(pixels);
    pixels = nullptr;
  }
  const size_t rowBytes = static_cast<size_t>(width) * pixelSize;
  if (!pixels) pixels = static_cast<unsigned char*>(std::malloc(rowBytes * height));
  if (!pixels) {
    jpeg_destroy_decompress(&decoder);
    return {};
  }
  while (decoder.output_scanline < decoder.output_height) {
    // Each scanline is read straight into its place in the buffer, so no separate row buffer is
    // needed.
    JSAMPROW row = pixels + decoder.output_scanline * rowBytes;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return {pixels, width, height, pixelSize};
}
