// Round trips, the delta-plane layout and the early give-up of the zlib packing helpers.
#include "algotest/sysutils/ZLib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "algotest/sysutils/Random.h"

namespace sysutils {
namespace {

using Bytes = std::vector<uint8_t>;

// Seeding with the length makes the bytes the same on every call with that length. Each byte keeps
// the bits of a draw from bit 7 upward, truncated to 8.
Bytes noise(size_t length) {
  seedRandom(length);
  Bytes bytes(length);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() >> 7);
  return bytes;
}

// RGBA pixels of a smooth diagonal ramp, which the delta planes turn into near-constant runs.
Bytes gradient(size_t length) {
  // Alpha is always 255. Channel c of pixel p is (p % 512 + p / 512) / (1 + c), so pixel 513,
  // channel 1 gives (1 + 1) / 2 = 1.
  Bytes bytes(length);
  for (size_t i = 0; i < length; ++i) {
    const size_t pixel = i / 4;
    bytes[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (pixel % 512 + pixel / 512) / (1 + i % 4));
  }
  return bytes;
}

// The parameter is a copy, so the caller's bytes stay as they were.
Bytes packed(Bytes bytes) {
  ZLib::sequential_pack(bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

// Inflates a stream whose inflated size is known.
Bytes inflated(const void* stream, unsigned long streamLength, size_t inflatedLength) {
  // The spare byte lets a stream that inflates past the expected size still fit. It then shows up
  // as a wrong size rather than a failure.
  Bytes bytes(inflatedLength + 1);
  unsigned long length = bytes.size();
  EXPECT_TRUE(ZLib::decompress(stream, streamLength, bytes.data(), length));
  bytes.resize(length);
  return bytes;
}

// The lengths sit on both sides of multiples of 4 and of 4096. The length % 4 tail bytes are left
// as they were by the pack.
TEST(ZLibTest, PackThenUnpackRestoresAnyLengthAndKeepsTheTail) {
  for (int length : {0, 1, 3, 4, 5, 7, 4095, 4096, 4099, 4100, 8195, 3 * 4096 + 6}) {
    SCOPED_TRACE(length);
    const Bytes original = noise(static_cast<size_t>(length));
    Bytes bytes = packed(original);
    const int tail = length % 4;
    for (int i = length - tail; i < length; ++i) EXPECT_EQ(bytes[i], original[i]);
    ZLib::sequential_unpack(bytes.data(), length);
    EXPECT_EQ(bytes, original);
  }
}

// Per block, each channel becomes its own plane: its first value, then each pixel minus the one
// before, mod 256. Channel 1 is 2, then 2 - 2 = 0, then 0 - 2 = 254. Channel 2 is 3, 1 - 3 = 254
// and 0 - 1 = 255.
TEST(ZLibTest, PackWritesDeltaPlanesPerChannel) {
  // Three pixels and two tail bytes.
  Bytes bytes = {1, 2, 3, 4, 3, 2, 1, 0, 255, 0, 0, 0, 9, 9};
  ZLib::sequential_pack(bytes.data(), static_cast<int>(bytes.size()));
  const Bytes expected = {1, 2, 252, 2, 0, 254, 3, 254, 255, 4, 252, 0, 9, 9};
  EXPECT_EQ(bytes, expected);
}

TEST(ZLibTest, ConstantColourPacksToItsColourOncePerBlock) {
  // 4100 bytes: one block of 1024 pixels and one block of a single pixel, no tail.
  const uint8_t colour[4] = {10, 20, 30, 40};
  Bytes bytes(4100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = colour[i % 4];
  bytes = packed(bytes);
  for (int channel = 0; channel < 4; ++channel) {
    SCOPED_TRACE(channel);
    // Channel c of the 1024-pixel block fills bytes c * 1024 to c * 1024 + 1023: the colour, then
    // zero differences. The one-pixel block holds the plain colour.
    EXPECT_EQ(bytes[channel * 1024], colour[channel]);
    for (int i = 1; i < 1024; ++i) ASSERT_EQ(bytes[channel * 1024 + i], 0) << "pixel " << i;
    EXPECT_EQ(bytes[4096 + channel], colour[channel]);
  }
}

// The stream inflates to the packed bytes, not the raw pixels. Unpacking then restores the pixels.
// The lengths include a tail, a lone extra pixel and a large image with a 3-byte tail.
TEST(ZLibTest, CompressRgbaStreamInflatesToThePackedPixels) {
  for (size_t length : {size_t{5}, size_t{4099}, size_t{4100}, size_t{512 * 512 * 4 + 3}}) {
    SCOPED_TRACE(length);
    const Bytes pixels = gradient(length);
    Bytes destination(length + 1024);
    unsigned long produced = 0;
    ASSERT_TRUE(ZLib::compress_rgba(pixels.data(), length, destination.data(), destination.size(), produced));
    Bytes restored = inflated(destination.data(), produced, length);
    EXPECT_EQ(restored, packed(pixels));
    ZLib::sequential_unpack(restored.data(), static_cast<int>(restored.size()));
    EXPECT_EQ(restored, pixels);
  }
}

// Even with no input, the output is a whole stream that inflates to nothing.
TEST(ZLibTest, CompressRgbaOfNothingIsACompleteEmptyStream) {
  Bytes destination(64);
  unsigned long produced = 0;
  ASSERT_TRUE(ZLib::compress_rgba(nullptr, 0, destination.data(), destination.size(), produced));
  EXPECT_GT(produced, 0u);
  EXPECT_TRUE(inflated(destination.data(), produced, 0).empty());
}

// Noise does not shrink, so the call returns false and leaves produced unchanged.
TEST(ZLibTest, CompressRgbaGivesUpOnNoiseOnceOutputPassesTheTestSize) {
  const size_t length = 512 * 512 * 4;
  const Bytes pixels = noise(length);
  const uint8_t untouched = 0xA5;
  Bytes destination(length / 2, untouched);
  unsigned long produced = 12345;
  EXPECT_FALSE(ZLib::compress_rgba(pixels.data(), length, destination.data(), destination.size(), produced));
  // Level 1 emits its first blocks after a few tens of kilobytes; a run to the end would have filled
  // all half a megabyte.
  for (size_t i = 128 * 1024; i < destination.size(); ++i) ASSERT_EQ(destination[i], untouched) << "byte " << i;
  EXPECT_EQ(produced, 12345u);
}

TEST(ZLibTest, CompressRgbaFailsWhenTheDestinationRunsOut) {
  const Bytes pixels = gradient(512 * 512 * 4);
  // Too small to reach the give-up test: the output space runs out while a chunk is being taken.
  for (unsigned long capacity : {8ul, 64ul}) {
    Bytes destination(capacity);
    unsigned long produced = 0;
    EXPECT_FALSE(ZLib::compress_rgba(pixels.data(), pixels.size(), destination.data(), capacity, produced)) << capacity;
  }
}

// The stream is appended after what output already holds. Noise and the gradient both round-trip
// for each factor, down to 0.01.
TEST(ZLibTest, CompressAppendsBehindAHeaderAndGrowsFromASmallReservation) {
  for (float factor : {1.0f, 0.4f, 0.01f}) {
    for (const Bytes& source : {noise(100000), gradient(100000)}) {
      SCOPED_TRACE(factor);
      const std::string header = "0123456789abcdef";
      std::string output = header;
      ASSERT_TRUE(ZLib::compress(source.data(), source.size(), output, factor));
      EXPECT_EQ(output.substr(0, header.size()), header);
      EXPECT_EQ(inflated(output.data() + header.size(), output.size() - header.size(), source.size()), source);
    }
  }
}

// One byte too little room fails and leaves length unchanged. Exact room succeeds and sets length
// to the inflated size.
TEST(ZLibTest, DecompressNeedsRoomForTheWholeStream) {
  const Bytes source = noise(5000);
  std::string stream;
  ASSERT_TRUE(ZLib::compress(source.data(), source.size(), stream, 1.0f));

  Bytes destination(source.size());
  unsigned long length = source.size() - 1;
  EXPECT_FALSE(ZLib::decompress(stream.data(), stream.size(), destination.data(), length));
  EXPECT_EQ(length, source.size() - 1);

  length = source.size();
  EXPECT_TRUE(ZLib::decompress(stream.data(), stream.size(), destination.data(), length));
  EXPECT_EQ(length, source.size());
  EXPECT_EQ(destination, source);
}

// A bit flipped near the end of the stream, a stream cut in half and an empty stream each fail,
// and each leaves length unchanged.
TEST(ZLibTest, DecompressRejectsDamagedAndTruncatedStreams) {
  const Bytes source = gradient(5000);
  std::string stream;
  ASSERT_TRUE(ZLib::compress(source.data(), source.size(), stream, 1.0f));
  std::string damaged = stream;
  damaged[damaged.size() - 2] ^= 0x40;  // inside the checksum

  Bytes destination(source.size());
  for (const std::string& bad : {damaged, stream.substr(0, stream.size() / 2), std::string()}) {
    unsigned long length = destination.size();
    EXPECT_FALSE(ZLib::decompress(bad.data(), bad.size(), destination.data(), length)) << bad.size();
    EXPECT_EQ(length, destination.size());
  }
}

// Window bits 15 + 16 make deflate write a gzip header and trailer instead of the zlib ones, and
// decompress still reads them.
TEST(ZLibTest, DecompressAlsoReadsAGzipWrapper) {
  const Bytes source = gradient(3000);
  z_stream stream{};
  ASSERT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  Bytes gzip(deflateBound(&stream, source.size()));
  stream.next_in = const_cast<Bytef*>(source.data());
  stream.avail_in = static_cast<uInt>(source.size());
  stream.next_out = gzip.data();
  stream.avail_out = static_cast<uInt>(gzip.size());
  ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  gzip.resize(stream.total_out);
  deflateEnd(&stream);

  EXPECT_EQ(inflated(gzip.data(), gzip.size(), source.size()), source);
}

}  // namespace
}  // namespace sysutils
