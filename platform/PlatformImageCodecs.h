// The decoders and encoders behind PlatformImage, one function per format.
#pragma once

#include "platform/PlatformImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace platform {

enum class EncodedFormat { Unknown, Jpeg, Png, Tiff };
EncodedFormat encodedFormat(const uint8_t* data, size_t size);

// Each decoder returns an ARGB32 cairo surface, or null with the reason logged.
cairo_surface_t* decodeJpeg(const uint8_t* data, size_t size, const DecodeBounds& bounds = {});
cairo_surface_t* decodePng(const uint8_t* data, size_t size);
cairo_surface_t* decodeTiff(const uint8_t* data, size_t size);

// PNG and TIFF decoded a row (a strip) at a time straight into a surface of width x height, at most
// the picture's sides, each pixel the mean of the picture's pixels it covers: the whole picture is
// never held, except for a TIFF stored other than top row first, which is decoded whole and then
// shrunk. An interlaced PNG is read only through the passes that cover the size, and shrunk from
// the grid of pixels they fill (every step-th pixel, see interlacedPngSampleStep).
cairo_surface_t* decodePngScaled(const uint8_t* data, size_t size, int width, int height);
cairo_surface_t* decodeTiffScaled(const uint8_t* data, size_t size, int width, int height);

// The step of the pixel grid an interlaced PNG of sourceWidth x sourceHeight is read to for a
// picture of width x height: 8 (its first pass alone), 4, 2 or 1 (every pass), the largest whose
// grid still covers the size.
int interlacedPngSampleStep(int sourceWidth, int sourceHeight, int width, int height);
// The bytes decodePngScaled holds at most for a PNG of those sides, besides its encoded bytes and
// the target surface: rows, and an interlaced picture's grid.
uint64_t pngScaledDecodeBytes(int sourceWidth, int sourceHeight, bool interlaced, int width, int height);

std::optional<ImageHeader> readJpegHeader(const uint8_t* data, size_t size);
std::optional<ImageHeader> readPngHeader(const uint8_t* data, size_t size);
std::optional<ImageHeader> readTiffHeader(const uint8_t* data, size_t size);
// The same from a stream at the file's start, reading only the parts the header is made of.
std::optional<ImageHeader> readJpegHeader(FILE* file);
std::optional<ImageHeader> readTiffHeader(FILE* file);

// The coefficient buffer a decode of the JPEG bytes holds whole (see jpegCoefficientBufferBytes);
// 0 for a single-scan file or bytes whose header cannot be read.
int64_t jpegCoefficientBytes(const uint8_t* data, size_t size);

// 1..8 from the EXIF block of JPEG bytes, 1 without one.
int readJpegExifOrientation(const uint8_t* data, size_t size);

// An ARGB32 surface of that size, null (logged) for a side outside 1..PlatformImage::KMaxSide.
cairo_surface_t* createImageSurface(int width, int height);

// The surface's pixels as premultiplied RGBA rows, stride bytes apart (0: width * 4).
void copySurfaceRGBA(cairo_surface_t* surface, uint8_t* dst, int stride);

std::vector<uint8_t> encodeJpeg(cairo_surface_t* surface, int quality);
std::vector<uint8_t> encodePng(cairo_surface_t* surface);

}  // namespace platform
