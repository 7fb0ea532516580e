// zlib streams at level 1 and the delta-plane filter of RGBA pixel runs.
#include "algotest/sysutils/ZLib.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sysutils {
namespace {

constexpr int KCompressionLevel = 1;
// 15 window bits plus 32: inflate recognises a zlib or a gzip wrapper by itself.
constexpr int KInflateWindowBits = 47;
constexpr int KPixelBytes = 4;
constexpr int KBlockPixels = 1024;
constexpr int KBlockBytes = KBlockPixels * KPixelBytes;
// compress_rgba judges whether its output will fit only once this much output exists.
constexpr unsigned long KGiveUpTestOutput = 16000;

// Writes the delta planes of pixelCount interleaved RGBA pixels into planes.
void packBlock(const uint8_t* pixels, int pixelCount, uint8_t* planes) {
  for (int channel = 0; channel < KPixelBytes; ++channel) {
    uint8_t previous = 0;
    uint8_t* plane = planes + channel * pixelCount;
    for (int i = 0; i < pixelCount; ++i) {
      const uint8_t value = pixels[i * KPixelBytes + channel];
      plane[i] = static_cast<uint8_t>(value - previous);
      previous = value;
    }
  }
}

// Running sums of each delta plane, interleaved back into RGBA pixels.
void unpackBlock(const uint8_t* planes, int pixelCount, uint8_t* pixels) {
  for (int channel = 0; channel < KPixelBytes; ++channel) {
    uint8_t sum = 0;
    const uint8_t* plane = planes + channel * pixelCount;
    for (int i = 0; i < pixelCount; ++i) {
      sum = static_cast<uint8_t>(sum + plane[i]);
      pixels[i * KPixelBytes + channel] = sum;
    }
  }
}

// Applies blockFilter to every block of whole pixels of the run, through a work area on the stack.
template <class BlockFilter>
void filterBlocks(void* data, int length, BlockFilter blockFilter) {
  if (length < KPixelBytes) return;
  auto* bytes = static_cast<uint8_t*>(data);
  const int pixelBytes = length - length % KPixelBytes;
  uint8_t work[KBlockBytes];
  for (int offset = 0; offset < pixelBytes;) {
    const int pixelCount = std::min((pixelBytes - offset) / KPixelBytes, KBlockPixels);
    blockFilter(bytes + offset, pixelCount, work);
    std::memcpy(bytes + offset, work, static_cast<size_t>(pixelCount) * KPixelBytes);
    offset += pixelCount * KPixelBytes;
  }
}

}  // namespace

bool ZLib::decompress(const void* source, unsigned long sourceLength, void* destination, unsigned long& length) {
  z_stream stream{};
  if (inflateInit2(&stream, KInflateWindowBits) != Z_OK) return false;
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
  stream.avail_in = static_cast<uInt>(sourceLength);
  stream.next_out = static_cast<Bytef*>(destination);
  stream.avail_out = static_cast<uInt>(length);
  const int result = inflate(&stream, Z_FINISH);
  const unsigned long produced = stream.total_out;
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return false;
  length = produced;
  return true;
}

bool ZLib::compress(const void* source, unsigned long sourceLength, std::string& output, float reserveFactor) {
  z_stream stream{};
  if (deflateInit(&stream, KCompressionLevel) != Z_OK) return false;
  const size_t start = output.size();
  const auto reserve =
      static_cast<size_t>(static_cast<float>(compressBound(sourceLength)) * reserveFactor);
  output.resize(start + reserve);
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
  stream.avail_in = static_cast<uInt>(sourceLength);
  stream.next_out = reinterpret_cast<Bytef*>(output.data() + start);
  stream.avail_out = static_cast<uInt>(reserve);

  int result;
  while ((result = deflate(&stream, Z_FINISH)) == Z_OK) {
    const size_t written = start + stream.total_out;
    output.resize(output.size() * 2);
    stream.next_out = reinterpret_cast<Bytef*>(output.data() + written);
    stream.avail_out = static_cast<uInt>(output.size() - written);
  }
  output.resize(start + stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END;
}

bool ZLib::compress_rgba(const void* source, unsigned long sourceLength, void* destination,
                         unsigned long capacity, unsigned long& produced) {
  z_stream stream{};
  if (deflateInit(&stream, KCompressionLevel) != Z_OK) return false;
  stream.next_out = static_cast<Bytef*>(destination);
  stream.avail_out = static_cast<uInt>(capacity);

  const auto* pixels = static_cast<const uint8_t*>(source);
  // One block plus the up-to-three tail bytes of the run.
  uint8_t work[KBlockBytes + KPixelBytes - 1];
  unsigned long consumed = 0;
  bool giveUpTested = false;
  int result = Z_OK;
  while (consumed < sourceLength && result == Z_OK) {
    if (!giveUpTested && stream.total_out > KGiveUpTestOutput) {
      giveUpTested = true;
      if (stream.total_out * 110 / consumed > capacity * 100 / sourceLength) {
        deflateEnd(&stream);
        return false;
      }
    }
    const unsigned long remaining = sourceLength - consumed;
    const auto pixelCount = static_cast<int>(std::min<unsigned long>(remaining, KBlockBytes) / KPixelBytes);
    packBlock(pixels + consumed, pixelCount, work);
    unsigned long workLength = static_cast<unsigned long>(pixelCount) * KPixelBytes;
    // The up-to-three bytes behind the last whole pixel go along unfiltered.
    if (remaining - workLength < KPixelBytes) {
      std::memcpy(work + workLength, pixels + consumed + workLength, remaining - workLength);
      workLength = remaining;
    }
    consumed += workLength;

    stream.next_in = work;
    stream.avail_in = static_cast<uInt>(workLength);
    result = deflate(&stream, Z_NO_FLUSH);
    if (stream.avail_in != 0) {
      // The output space ran out inside this chunk.
      deflateEnd(&stream);
      return false;
    }
  }

  do {
    result = deflate(&stream, Z_FINISH);
  } while (result == Z_OK);
  produced = stream.total_out;
  deflateEnd(&stream);
  return result == Z_STREAM_END;
}

void ZLib::sequential_pack(void* data, int length) { filterBlocks(data, length, packBlock); }

void ZLib::sequential_unpack(void* data, int length) { filterBlocks(data, length, unpackBlock); }

}  // namespace sysutils
