// The platform image: reading by format, pixel access and encoding of a cairo image surface.
#include "platform/PlatformImage.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/AtomicFile.h"
#include "platform/OutsideFile.h"
#include "platform/PlatformImageCodecs.h"
#include "platform/PlatformImagePixels.h"

namespace platform {

// EXIF orientation values 2 to 8 map to their orientations; 1, 0 and any value out of range are
// taken as Up, so a missing or bad tag never turns the picture.
ImageOrientation imageOrientationFromExif(int exifOrientation) {
  switch (exifOrientation) {
    case 2: return ImageOrientation::UpMirrored;
    case 3: return ImageOrientation::Down;
    case 4: return ImageOrientation::DownMirrored;
    case 5: return ImageOrientation::LeftMirrored;
    case 6: return ImageOrientation::Right;
    case 7: return ImageOrientation::RightMirrored;
    case 8: return ImageOrientation::Left;
    default: return ImageOrientation::Up;
  }
}

// The format is judged by the leading bytes alone, never by a file name: JPEG's start-of-image
// marker, the PNG signature, or TIFF's little-endian or big-endian byte-order header; each test
// first checks that enough bytes are there.
EncodedFormat encodedFormat(const uint8_t* data, size_t size) {
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return EncodedFormat::Jpeg;
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return EncodedFormat::Png;
  if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0)) {
    return EncodedFormat::Tiff;
  }
  return EncodedFormat::Unknown;
}

// Each side must be 1 to KMaxSide. cairo answers a failed create with an error surface rather than
// null, so that surface is destroyed here and null returned; callers need only test for null.
cairo_surface_t* createImageSurface(int width, int height) {
  if (width < 1 || height < 1 || width > PlatformImage::KMaxSide || height > PlatformImage::KMaxSide) {
    ALGOTEST_LOG_ERROR("Image of %d x %d pixels refused: each side must be 1 to %d", width, height,
                       PlatformImage::KMaxSide);
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    ALGOTEST_LOG_ERROR("No memory for an image of %d x %d pixels", width, height);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

// The whole file is read into memory before decoding; a read failure is logged with the reader's
// own failure text.
std::shared_ptr<PlatformImage> PlatformImage::fromFile(const std::string& path) {
  const OutsideFileBytes file = readOutsideFile(path);
  if (!file.read()) {
    ALGOTEST_LOG_ERROR("Cannot read image file %s", file.failure.c_str());
    return nullptr;
  }
  return fromEncodedData(file.bytes.data(), file.bytes.size());
}

std::shared_ptr<PlatformImage> PlatformImage::fromEncodedData(const void* data, size_t size) {
  return fromEncodedData(data, size, DecodeBounds{});
}

// When bounds.maxBytes is set, a PNG or TIFF is refused if its stated sides at four bytes a pixel
// pass it, before any pixels are decoded: 10000 x 10000 is 400,000,000 bytes, over a bound of
// 100,000,000. The product is taken in 64 bits so that large sides cannot overflow. A header that
// cannot be read does not stop the decode.
std::shared_ptr<PlatformImage> PlatformImage::fromEncodedData(const void* data, size_t size,
                                                              const DecodeBounds& bounds) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const EncodedFormat format = encodedFormat(bytes, size);
  // Only JPEG decodes reduced; the other formats are judged by their stated size.
  if (bounds.maxBytes > 0 && format != EncodedFormat::Jpeg) {
    const auto header = readHeader(data, size);
    if (header && int64_t{header->pixelWidth} * header->pixelHeight * 4 > bounds.maxBytes) {
      ALGOTEST_LOG_ERROR("Picture of %d x %d pixels refused: decoding it would take more than %lld bytes",
                         header->pixelWidth, header->pixelHeight, static_cast<long long>(bounds.maxBytes));
      return nullptr;
    }
  }
  cairo_surface_t* surface = nullptr;
  ImageOrientation orientation = ImageOrientation::Up;
  // Only JPEG takes the bounds into its decode and carries an orientation, from its EXIF; PNG and
  // TIFF always come out Up.
  switch (format) {
    case EncodedFormat::Jpeg:
      surface = decodeJpeg(bytes, size, bounds);
      orientation = imageOrientationFromExif(readJpegExifOrientation(bytes, size));
      break;
    case EncodedFormat::Png: surface = decodePng(bytes, size); break;
    case EncodedFormat::Tiff: surface = decodeTiff(bytes, size); break;
    case EncodedFormat::Unknown:
      ALGOTEST_LOG_ERROR("Image data of %zu bytes is neither JPEG, PNG nor TIFF", size);
      break;
  }
  if (!surface) return nullptr;
  return std::shared_ptr<PlatformImage>(new PlatformImage(surface, orientation));
}

// Only PNG and TIFF have a scaled decode to the given width and height; JPEG is refused here like
// unknown data, and the result is always Up.
std::shared_ptr<PlatformImage> PlatformImage::fromEncodedRowsShrunk(const void* data, size_t size, int width,
                                                                   int height) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  cairo_surface_t* surface = nullptr;
  switch (encodedFormat(bytes, size)) {
    case EncodedFormat::Png: surface = decodePngScaled(bytes, size, width, height); break;
    case EncodedFormat::Tiff: surface = decodeTiffScaled(bytes, size, width, height); break;
    case EncodedFormat::Jpeg:
    case EncodedFormat::Unknown:
      ALGOTEST_LOG_ERROR("Image data of %zu bytes is neither PNG nor TIFF: it has no row-wise decode", size);
      break;
  }
  if (!surface) return nullptr;
  return std::shared_ptr<PlatformImage>(new PlatformImage(surface, ImageOrientation::Up));
}

// A stride of zero means rows packed at width * 4 bytes. The surface's own stride may be larger,
// so each row is converted to its own start; mark_dirty tells cairo its data was written directly.
std::shared_ptr<PlatformImage> PlatformImage::fromRGBA(const uint8_t* rgba, int width, int height, int stride,
                                                       ImageOrientation orientation) {
  cairo_surface_t* surface = createImageSurface(width, height);
  if (!surface) return nullptr;
  if (stride == 0) stride = width * 4;
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int surfaceStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    rgbaRowToCairo(rgba + static_cast<size_t>(y) * stride,
                   reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * surfaceStride), width);
  }
  cairo_surface_mark_dirty(surface);
  return std::shared_ptr<PlatformImage>(new PlatformImage(surface, orientation));
}

// Only pixel sizes 1, 3 and 4 have a row converter; any other size, a null buffer or a side out of
// range is refused here, without the log createImageSurface would write. Source rows are packed at
// width * pixelSize bytes with no padding.
std::shared_ptr<PlatformImage> PlatformImage::fromPixels(const uint8_t* pixels, int width, int height, int pixelSize) {
  void (*convertRow)(const uint8_t*, uint32_t*, int) = pixelSize == 1   ? greyRowToCairo
                                                       : pixelSize == 3 ? rgbRowToCairo
                                                       : pixelSize == 4 ? straightRGBARowToCairo
                                                                        : nullptr;
  if (!convertRow || !pixels || width < 1 || height < 1 || width > KMaxSide || height > KMaxSide) return nullptr;
  cairo_surface_t* surface = createImageSurface(width, height);
  if (!surface) return nullptr;
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int surfaceStride = cairo_image_surface_get_stride(surface);
  const size_t rowBytes = static_cast<size_t>(width) * pixelSize;
  for (int y = 0; y < height; ++y) {
    convertRow(pixels + static_cast<size_t>(y) * rowBytes, reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * surfaceStride),
               width);
  }
  cairo_surface_mark_dirty(surface);
  return std::shared_ptr<PlatformImage>(new PlatformImage(surface, ImageOrientation::Up));
}

// When fewer than 24 bytes can be read, encodedFormat sees only those and may find no format. JPEG
// and TIFF headers are read from the stream after rewinding it to its start; a failed rewind gives
// none.
std::optional<ImageHeader> PlatformImage::readHeader(const std::string& path) {
  // Only the header is read: a file of any size costs a few pages.
  const OutsideFileStream file = openOutsideFile(path);
  if (!file.opened()) return std::nullopt;
  // The PNG signature and its first chunk, IHDR, which holds the sides.
  uint8_t start[24];
  const size_t count = std::fread(start, 1, sizeof start, file.file.get());
  const EncodedFormat format = encodedFormat(start, count);
  if (format == EncodedFormat::Png) return readPngHeader(start, count);
  if (format == EncodedFormat::Unknown || std::fseek(file.file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  return format == EncodedFormat::Jpeg ? readJpegHeader(file.file.get()) : readTiffHeader(file.file.get());
}

// Reads the sides from bytes in memory by the same format test; unknown data has no header.
std::optional<ImageHeader> PlatformImage::readHeader(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  switch (encodedFormat(bytes, size)) {
    case EncodedFormat::Jpeg: return readJpegHeader(bytes, size);
    case EncodedFormat::Png: return readPngHeader(bytes, size);
    case EncodedFormat::Tiff: return readTiffHeader(bytes, size);
    case EncodedFormat::Unknown: return std::nullopt;
  }
  return std::nullopt;
}

// The image owns the surface from here and destroys it in its destructor. The sides kept are the
// stored pixels', before orientation.
PlatformImage::PlatformImage(cairo_surface_t* surface, ImageOrientation orientation)
    : m_surface(surface),
      m_width(cairo_image_surface_get_width(surface)),
      m_height(cairo_image_surface_get_height(surface)),
      m_orientation(orientation) {}

PlatformImage::~PlatformImage() { cairo_surface_destroy(m_surface); }

// The four sideways orientations swap the stored sides: a surface of 400 x 300 pixels with
// orientation Right is 300 wide and 400 high.
int PlatformImage::width() const {
  const bool sideways = m_orientation == ImageOrientation::Left || m_orientation == ImageOrientation::Right ||
                        m_orientation == ImageOrientation::LeftMirrored ||
                        m_orientation == ImageOrientation::RightMirrored;
  return sideways ? m_height : m_width;
}

// Takes whichever stored side width() did not; for a square surface both are the same.
int PlatformImage::height() const { return width() == m_width ? m_height : m_width; }

// The surface is flushed before its data is read so that cairo's pending drawing is in it. dst
// must hold the stored height in rows of stride bytes, zero meaning width * 4, in the stored
// orientation.
void copySurfaceRGBA(cairo_surface_t* surface, uint8_t* dst, int stride) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (stride == 0) stride = width * 4;
  cairo_surface_flush(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int surfaceStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    cairoRowToRGBA(reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * surfaceStride),
                   dst + static_cast<size_t>(y) * stride, width);
  }
}

void PlatformImage::copyRGBA(uint8_t* dst, int stride) const { copySurfaceRGBA(m_surface, dst, stride); }

// x and y are stored coordinates, not turned by the orientation; one pixel is converted from
// cairo's layout to RGBA.
std::array<uint8_t, 4> PlatformImage::pixel(int x, int y) const {
  ALGOTEST_ASSERT(x >= 0 && y >= 0 && x < m_width && y < m_height);
  cairo_surface_flush(m_surface);
  const unsigned char* row = cairo_image_surface_get_data(m_surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(m_surface);
  std::array<uint8_t, 4> rgba;
  cairoRowToRGBA(reinterpret_cast<const uint32_t*>(row) + x, rgba.data(), 1);
  return rgba;
}

std::vector<uint8_t> PlatformImage::encodeJPEG(int quality) const { return encodeJpeg(m_surface, quality); }

// An empty result means the encoding failed; writePNG and the picture cache both test for it.
std::vector<uint8_t> PlatformImage::encodePNG() const { return encodePng(m_surface); }

// The file is replaced in one step by writeFileAtomically; a failed encoding returns false without
// a log, and a failed write is logged.
bool PlatformImage::writePNG(const std::string& path) const {
  const std::vector<uint8_t> png = encodePNG();
  if (png.empty()) return false;
  if (writeFileAtomically(path, std::string(png.begin(), png.end()))) return true;
  ALGOTEST_LOG_ERROR("Cannot write the PNG file %s", path.c_str());
  return false;
}

}  // namespace platform
