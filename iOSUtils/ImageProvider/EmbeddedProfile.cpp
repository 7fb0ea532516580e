// Finding a picture's ICC profile in JPEG segments, PNG chunks and TIFF tags.
#include "iOSUtils/ImageProvider/EmbeddedProfile.h"

#include <zlib.h>

#include <cstring>

#include "iOSUtils/ImageProvider/JpegSegments.h"
#include "iOSUtils/ImageProvider/PngChunks.h"
#include "platform/PlatformImageCodecs.h"
#include "platform/TiffClientIO.h"

namespace embedded_profile {
namespace {

// An inflated profile larger than this is no colour profile (the largest in use are a few MiB).
constexpr size_t KMaxInflatedProfileBytes = size_t{16} << 20;

std::vector<uint8_t> inflateAll(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  int status = Z_OK;
  uint8_t chunk[16384];
  while (status == Z_OK && out.size() < KMaxInflatedProfileBytes) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : std::vector<uint8_t>();
}

// The iCCP chunk before the image data: a name, a compression method byte, the deflated profile.
std::vector<uint8_t> pngIccProfile(const uint8_t* data, size_t size) {
  std::vector<uint8_t> profile;
  png_chunks::forEachBeforeImageData(data, size, [&profile](const uint8_t* type, const uint8_t* body, size_t length) {
    if (std::memcmp(type, "iCCP", 4) != 0) return true;
    const size_t name = strnlen(reinterpret_cast<const char*>(body), length);
    if (name + 2 <= length) profile = inflateAll(body + name + 2, length - name - 2);
    return false;
  });
  return profile;
}

std::vector<uint8_t> tiffIccProfile(const uint8_t* data, size_t size) {
  platform::tiff_io::MemorySource source{data, size, 0};
  TIFF* tiff = platform::tiff_io::openForReading(source);
  if (!tiff) return {};
  uint32_t length = 0;
  void* profile = nullptr;
  std::vector<uint8_t> icc;
  if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) == 1 && profile != nullptr) {
    icc.assign(static_cast<const uint8_t*>(profile), static_cast<const uint8_t*>(profile) + length);
  }
  TIFFClose(tiff);
  return icc;
}

}  // namespace

std::vector<uint8_t> iccProfile(const uint8_t* data, size_t size) {
  switch (platform::encodedFormat(data, size)) {
    case platform::EncodedFormat::Jpeg: return jpeg_segments::iccProfileOfSegments(data, size);
    case platform::EncodedFormat::Png: return pngIccProfile(data, size);
    case platform::EncodedFormat::Tiff: return tiffIccProfile(data, size);
    case platform::EncodedFormat::Unknown: break;
  }
  return {};
}

}  // namespace embedded_profile
