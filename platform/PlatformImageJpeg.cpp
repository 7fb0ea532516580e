// JPEG reading and writing of the platform image through libjpeg, and the EXIF orientation.
#include <cairo.h>
#include <libexif/exif-data.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "algotest/algotest/algotest_log.h"
#include "platform/JpegDamage.h"
#include "platform/JpegMemory.h"
#include "platform/PlatformImageCodecs.h"
#include "platform/PlatformImagePixels.h"

namespace platform {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// recovery point of the running operation. Everything the operation owns lives in this record on
// the heap, so nothing with a destructor is skipped by the jump and no local changes after setjmp.
struct JpegJob {
  jpeg_error_mgr manager;
  jmp_buf recoveryPoint;
  jpeg_decompress_struct decompressor;
  jpeg_compress_struct compressor;
  bool decompressorMade = false;
  bool compressorMade = false;
  cairo_surface_t* surface = nullptr;
  std::vector<uint8_t> row;
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
  JpegDamage damage;

  ~JpegJob() {
    if (decompressorMade) jpeg_destroy_decompress(&decompressor);
    if (compressorMade) jpeg_destroy_compress(&compressor);
    if (surface) cairo_surface_destroy(surface);
    std::free(output);
  }
};

void jumpToRecoveryPoint(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  ALGOTEST_LOG_ERROR("JPEG: %s", message);
  longjmp(reinterpret_cast<JpegJob*>(info->err)->recoveryPoint, 1);
}

// Warnings about damaged data decide whether the file has a picture at all; a file damaged
// before any of it was decoded stops here, as an error would.
void noteWarnings(j_common_ptr info, int level) {
  if (level >= 0) return;
  JpegJob& job = *reinterpret_cast<JpegJob*>(info->err);
  job.damage.noteWarning(info);
  if (job.damage.nothingDecodable()) {
    job.damage.logOutcome("JPEG", job.decompressor);
    longjmp(job.recoveryPoint, 1);
  }
}

void prepareErrors(JpegJob& job) {
  jpeg_std_error(&job.manager);
  job.manager.error_exit = jumpToRecoveryPoint;
  job.manager.emit_message = noteWarnings;
}

bool isCmyk(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

void startDecompressing(JpegJob& job, const uint8_t* data, size_t size) {
  job.decompressor.err = &job.manager;
  jpeg_create_decompress(&job.decompressor);
  job.decompressorMade = true;
  jpeg_mem_src(&job.decompressor, data, static_cast<unsigned long>(size));
  jpeg_read_header(&job.decompressor, TRUE);
}

// Picks libjpeg's largest reduction that keeps at least the bounds' size, and refuses (false) a
// decode whose pixels and coefficient buffer would exceed the bounds' memory.
bool applyBounds(jpeg_decompress_struct& info, const DecodeBounds& bounds) {
  info.scale_denom = 8;
  info.scale_num = 8;
  const bool reducible = bounds.minWidth > 0 || bounds.minHeight > 0;
  for (unsigned eighths = 1; reducible && eighths <= 8; ++eighths) {
    info.scale_num = eighths;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<int>(info.output_width) >= bounds.minWidth && static_cast<int>(info.output_height) >= bounds.minHeight) {
      break;
    }
  }
  jpeg_calc_output_dimensions(&info);
  if (bounds.maxBytes <= 0) return true;
  const int64_t coefficients = jpegCoefficientBufferBytes(info);
  const int64_t pixels = int64_t{info.output_width} * info.output_height * 4;
  if (pixels > bounds.maxBytes || coefficients > bounds.maxBytes) {
    ALGOTEST_LOG_ERROR("JPEG of %u x %u pixels refused: decoded at %u x %u it takes %lld bytes of pixels and %lld of "
                       "coefficients, and each may take at most %lld",
                       info.image_width, info.image_height, info.output_width, info.output_height,
                       static_cast<long long>(pixels), static_cast<long long>(coefficients),
                       static_cast<long long>(bounds.maxBytes));
    return false;
  }
  // Anything libjpeg would still realise beyond that fails inside the library instead of growing.
  info.mem->max_memory_to_use = static_cast<long>(bounds.maxBytes + KJpegLibraryWorkingBytes);
  return true;
}

bool decompress(JpegJob& job, const DecodeBounds& bounds) {
  jpeg_decompress_struct& info = job.decompressor;
  const bool cmyk = isCmyk(info);
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (!applyBounds(info, bounds)) return false;
  jpeg_calc_output_dimensions(&info);
  const int width = static_cast<int>(info.output_width);
  // Made before any pixel is decoded: a refused size allocates nothing.
  job.surface = createImageSurface(width, static_cast<int>(info.output_height));
  if (!job.surface) return false;
  job.row.resize(static_cast<size_t>(width) * 4);
  jpeg_start_decompress(&info);
  unsigned char* pixels = cairo_image_surface_get_data(job.surface);
  const int stride = cairo_image_surface_get_stride(job.surface);
  while (info.output_scanline < info.output_height) {
    const size_t y = info.output_scanline;
    JSAMPROW rowPointer = job.row.data();
    jpeg_read_scanlines(&info, &rowPointer, 1);
    if (cmyk) {
      // Adobe's CMYK JPEGs store inverted inks: each byte already reads as the light let through.
      for (int x = 0; x < width; ++x) {
        uint8_t* pixel = &job.row[static_cast<size_t>(x) * 4];
        const unsigned black = pixel[3];
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] * black / 255);
        pixel[3] = 255;
      }
    }
    rgbaRowToCairo(job.row.data(), reinterpret_cast<uint32_t*>(pixels + y * stride), width);
  }
  jpeg_finish_decompress(&info);
  job.damage.logOutcome("JPEG", info);
  cairo_surface_mark_dirty(job.surface);
  return true;
}

void compress(JpegJob& job, cairo_surface_t* surface, int quality) {
  jpeg_compress_struct& info = job.compressor;
  info.err = &job.manager;
  jpeg_create_compress(&info);
  job.compressorMade = true;
  jpeg_mem_dest(&info, &job.output, &job.outputSize);
  const int width = cairo_image_surface_get_width(surface);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  cairo_surface_flush(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  job.row.resize(static_cast<size_t>(width) * 4);
  while (info.next_scanline < info.image_height) {
    cairoRowToRGBA(reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(info.next_scanline) * stride),
                   job.row.data(), width);
    JSAMPROW rowPointer = job.row.data();
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
}

// The orientation stored in an EXIF block (the TIFF structure, with or without the "Exif" mark
// before it), 1 without one.
int orientationOfExif(const uint8_t* data, size_t size) {
  ExifData* exif = exif_data_new_from_data(data, static_cast<unsigned int>(size));
  if (!exif) return 1;
  int orientation = 1;
  if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
      entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
    orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
  }
  exif_data_unref(exif);
  return orientation;
}

// libjpeg reads markers up to the first scan and no further; the EXIF block is kept on the way.
template <typename SetSource>
std::optional<ImageHeader> readHeaderThrough(SetSource setSource) {
  const auto job = std::make_unique<JpegJob>();
  prepareErrors(*job);
  if (setjmp(job->recoveryPoint)) return std::nullopt;
  jpeg_decompress_struct& info = job->decompressor;
  info.err = &job->manager;
  jpeg_create_decompress(&info);
  job->decompressorMade = true;
  setSource(&info);
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  ImageHeader header;
  header.pixelWidth = static_cast<int>(info.image_width);
  header.pixelHeight = static_cast<int>(info.image_height);
  constexpr unsigned char exifMark[] = {'E', 'x', 'i', 'f', 0, 0};
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    if (marker->data_length < sizeof exifMark || std::memcmp(marker->data, exifMark, sizeof exifMark) != 0) continue;
    header.exifOrientation = orientationOfExif(marker->data, marker->data_length);
    break;
  }
  return header;
}

}  // namespace

cairo_surface_t* decodeJpeg(const uint8_t* data, size_t size, const DecodeBounds& bounds) {
  const auto job = std::make_unique<JpegJob>();
  prepareErrors(*job);
  if (setjmp(job->recoveryPoint)) return nullptr;
  startDecompressing(*job, data, size);
  if (!decompress(*job, bounds)) return nullptr;
  cairo_surface_t* surface = job->surface;
  job->surface = nullptr;
  return surface;
}

std::optional<ImageHeader> readJpegHeader(const uint8_t* data, size_t size) {
  return readHeaderThrough([data, size](j_decompress_ptr info) { jpeg_mem_src(info, data, static_cast<unsigned long>(size)); });
}

int64_t jpegCoefficientBytes(const uint8_t* data, size_t size) {
  const auto job = std::make_unique<JpegJob>();
  prepareErrors(*job);
  if (setjmp(job->recoveryPoint)) return 0;
  startDecompressing(*job, data, size);
  return jpegCoefficientBufferBytes(job->decompressor);
}

std::optional<ImageHeader> readJpegHeader(FILE* file) {
  return readHeaderThrough([file](j_decompress_ptr info) { jpeg_stdio_src(info, file); });
}

std::vector<uint8_t> encodeJpeg(cairo_surface_t* surface, int quality) {
  const auto job = std::make_unique<JpegJob>();
  prepareErrors(*job);
  if (setjmp(job->recoveryPoint)) return {};
  compress(*job, surface, quality);
  return std::vector<uint8_t>(job->output, job->output + job->outputSize);
}

int readJpegExifOrientation(const uint8_t* data, size_t size) { return orientationOfExif(data, size); }

}  // namespace platform
