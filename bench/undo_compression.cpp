// Undo-blob compression and decompression speed (MB/s of unpacked bytes) and ratio on a 512 x 512
// RGBA photo-like tile and on noise, through the reallocating and the private-buffer compressors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "algotest/sysutils/Random.h"
#include "iOSUtils/UndoDataManager/UndoCompression.h"

namespace {

// Each tile is 512 x 512 pixels at four bytes each, so 1,048,576 unpacked bytes.
constexpr int KTileSide = 512;
constexpr int KTileBytes = KTileSide * KTileSide * 4;

enum class Picture { Photo, Noise };

// A smooth synthetic picture (soft gradients and shading with a little sensor grain), or noise.
const std::vector<unsigned char>& tile(Picture picture) {
  // Both statics are built on the first call to tile, whichever picture it asks for, because
  // control passes through both declarations. Each seeds the generator itself, so each tile has
  // the same bytes on every run.
  static const std::vector<unsigned char> photo = [] {
    sysutils::seedRandom(1);
    std::vector<unsigned char> bytes(KTileBytes);
    for (int y = 0; y < KTileSide; ++y) {
      for (int x = 0; x < KTileSide; ++x) {
        // The shade swings between 0.25 and 0.75. Each channel adds a slight vertical ramp of 0.05
        // per row and a grain of 0 to 2 from random() % 3.
        const double shade = 0.5 + 0.25 * std::sin(x * 0.013) * std::cos(y * 0.009);
        unsigned char* pixel = &bytes[(y * KTileSide + x) * 4];
        for (int channel = 0; channel < 3; ++channel) {
          const double value = 255 * shade * (0.7 + 0.1 * channel) + y * 0.05 + sysutils::random() % 3;
          pixel[channel] = static_cast<unsigned char>(std::min(255.0, value));
        }
        pixel[3] = 255;
      }
    }
    return bytes;
  }();
  static const std::vector<unsigned char> noise = [] {
    sysutils::seedRandom(2);
    std::vector<unsigned char> bytes(KTileBytes);
    // Each byte takes the generator's value shifted right by 7, cut to its low eight bits by the
    // cast.
    for (auto& byte : bytes) byte = static_cast<unsigned char>(sysutils::random() >> 7);
    return bytes;
  }();
  // The reference stays valid for the whole run, since both tiles are function-local statics.
  return picture == Picture::Photo ? photo : noise;
}

// The copy is malloc-allocated because the compressors work on the buffer in place. The caller
// releases it with std::free.
void* heapCopy(const void* bytes, int length) {
  void* copy = std::malloc(length);
  std::memcpy(copy, bytes, length);
  return copy;
}

// False when the blob does not restore the tile exactly.
bool restores(const void* blob, int length, const std::vector<unsigned char>& original) {
  // Decompression runs on a copy so the blob passed in is left as it was. The length check below
  // relies on the call updating data and length.
  void* data = heapCopy(blob, length);
  UndoDecompressRealloc(data, length);
  // Comparing lengths first keeps memcmp from reading past the original.
  const bool exact = length == static_cast<int>(original.size()) && std::memcmp(data, original.data(), length) == 0;
  std::free(data);
  return exact;
}

void reportRatio(benchmark::State& state, int compressedLength) {
  // Throughput counts unpacked tile bytes per iteration, so MB/s does not depend on how well the
  // tile compresses.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(KTileBytes));
  // The ratio is compressed over unpacked size. For example, a 262,144-byte blob gives 0.25.
  state.counters["ratio"] = static_cast<double>(compressedLength) / KTileBytes;
}

void BM_UndoCompress(benchmark::State& state, Picture picture) {
  const std::vector<unsigned char>& original = tile(picture);
  int compressedLength = 0;
  for (auto _ : state) {
    // Each iteration gets a fresh copy, made outside the timing, because compression overwrites
    // the buffer.
    state.PauseTiming();
    void* data = heapCopy(original.data(), KTileBytes);
    int length = KTileBytes;
    state.ResumeTiming();
    UndoCompress(data, length, true);
    state.PauseTiming();
    compressedLength = length;
    // The round-trip check runs untimed on every iteration.
    if (!restores(data, length, original)) state.SkipWithError("the compressed blob does not restore the tile");
    std::free(data);
    state.ResumeTiming();
  }
  reportRatio(state, compressedLength);
}

void BM_UndoPrivateBufferCompress(benchmark::State& state, Picture picture) {
  initUndoPrivateCompressionBuffer();
  const std::vector<unsigned char>& original = tile(picture);
  int compressedLength = 0;
  for (auto _ : state) {
    // data starts at the untouched original, and the call points it at the compressor's own
    // output. That is why no copy is needed per iteration.
    const void* data = original.data();
    int length = KTileBytes;
    UndoPrivateBufferCompress(data, length);
    benchmark::DoNotOptimize(data);
    compressedLength = length;
  }
  // The loop keeps no blob, so one more compression is made here for the round-trip check.
  const void* data = original.data();
  int length = KTileBytes;
  UndoPrivateBufferCompress(data, length);
  if (!restores(data, length, original)) state.SkipWithError("the compressed blob does not restore the tile");
  reportRatio(state, compressedLength);
}

// Decompresses what the compressor of the given path made of the tile.
void BM_UndoDecompressRealloc(benchmark::State& state, Picture picture, bool privateBuffer) {
  initUndoPrivateCompressionBuffer();
  const std::vector<unsigned char>& original = tile(picture);
  std::vector<unsigned char> blob;
  if (privateBuffer) {
    const void* data = original.data();
    int length = KTileBytes;
    UndoPrivateBufferCompress(data, length);
    // The blob is copied into a vector so every timed iteration starts from the same bytes.
    blob.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + length);
  } else {
    void* data = heapCopy(original.data(), KTileBytes);
    int length = KTileBytes;
    UndoCompress(data, length, true);
    blob.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + length);
    std::free(data);
  }
  // The blob is checked once, before timing, instead of in every iteration.
  if (!restores(blob.data(), static_cast<int>(blob.size()), original)) {
    state.SkipWithError("the compressed blob does not restore the tile");
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Decompression replaces the buffer, so each iteration needs its own untimed heap copy.
    void* data = heapCopy(blob.data(), static_cast<int>(blob.size()));
    int length = static_cast<int>(blob.size());
    state.ResumeTiming();
    UndoDecompressRealloc(data, length);
    benchmark::DoNotOptimize(data);
    state.PauseTiming();
    std::free(data);
    state.ResumeTiming();
  }
  reportRatio(state, static_cast<int>(blob.size()));
}

// Each capture registers a named variant: one per picture for each compressor, and one per picture
// and compressor path for decompression.
BENCHMARK_CAPTURE(BM_UndoCompress, photo, Picture::Photo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoCompress, noise, Picture::Noise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoPrivateBufferCompress, photo, Picture::Photo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoPrivateBufferCompress, noise, Picture::Noise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoDecompressRealloc, photo_reallocating, Picture::Photo, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoDecompressRealloc, photo_private_buffer, Picture::Photo, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoDecompressRealloc, noise_reallocating, Picture::Noise, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoDecompressRealloc, noise_private_buffer, Picture::Noise, true)->Unit(benchmark::kMillisecond);

}  // namespace
