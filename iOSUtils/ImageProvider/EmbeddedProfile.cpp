// Finding a picture's ICC profile in JPEG segments, PNG chunks and TIFF tags.
#include "iOSUtils/ImageProvider/EmbeddedProfile.h"

#include <zlib.h>

#include <cstring>

#include "iOSUtils/ImageProvider/PngChunks.h"
#include "platform/PlatformImageCodecs.h"
#include "platform/TiffClientIO.h"

namespace embedded_profile {
namespace {

// An inflated profile larger than this is no colour profile (the largest in use are a few MiB).
constexpr size_t KMaxInflatedProfileBytes = size_t{16} << 20;

std::vector<uint8_t> jpegIccProfile(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> parts;
  size_t at = 2;
  while (at + 4 <= size && data[at] == 0xFF && data[at + 1] != 0xDA) {
    const size_t length = (size_t{data[at + 2]} << 8) | data[at + 3];
    if (length < 2 || at + 2 + length > size) break;
    const uint8_t* body = data + at + 4;
    if (data[at + 1] == 0xE2 && length >= 16 && std::memcmp(body, "ICC_PROFILE\0", 12) == 0) {
      const unsigned sequence = body[12];
      if (sequence >= 1) {
        if (parts.size() < sequence) parts.resize(sequence);
        parts[sequence - 1].assign(body + 14, body + length - 2);
      }
    }
    at += 2 + length;
  }
  std::vector<uint8_t> icc;
  for (const auto& part : parts) icc.insert(icc.end(), part.begin(), part.end());
  return icc;
}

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
    case platform::EncodedFormat::Jpeg: return jpegIccProfile(data, size);
    case platform::EncodedFormat::Png: return pngIccProfile(data, size);
    case platform::EncodedFormat::Tiff: return tiffIccProfile(data, size);
    case platform::EncodedFormat::Unknown: break;
  }
  return {};
}

}  // namespace embedded_profile
