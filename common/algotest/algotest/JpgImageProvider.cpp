// Reading and writing JPEG bitmap files; library errors come back through longjmp.
#include "algotest/algotest/JpgImageProvider.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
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

// The library's standard error manager, except that a fatal error jumps back to the caller
// instead of ending the process. A decoder also treats the warning about a file that ends early
// as fatal: the library would otherwise fill the missing rows with grey and report success.
struct JpegErrors {
  jpeg_error_mgr manager;  // first: the library hands callbacks a pointer to it
  std::jmp_buf jump;
  void (*standardEmitMessage)(j_common_ptr, int) = nullptr;
  bool truncated = false;
  char message[JMSG_LENGTH_MAX] = "";

  // The manager to give the codec.
  jpeg_error_mgr* install(bool failOnEarlyEnd) {
    jpeg_std_error(&manager);
    manager.error_exit = &JpegErrors::fail;
    if (failOnEarlyEnd) {
      standardEmitMessage = manager.emit_message;
      manager.emit_message = &JpegErrors::emitMessage;
    }
    return &manager;
  }

  static void fail(j_common_ptr codec) {
    auto* errors = reinterpret_cast<JpegErrors*>(codec->err);
    (*codec->err->format_message)(codec, errors->message);
    std::longjmp(errors->jump, 1);
  }

  static void emitMessage(j_common_ptr codec, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(codec->err);
    if (level < 0 && codec->err->msg_code == JWRN_JPEG_EOF) {
      errors->truncated = true;
      std::longjmp(errors->jump, 1);
    }
    errors->standardEmitMessage(codec, level);
  }
};

// Everything a read holds, kept outside the frame that calls setjmp so that a jump back skips no
// destructor and loses no value; released on every exit.
struct JpegReading {
  FILE* file = nullptr;
  jpeg_decompress_struct decoder = {};
  JpegErrors errors;
  bool created = false;
  std::optional<NearestSampling> sampling;
  std::vector<unsigned char> sourceRow;
  unsigned char* bitmap = nullptr;

  ~JpegReading() {
    if (created) jpeg_destroy_decompress(&decoder);
    std::free(bitmap);
    if (file) std::fclose(file);
  }
};

bool decode(JpegReading& reading, const std::string& file_path, int maxSide) {
  jpeg_decompress_struct& decoder = reading.decoder;
  decoder.err = reading.errors.install(true);
  if (setjmp(reading.errors.jump)) {
    if (reading.errors.truncated && decoder.output_height == 0) {
      logError(__FILE__, __LINE__, __func__, "JPEG file %s ends early: inside its header", file_path.c_str());
    } else if (reading.errors.truncated) {
      logError(__FILE__, __LINE__, __func__, "JPEG file %s ends early: %u of %u rows decoded", file_path.c_str(),
               decoder.output_scanline, decoder.output_height);
    } else {
      logError(__FILE__, __LINE__, __func__, "jpeg read fail: %s: %s", file_path.c_str(), reading.errors.message);
    }
    return false;
  }
  reading.created = true;
  jpeg_create_decompress(&decoder);
  jpeg_stdio_src(&decoder, reading.file);
  if (jpeg_read_header(&decoder, TRUE) != JPEG_HEADER_OK) {
    logError(__FILE__, __LINE__, __func__, "Failed read header: %s", file_path.c_str());
    return false;
  }
  if (!fitsLargestImage(decoder.image_width, decoder.image_height)) {
    logError(__FILE__, __LINE__, __func__, "JPEG file %s: %u x %u pixels, larger than the largest image (%lld pixels)",
             file_path.c_str(), decoder.image_width, decoder.image_height, static_cast<long long>(KMaxImagePixels));
    return false;
  }
  decoder.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&decoder);

  const NearestSampling& sampling = reading.sampling.emplace(static_cast<int>(decoder.output_width),
                                                             static_cast<int>(decoder.output_height), maxSide);
  const size_t outputRowSize = static_cast<size_t>(sampling.outputWidth()) * KBytesPerPixel;
  const size_t outputSize = outputRowSize * static_cast<size_t>(sampling.outputHeight());
  reading.bitmap = static_cast<unsigned char*>(std::malloc(outputSize));
  if (!reading.bitmap) {
    logError(__FILE__, __LINE__, __func__, "JPEG file %s: cannot allocate %zu bytes for %d x %d pixels",
             file_path.c_str(), outputSize, sampling.outputWidth(), sampling.outputHeight());
    return false;
  }
  reading.sourceRow.resize(static_cast<size_t>(decoder.output_width) * KBytesPerPixel);

  // Every source row is decoded; each output row samples the source row it maps to.
  int outputRow = 0;
  while (decoder.output_scanline < decoder.output_height) {
    const int sourceRow = static_cast<int>(decoder.output_scanline);
    JSAMPROW rows[] = {reading.sourceRow.data()};
    jpeg_read_scanlines(&decoder, rows, 1);
    for (; outputRow < sampling.outputHeight() && sampling.sourceRow(outputRow) == sourceRow; ++outputRow) {
      sampling.sampleRow(reading.sourceRow.data(), reading.bitmap + outputRow * outputRowSize);
    }
  }
  jpeg_finish_decompress(&decoder);
  return true;
}

// Everything a write holds, released on every exit.
struct JpegWriting {
  FILE* file = nullptr;
  jpeg_compress_struct encoder = {};
  JpegErrors errors;
  bool created = false;
  std::vector<unsigned char> rgbRow;

  ~JpegWriting() {
    if (created) jpeg_destroy_compress(&encoder);
    if (file) std::fclose(file);
  }
};

bool encode(JpegWriting& writing, const std::string& file_path, const unsigned char* pixels, int width, int height,
            int quality) {
  jpeg_compress_struct& encoder = writing.encoder;
  encoder.err = writing.errors.install(false);
  if (setjmp(writing.errors.jump)) {
    logError(__FILE__, __LINE__, __func__, "jpeg write fail: %s: %s", file_path.c_str(), writing.errors.message);
    return false;
  }
  writing.created = true;
  jpeg_create_compress(&encoder);
  jpeg_stdio_dest(&encoder, writing.file);
  encoder.image_width = static_cast<JDIMENSION>(width);
  encoder.image_height = static_cast<JDIMENSION>(height);
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, quality, TRUE);
  jpeg_start_compress(&encoder, TRUE);

  writing.rgbRow.resize(static_cast<size_t>(width) * 3);
  const size_t rowSize = static_cast<size_t>(width) * KBytesPerPixel;
  while (encoder.next_scanline < encoder.image_height) {
    const unsigned char* source = pixels + encoder.next_scanline * rowSize;
    for (int x = 0; x < width; ++x) {
      writing.rgbRow[3 * x] = source[KBytesPerPixel * x];
      writing.rgbRow[3 * x + 1] = source[KBytesPerPixel * x + 1];
      writing.rgbRow[3 * x + 2] = source[KBytesPerPixel * x + 2];
    }
    JSAMPROW rows[] = {writing.rgbRow.data()};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  return true;
}

}  // namespace

void* JpgImageProvider::readBitmapFromFile(const std::string& file_path, int maxSide, int* width, int* height,
                                           IPFormat* format) {
  ALGOTEST_ASSERT(!file_path.empty());
  JpegReading reading;
  reading.file = std::fopen(file_path.c_str(), "rb");
  if (!reading.file) {
    logError(__FILE__, __LINE__, __func__, "ImgProvider: Could not open file : %s", file_path.c_str());
    return nullptr;
  }
  if (!decode(reading, file_path, maxSide)) return nullptr;
  if (width) *width = reading.sampling->outputWidth();
  if (height) *height = reading.sampling->outputHeight();
  if (format) format->format = 0;
  return std::exchange(reading.bitmap, nullptr);
}

bool JpgImageProvider::saveBitmapToFile(const std::string& file_path, const void* bitmap, int width, int height,
                                        int quality) {
  ALGOTEST_ASSERT(!file_path.empty());
  ALGOTEST_ASSERT(bitmap);
  JpegWriting writing;
  writing.file = std::fopen(file_path.c_str(), "wb");
  if (!writing.file) {
    logError(__FILE__, __LINE__, __func__, "ImgProvider: Could not open file : %s", file_path.c_str());
    return false;
  }
  if (!encode(writing, file_path, static_cast<const unsigned char*>(bitmap), width, height, quality)) return false;
  // Data still buffered by the file is written only now; a failure here means a damaged file.
  const bool closed = std::fclose(std::exchange(writing.file, nullptr)) == 0;
  if (!closed) logError(__FILE__, __LINE__, __func__, "jpeg write fail: %s could not be completed", file_path.c_str());
  return closed;
}

}  // namespace algotest
