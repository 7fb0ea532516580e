// The undo-blob compressors and the decompressor.
#include "iOSUtils/UndoDataManager/UndoCompression.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "algotest/algotest/Timer.h"
#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/ZLib.h"

namespace {

// The first 12 bytes of a compressed blob; bytes 12 to 15 hold the unpacked length, so the zlib
// stream starts at byte 16.
constexpr char KMagic[12] = {'C', 'o', 'M', 'p', 'S', 'i', 'g', 'I', 'q', 'T', 'X', '1'};
constexpr int KHeaderSize = 16;
// Blobs under this many bytes stay raw, which also guarantees UndoCompress a full sample of
// KSampleSize bytes.
constexpr int KSmallestCompressedBlob = 128000;
constexpr int KSampleSize = 32000;
// Two thirds of the sample, truncated.
constexpr unsigned long KLargestCompressedSample = KSampleSize * 2 / 3;
constexpr int KPrivateBufferSize = 600000;
constexpr unsigned long KLargestUnpackedLength = 104857600;

// Set once by initUndoPrivateCompressionBuffer and never freed; until then it is null, and
// UndoPrivateBufferCompress does nothing.
std::atomic<unsigned char*> g_privateBuffer{nullptr};

void writeHeader(unsigned char* header, int length) {
  std::memcpy(header, KMagic, sizeof KMagic);
  const auto unpacked = static_cast<uint32_t>(length);
  // The length is stored little-endian: 300000, which is 0x000493E0, is stored as E0 93 04 00.
  for (int i = 0; i < 4; ++i) header[12 + i] = static_cast<unsigned char>(unpacked >> (8 * i));
}

uint32_t readUnpackedLength(const unsigned char* header) {
  uint32_t unpacked = 0;
  for (int i = 0; i < 4; ++i) unpacked |= static_cast<uint32_t>(header[12 + i]) << (8 * i);
  return unpacked;
}

void compressOrDie(const void* source, unsigned long length, std::string& output, float reserveFactor) {
  // A compressor failure logs and aborts the process, so callers never see a failed compression.
  if (!sysutils::ZLib::compress(source, length, output, reserveFactor)) {
    algotest::logError(__FILE__, __LINE__, "UndoCompress", "UndoData: Can't compress!!!");
    std::abort();
  }
}

}  // namespace

void initUndoPrivateCompressionBuffer() {
  static std::once_flag once;
  std::call_once(once, [] { g_privateBuffer = new unsigned char[KPrivateBufferSize]; });
}

void UndoCompress(void*& data, int& length, bool mayReallocate) {
  if (length < KSmallestCompressedBlob) return;

  // A sample that does not shrink to two thirds spares compressing a whole tile that would not.
  std::string sample(static_cast<const char*>(data), KSampleSize);
  sysutils::ZLib::sequential_pack(sample.data(), KSampleSize);
  std::string compressedSample;
  compressOrDie(sample.data(), KSampleSize, compressedSample, 1.0f);
  if (compressedSample.size() > KLargestCompressedSample) return;

  // From here data itself is in the delta-plane form, so every exit before the copy must unpack it
  // again.
  sysutils::ZLib::sequential_pack(data, length);
  std::string compressed(KHeaderSize, '\0');
  writeHeader(reinterpret_cast<unsigned char*>(compressed.data()), length);
  compressOrDie(data, length, compressed, 0.4f);
  // The same two-thirds rule applies to the whole blob: for a 300000-byte blob, compressed.size()
  // must not exceed 200000.
  if (compressed.size() > static_cast<size_t>(2 * static_cast<long>(length) / 3)) {
    sysutils::ZLib::sequential_unpack(data, length);
    return;
  }
  // Without a smaller buffer the bytes go into the old one, which is always long enough.
  if (mayReallocate) {
    // On the reallocating path the old buffer is freed only once the new one exists.
    if (void* resized = std::malloc(compressed.size())) {
      std::free(data);
      data = resized;
    }
  }
  std::memcpy(data, compressed.data(), compressed.size());
  length = static_cast<int>(compressed.size());
}

void UndoPrivateBufferCompress(const void*& data, int& length) {
  unsigned char* buffer = g_privateBuffer;
  // Blobs of 1200002 bytes or more are left raw, as is every blob before the buffer exists.
  if (length < KSmallestCompressedBlob || !buffer || length / 2 > KPrivateBufferSize) return;
  writeHeader(buffer, length);
  algotest::Timer::start("Compress using internal buffer", length / 4);
  unsigned long produced = 0;
  const bool fitted = sysutils::ZLib::compress_rgba(data, length, buffer + KHeaderSize,
                                                    KPrivateBufferSize - KHeaderSize, produced);
  algotest::Timer::finish();
  // When the output does not fit, the caller's data and length are left unchanged.
  if (!fitted) return;
  data = buffer;
  length = static_cast<int>(produced) + KHeaderSize;
}

void UndoDecompressRealloc(void*& data, int& length) {
  if (length < KHeaderSize) return;
  const auto* header = static_cast<const unsigned char*>(data);
  if (std::memcmp(header, KMagic, sizeof KMagic) != 0) return;
  const uint32_t unpackedLength = readUnpackedLength(header);
  // A stated length above 100 MiB is treated as a raw blob, which bounds the allocation.
  if (unpackedLength > KLargestUnpackedLength) return;

  // One spare byte, so that a reader of a session document can terminate the text.
  void* unpacked = std::malloc(static_cast<size_t>(unpackedLength) + 1);
  if (!unpacked) return;
  // produced goes in as the room available and comes back as the bytes written; any result other
  // than the stated length keeps the compressed blob.
  unsigned long produced = unpackedLength;
  if (!sysutils::ZLib::decompress(header + KHeaderSize, length - KHeaderSize, unpacked, produced) ||
      produced != unpackedLength) {
    std::free(unpacked);
    return;
  }
  std::free(data);
  data = unpacked;
  length = static_cast<int>(unpackedLength);
  // This undoes the delta-plane form that UndoCompress applied before compressing.
  sysutils::ZLib::sequential_unpack(data, length);
}
