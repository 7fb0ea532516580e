// Raw files without a conversion: thumbnails from the JPEG preview they carry, and what they hold.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "algotest/algotest/ImageLimits.h"
#include "algotest/algotest/ImageResizer.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/DCRaw.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "platform/OutsideFile.h"

namespace {

// Rows decoded before each resize step. One band buffer holds 512 full-width RGBA rows.
constexpr int KPreviewBandRows = 512;

// One preview decoding. libjpeg's error exit jumps back to `recovery`, so everything the decoding
// allocates is held here and released by the owner, never by a destructor the jump would skip.
struct PreviewDecoding {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf recovery;
  // Records whether jpeg_create_decompress ran, so the destructor destroys only a decompressor
  // that exists.
  bool made = false;
  ImageResizer* resizer = nullptr;
  unsigned char* band = nullptr;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;

  ~PreviewDecoding() {
    if (made) jpeg_destroy_decompress(&info);
    delete resizer;
    delete[] band;
    delete[] pixels;
  }
};

[[noreturn]] void jumpBackFromPreview(j_common_ptr common) {
  char message[JMSG_LENGTH_MAX];
  common->err->format_message(common, message);
  ALGOTEST_LOG_ERROR("Raw preview: %s", message);
  // Returns to the setjmp in decodePreview through client_data, which that function points at this
  // decoding.
  std::longjmp(reinterpret_cast<PreviewDecoding*>(common->client_data)->recovery, 1);
}

// Decodes the preview scaled by `scale` (never enlarged) in bands of up to 512 rows, each band
// shrunk as it arrives; false after a libjpeg error or for a preview larger than any picture.
bool decodePreview(PreviewDecoding& d, const std::vector<uint8_t>& jpeg, float scale) {
  d.info.err = jpeg_std_error(&d.errors);
  d.errors.error_exit = jumpBackFromPreview;
  d.info.client_data = &d;
  // setjmp returns 0 when first called and 1 after a libjpeg error jumps back, which ends the
  // decoding with false.
  if (setjmp(d.recovery)) return false;
  jpeg_create_decompress(&d.info);
  d.made = true;
  jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d.info, TRUE);
  // Four bytes per pixel, matching the band stride of sw x 4 below.
  d.info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&d.info);
  const int sw = static_cast<int>(d.info.output_width), sh = static_cast<int>(d.info.output_height);
  if (!algotest::fitsLargestImage(sw, sh)) {
    ALGOTEST_LOG_ERROR("Raw preview of %d x %d pixels refused", sw, sh);
    return false;
  }
  // The min keeps the preview from growing. For example, 4000 x 3000 at scale 0.25 gives 1000 x
  // 750, while scale 2 leaves 4000 x 3000.
  d.width = std::min(sw, static_cast<int>(sw * scale));
  d.height = std::min(sh, static_cast<int>(sh * scale));
  // A very small scale can truncate a side to 0. For example, 1000 x 10 at scale 0.05 gives 50 x
  // 0.
  if (d.width < 1 || d.height < 1) {
    ALGOTEST_LOG_ERROR("Raw preview of %d x %d pixels scaled by %g leaves no pixel", sw, sh, scale);
    return false;
  }
  const size_t stride = static_cast<size_t>(sw) * 4;
  d.band = new unsigned char[stride * KPreviewBandRows];
  d.pixels = new unsigned char[static_cast<size_t>(d.width) * d.height * 4];
  // A resizer is made only when the size changes; otherwise each band is copied straight into the
  // output.
  const bool resize = d.width != sw || d.height != sh;
  if (resize) d.resizer = new ImageResizer(sw, sh, d.width, d.height);
  int written = 0;
  while (d.info.output_scanline < d.info.output_height) {
    int rows = 0;
    // Fills the band one scanline at a time until it holds 512 rows or the image ends; the last
    // band may be shorter.
    while (rows < KPreviewBandRows && d.info.output_scanline < d.info.output_height) {
      JSAMPROW row = d.band + static_cast<size_t>(rows) * stride;
      rows += static_cast<int>(jpeg_read_scanlines(&d.info, &row, 1));
    }
    unsigned char* out = d.pixels + static_cast<size_t>(written) * d.width * 4;
    if (resize) {
      // resizeStep reports how many output rows the band produced, which advances the write
      // position in pixels.
      written += d.resizer->resizeStep(d.band, out, rows, 0);
    } else {
      std::memcpy(out, d.band, stride * rows);
      written += rows;
    }
  }
  jpeg_finish_decompress(&d.info);
  // Succeeds only if every output row was produced.
  return written == d.height;
}

// Flip values other than 3, 5 and 6, including 0, leave the picture unturned.
platform::ImageOrientation orientationOfFlip(unsigned flip) {
  switch (flip) {
    case 3: return platform::ImageOrientation::Down;
    case 5: return platform::ImageOrientation::Left;
    case 6: return platform::ImageOrientation::Right;
    default: return platform::ImageOrientation::Up;
  }
}

}  // namespace

std::shared_ptr<platform::PlatformImage> RAWImageProvider::resizeImageToScale(float scale, const FileInfo& fileInfo) {
  const std::optional<std::vector<uint8_t>> bytes = readRawFile(fileInfo.fileName);
  if (!bytes) return nullptr;
  std::unique_ptr<DCRaw> decoder = createDCRaw();
  decoder->open(*bytes, nullptr);
  decoder->identify();
  // A file that is not raw, or whose preview is not a JPEG, gives none with no fallback.
  if (decoder->get_is_raw() == 0 || !decoder->is_jpeg_thumb()) return nullptr;
  // Previews under two bytes skip decoding and go to the fallback below.
  if (decoder->get_thumb_length() >= 2) {
    const std::vector<uint8_t> preview = decoder->read_thumb();
    PreviewDecoding decoding;
    if (preview.size() >= 2 && decodePreview(decoding, preview, scale)) {
      return convertBitmapRGBA8ToUIImage(decoding.pixels, decoding.width, decoding.height,
                                         orientationOfFlip(decoder->get_flip()));
    }
  }
  // Any preview failure falls back to the system decoder on the whole raw file, unscaled and
  // unturned.
  ALGOTEST_LOG_ERROR("jpeg read fail");
  return platform::PlatformImage::fromEncodedData(bytes->data(), bytes->size());
}

void RAWImageProvider::getRawInfo(RAWInfo* info, const FileInfo& fileInfo) {
  *info = RAWInfo();
  platform::OutsideFileBytes file = platform::readOutsideFile(fileInfo.fileName);
  if (!file.read()) {
    ALGOTEST_LOG_ERROR("Cannot get rawInfo. Cannot open file. Message: %s", file.failure.c_str());
    return;
  }
  std::unique_ptr<DCRaw> decoder = createDCRaw();
  decoder->open(file.bytes, nullptr);
  decoder->identify();
  info->isRaw = decoder->get_is_raw() != 0;
  // Width and height are read as identified, without the swap for rotation that getImageSize
  // applies.
  info->width = static_cast<int>(decoder->get_width());
  info->height = static_cast<int>(decoder->get_height());
  info->hasJpegThumbnail = decoder->is_jpeg_thumb();
}
