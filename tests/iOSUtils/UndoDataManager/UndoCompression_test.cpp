// Undo blobs: when they are compressed, the header, the exact round trip, and damaged blobs left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "algotest/sysutils/Random.h"
#include "iOSUtils/UndoDataManager/UndoCompression.h"
#include "tests/iOSUtils/UndoDataManager/SmoothTile.h"

namespace {

using mendora_test::smoothTile;

// The twelve bytes every compressed blob starts with; only those twelve are compared, never the
// array's terminating zero.
constexpr char KMagic[] = "CoMpSigIqTX1";

// A blob from the C allocator, freed at the end of the test, as the undo file store holds them.
struct Blob {
  // Copies the bytes into memory from malloc, since the compression calls take data and length by
  // reference and may put another allocation in their place; the destructor frees whatever data
  // holds by then.
  explicit Blob(const std::vector<unsigned char>& bytes) : length(static_cast<int>(bytes.size())) {
    data = std::malloc(bytes.size());
    // An empty source is not copied, so memcpy never gets the vector's data pointer when there is
    // nothing behind it.
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  }
  ~Blob() { std::free(data); }
  std::vector<unsigned char> bytes() const {
    auto* begin = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(begin, begin + length);
  }
  void* data;
  int length;
};

// Repeats the four bytes 0x40 to 0x43, e.g. length 6 gives 40 41 42 43 40 41: content that
// compresses very well.
std::vector<unsigned char> uniform(int length) {
  std::vector<unsigned char> bytes(length);
  for (int i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(0x40 + i % 4);
  return bytes;
}

// Reseeds with 7 on every call, so the same length always gives the same bytes; this content is
// what the tests expect to stay uncompressed.
std::vector<unsigned char> noise(int length) {
  sysutils::seedRandom(7);
  std::vector<unsigned char> bytes(length);
  for (auto& byte : bytes) byte = static_cast<unsigned char>(sysutils::random() >> 7);
  return bytes;
}

// Bytes 12 to 15, right after the magic, hold the uncompressed length, least significant byte
// first: 128000 is 0x0001F400, stored as 00 F4 01 00. Byte 15 is widened to uint32_t before the
// 24-bit shift so the top bit never lands in a signed int.
uint32_t statedLength(const void* data) {
  const auto* header = static_cast<const unsigned char*>(data);
  return header[12] | header[13] << 8 | header[14] << 16 | static_cast<uint32_t>(header[15]) << 24;
}

// A compressed blob is a 16-byte header (magic, then length) and its stream, and it must shrink to
// two thirds at most: for 128000 bytes that is 85333 bytes. The ASSERT returns before memcmp and
// statedLength read 16 bytes of a shorter blob.
void expectCompressed(const Blob& blob, int unpackedLength) {
  ASSERT_GE(blob.length, 16);
  EXPECT_EQ(std::memcmp(blob.data, KMagic, 12), 0);
  EXPECT_EQ(statedLength(blob.data), static_cast<uint32_t>(unpackedLength));
  EXPECT_LE(blob.length, 2 * unpackedLength / 3);
}

class UndoCompressionTest : public ::testing::Test {
 protected:
  // Runs once per suite; UndoPrivateBufferCompress needs this buffer, as the death test below
  // shows.
  static void SetUpTestSuite() { initUndoPrivateCompressionBuffer(); }
};

TEST_F(UndoCompressionTest, BlobsBelow128000BytesStayRawWhateverTheirContent) {
  for (bool mayReallocate : {true, false}) {
    Blob blob(uniform(127999));
    UndoCompress(blob.data, blob.length, mayReallocate);
    EXPECT_EQ(blob.bytes(), uniform(127999));

    // The private-buffer compressor repoints data at its own buffer when it compresses, so an
    // unchanged pointer and length mean the blob stayed raw.
    const void* data = blob.data;
    int length = blob.length;
    UndoPrivateBufferCompress(data, length);
    EXPECT_EQ(data, blob.data);
    EXPECT_EQ(length, 127999);
  }
}

TEST_F(UndoCompressionTest, A128000ByteBlobOfOneColourIsCompressedAndRestoredExactly) {
  for (bool mayReallocate : {true, false}) {
    Blob blob(uniform(128000));
    UndoCompress(blob.data, blob.length, mayReallocate);
    expectCompressed(blob, 128000);
    UndoDecompressRealloc(blob.data, blob.length);
    EXPECT_EQ(blob.bytes(), uniform(128000));
  }
}

// Both compressors must write the same format. The private buffer's output is copied into a
// malloc'd Blob because UndoDecompressRealloc replaces the allocation it is given.
TEST_F(UndoCompressionTest, ATileRoundTripsThroughBothCompressors) {
  const std::vector<unsigned char> tile = smoothTile();
  Blob reallocated(tile);
  UndoCompress(reallocated.data, reallocated.length, true);
  expectCompressed(reallocated, static_cast<int>(tile.size()));
  UndoDecompressRealloc(reallocated.data, reallocated.length);
  EXPECT_EQ(reallocated.bytes(), tile);

  const void* data = tile.data();
  int length = static_cast<int>(tile.size());
  UndoPrivateBufferCompress(data, length);
  // If the pointer were unchanged, the copy below would be the raw tile and the header checks
  // would mean nothing.
  ASSERT_NE(data, tile.data());
  Blob privateCopy(std::vector<unsigned char>(static_cast<const unsigned char*>(data),
                                              static_cast<const unsigned char*>(data) + length));
  expectCompressed(privateCopy, static_cast<int>(tile.size()));
  UndoDecompressRealloc(privateCopy.data, privateCopy.length);
  EXPECT_EQ(privateCopy.bytes(), tile);
}

// Only the first 32000 bytes are noise and the other 368000 are uniform, yet the blob must stay
// raw, byte for byte.
TEST_F(UndoCompressionTest, ANoisySampleKeepsTheBlobRawEvenWhenTheRestIsUniform) {
  std::vector<unsigned char> bytes = uniform(400000);
  const std::vector<unsigned char> start = noise(32000);
  std::copy(start.begin(), start.end(), bytes.begin());
  Blob blob(bytes);
  UndoCompress(blob.data, blob.length, true);
  EXPECT_EQ(blob.bytes(), bytes);
}

// The reverse case: a uniform start over noise. The result must still equal the input, with either
// value of mayReallocate.
TEST_F(UndoCompressionTest, ABlobThatDoesNotShrinkToTwoThirdsComesBackByteForByte) {
  std::vector<unsigned char> bytes = noise(400000);
  const std::vector<unsigned char> start = uniform(32000);
  std::copy(start.begin(), start.end(), bytes.begin());
  for (bool mayReallocate : {true, false}) {
    Blob blob(bytes);
    UndoCompress(blob.data, blob.length, mayReallocate);
    EXPECT_EQ(blob.bytes(), bytes);
  }
}

// 1200001 bytes is compressed into the private buffer, one byte more is left to the caller with
// its length unchanged.
TEST_F(UndoCompressionTest, ThePrivateBufferTakesBlobsUpTo1200001Bytes) {
  const std::vector<unsigned char> largest = uniform(1200001);
  const void* data = largest.data();
  int length = 1200001;
  UndoPrivateBufferCompress(data, length);
  EXPECT_NE(data, largest.data());
  EXPECT_EQ(statedLength(data), 1200001u);

  const std::vector<unsigned char> tooLarge = uniform(1200002);
  data = tooLarge.data();
  length = 1200002;
  UndoPrivateBufferCompress(data, length);
  EXPECT_EQ(data, tooLarge.data());
  EXPECT_EQ(length, 1200002);
}

// The size fits the private buffer, but noise does not compress, so the caller's pointer and
// length come back.
TEST_F(UndoCompressionTest, NoiseThatDoesNotFitThePrivateBufferLeavesTheCallersBlob) {
  const std::vector<unsigned char> bytes = noise(1000000);
  const void* data = bytes.data();
  int length = 1000000;
  UndoPrivateBufferCompress(data, length);
  EXPECT_EQ(data, bytes.data());
  EXPECT_EQ(length, 1000000);
}

// The buffer is allocated by its initialiser only; a fresh process that never called it compresses
// nothing through it.
TEST(UndoCompressionDeathTest, WithoutThePrivateBufferNothingIsCompressed) {
  // Threadsafe style runs the test in a freshly started process; the initialiser called by another
  // suite's SetUpTestSuite never ran there. Exit code 0 only if pointer and length came back
  // unchanged.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::vector<unsigned char> bytes = uniform(200000);
        const void* data = bytes.data();
        int length = 200000;
        UndoPrivateBufferCompress(data, length);
        std::exit(data == bytes.data() && length == 200000 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

struct DamagedBlob {
  const char* name;
  // Derives the damaged blob from a valid compressed blob; name gives both the printed parameter
  // and the test's name.
  std::vector<unsigned char> (*make)(const std::vector<unsigned char>& compressed);
};

// Makes googletest print the case's name instead of the struct's raw bytes.
void PrintTo(const DamagedBlob& damaged, std::ostream* out) { *out << damaged.name; }

void setStatedLength(std::vector<unsigned char>& blob, uint32_t length) {
  // The inverse of statedLength: writes the length least significant byte first into bytes 12 to
  // 15.
  for (int i = 0; i < 4; ++i) blob[12 + i] = static_cast<unsigned char>(length >> (8 * i));
}

const DamagedBlob KDamagedBlobs[] = {
    {"StatedLengthTooLarge",
     [](const std::vector<unsigned char>& compressed) {
       auto blob = compressed;
       setStatedLength(blob, 128001);
       return blob;
     }},
    {"StatedLengthTooSmall",
     [](const std::vector<unsigned char>& compressed) {
       auto blob = compressed;
       setStatedLength(blob, 127999);
       return blob;
     }},
    {"StatedLengthAbove100MiB",
     [](const std::vector<unsigned char>& compressed) {
       auto blob = compressed;
       // 104857601 is one byte above 100 MiB (104857600).
       setStatedLength(blob, 104857601);
       return blob;
     }},
    {"StreamTruncated",
     [](const std::vector<unsigned char>& compressed) {
       return std::vector<unsigned char>(compressed.begin(), compressed.begin() + compressed.size() / 2);
     }},
    {"HeaderOnly",
     [](const std::vector<unsigned char>& compressed) {
       return std::vector<unsigned char>(compressed.begin(), compressed.begin() + 16);
     }},
    {"StreamCorrupted",
     [](const std::vector<unsigned char>& compressed) {
       auto blob = compressed;
       // Flips every seventh byte from offset 18 onwards, so the 16-byte header stays valid and
       // only the stream is damaged.
       for (size_t i = 18; i < blob.size(); i += 7) blob[i] ^= 0x5A;
       return blob;
     }},
    {"ShorterThanTheHeader",
     [](const std::vector<unsigned char>& compressed) {
       return std::vector<unsigned char>(compressed.begin(), compressed.begin() + 15);
     }},
    {"WithoutMagic",
     [](const std::vector<unsigned char>& compressed) {
       auto blob = compressed;
       blob[0] = 'c';
       return blob;
     }},
    {"Empty", [](const std::vector<unsigned char>&) { return std::vector<unsigned char>(); }},
};

class DamagedUndoBlobTest : public ::testing::TestWithParam<DamagedBlob> {};

// Each case starts from the 128000-byte uniform blob, which the tests above show is compressed.
// Decompression must leave both the allocation and its bytes as they were.
TEST_P(DamagedUndoBlobTest, ComesBackUnchanged) {
  Blob compressed(uniform(128000));
  UndoCompress(compressed.data, compressed.length, true);
  const std::vector<unsigned char> damaged = GetParam().make(compressed.bytes());
  Blob blob(damaged);
  const void* before = blob.data;
  UndoDecompressRealloc(blob.data, blob.length);
  EXPECT_EQ(blob.data, before);
  EXPECT_EQ(blob.bytes(), damaged);
}

INSTANTIATE_TEST_SUITE_P(Blobs, DamagedUndoBlobTest, ::testing::ValuesIn(KDamagedBlobs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
