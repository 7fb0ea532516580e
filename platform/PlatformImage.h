// A decoded picture in place of the platform's image class: read from JPEG, PNG or TIFF files or
// bytes, or made from RGBA pixels, drawn into bitmap contexts and encoded as JPEG or PNG.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// How the stored pixels are turned for display, in the platform's numbering (0 up, 1 down, 2 left,
// 3 right, then the four mirrored forms).
enum class ImageOrientation { Up = 0, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// The EXIF orientation 1..8 as the platform's orientation; anything else is Up.
ImageOrientation imageOrientationFromExif(int exifOrientation);

// What a file's header says, without decoding pixels.
struct ImageHeader {
  int pixelWidth = 0;
  int pixelHeight = 0;
  // 1..8 from the EXIF block of a JPEG; 1 when there is none.
  int exifOrientation = 1;
};

// What a decode may make of encoded data. A JPEG is decoded at the largest of libjpeg's
// reductions (eighths) whose stored size is still at least minWidth x minHeight. A picture whose
// decoded pixels would take more than maxBytes, or a JPEG whose whole-image coefficient buffer
// alone would, is refused before decoding. Zero fields bound nothing.
struct DecodeBounds {
  int minWidth = 0;
  int minHeight = 0;
  int64_t maxBytes = 0;
};

// Immutable once made; shared by pointer. Pixels are kept premultiplied.
class PlatformImage {
 public:
  // The largest side a decoded picture may have; larger headers are refused before any pixel
  // buffer is allocated.
  static constexpr int KMaxSide = 32767;

  // Null (with the reason logged) for a file that cannot be read, a format other than JPEG, PNG
  // or TIFF, damaged data or a side above KMaxSide. A JPEG takes its EXIF orientation.
  static std::shared_ptr<PlatformImage> fromFile(const std::string& path);
  static std::shared_ptr<PlatformImage> fromEncodedData(const void* data, size_t size);
  static std::shared_ptr<PlatformImage> fromEncodedData(const void* data, size_t size, const DecodeBounds& bounds);
  // PNG or TIFF bytes decoded a row at a time into width x height pixels (at most the picture's
  // sides), each the mean of the picture's pixels it covers, so that a large picture is never held
  // whole. Null (logged) for damage and for other formats.
  static std::shared_ptr<PlatformImage> fromEncodedRowsShrunk(const void* data, size_t size, int width, int height);
  // rgba: height rows of width premultiplied RGBA pixels, stride bytes apart (0: width * 4).
  static std::shared_ptr<PlatformImage> fromRGBA(const uint8_t* rgba, int width, int height, int stride,
                                                 ImageOrientation orientation);
  // Rows of width pixels without padding, top first, as decoders hand them over: pixelSize 1 grey,
  // 3 RGB (both opaque) or 4 RGBA with straight (not premultiplied) alpha. Null for another
  // pixel size or a side outside 1 to KMaxSide.
  static std::shared_ptr<PlatformImage> fromPixels(const uint8_t* pixels, int width, int height, int pixelSize);
  // The header of a JPEG, PNG or TIFF file or bytes; none when unreadable. From a file only the
  // parts the header is made of are read.
  static std::optional<ImageHeader> readHeader(const std::string& path);
  static std::optional<ImageHeader> readHeader(const void* data, size_t size);

  ~PlatformImage();
  PlatformImage(const PlatformImage&) = delete;
  PlatformImage& operator=(const PlatformImage&) = delete;

  int pixelWidth() const { return m_width; }
  int pixelHeight() const { return m_height; }
  ImageOrientation orientation() const { return m_orientation; }
  // The size as displayed: the sides exchanged for the left and right orientations.
  int width() const;
  int height() const;

  // The stored pixels, premultiplied RGBA, rows top first (the orientation is not applied).
  void copyRGBA(uint8_t* dst, int stride) const;
  // One stored pixel, premultiplied RGBA; x and y must lie inside the stored size.
  std::array<uint8_t, 4> pixel(int x, int y) const;
  // The stored pixels encoded (the orientation is not applied); empty when encoding fails.
  // JPEG drops alpha (the premultiplied colours, as over black); PNG keeps it.
  std::vector<uint8_t> encodeJPEG(int quality) const;
  std::vector<uint8_t> encodePNG() const;
  // Writes encodePNG() to the file atomically; false, logged, when encoding or writing fails.
  bool writePNG(const std::string& path) const;

  cairo_surface_t* surface() const { return m_surface; }

 private:
  PlatformImage(cairo_surface_t* surface, ImageOrientation orientation);
  cairo_surface_t* m_surface;
  int m_width;
  int m_height;
  ImageOrientation m_orientation;
};

}  // namespace platform
