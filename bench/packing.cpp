// Speed and compression ratio of the zlib packing helpers on a 512x512 RGBA tile.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/ZLib.h"

namespace {

using Bytes = std::vector<uint8_t>;
using sysutils::ZLib;

constexpr int KTileSide = 512;
constexpr size_t KTileBytes = size_t{KTileSide} * KTileSide * 4;
// The undo blobs' private buffer behind its 16-byte header.
constexpr unsigned long KUndoBufferCapacity = 600000 - 16;

enum class Picture { Photo, Noise };

// A smooth synthetic picture (soft gradients and broad waves per channel, opaque) with mild noise,
// standing in for a tile of a photograph.
Bytes makePhotoTile() {
  sysutils::seedRandom(42);
  Bytes tile(KTileBytes);
  for (int y = 0; y < KTileSide; ++y) {
    for (int x = 0; x < KTileSide; ++x) {
      const double u = x / double(KTileSide), v = y / double(KTileSide);
      const double channels[3] = {
          120 + 80 * u + 30 * std::sin(6.0 * v + 2.0 * u),
          90 + 60 * v + 40 * std::cos(4.0 * u * v + 1.0),
          60 + 50 * (1 - u) * v + 25 * std::sin(9.0 * u) * std::cos(5.0 * v),
      };
      uint8_t* pixel = &tile[(size_t(y) * KTileSide + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const double noisy = channels[c] + (sysutils::random() % 5 - 2);
        pixel[c] = static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, noisy))));
      }
      pixel[3] = 255;
    }
  }
  return tile;
}

Bytes makeNoiseTile() {
  sysutils::seedRandom(7);
  Bytes tile(KTileBytes);
  for (uint8_t& byte : tile) byte = static_cast<uint8_t>(sysutils::random() >> 7);
  return tile;
}

const Bytes& tile(Picture picture) {
  static const Bytes photo = makePhotoTile();
  static const Bytes noise = makeNoiseTile();
  return picture == Picture::Photo ? photo : noise;
}

// True when stream inflates and unpacks back to pixels.
bool roundTrips(const void* stream, unsigned long streamLength, const Bytes& pixels) {
  Bytes restored(pixels.size() + 1);
  unsigned long length = restored.size();
  if (!ZLib::decompress(stream, streamLength, restored.data(), length) || length != pixels.size()) return false;
  restored.resize(length);
  ZLib::sequential_unpack(restored.data(), static_cast<int>(restored.size()));
  return restored == pixels;
}

// Megabytes of tile per second (shown as MB=.../s) and, for a finished stream, tile size / stream size.
void reportThroughput(benchmark::State& state, double compressedBytes) {
  const double processed = double(state.iterations()) * double(KTileBytes);
  state.SetBytesProcessed(static_cast<int64_t>(processed));
  state.counters["MB"] = benchmark::Counter(processed / 1e6, benchmark::Counter::kIsRate);
  if (compressedBytes > 0) state.counters["ratio"] = double(KTileBytes) / compressedBytes;
}

// Filter and compress in one pass into the undo buffer: the photo fits, noise is given up early.
void BM_CompressRgba(benchmark::State& state, Picture picture) {
  const Bytes& pixels = tile(picture);
  Bytes buffer(KUndoBufferCapacity);
  unsigned long produced = 0;
  bool fitted = false;
  for (auto _ : state) {
    fitted = ZLib::compress_rgba(pixels.data(), pixels.size(), buffer.data(), buffer.size(), produced);
    benchmark::DoNotOptimize(buffer.data());
  }
  if (picture == Picture::Photo && !(fitted && roundTrips(buffer.data(), produced, pixels))) {
    state.SkipWithError("the photo tile did not fit or did not round-trip");
    return;
  }
  if (picture == Picture::Noise && fitted) {
    state.SkipWithError("noise was not given up");
    return;
  }
  reportThroughput(state, fitted ? double(produced) : 0.0);
}
BENCHMARK_CAPTURE(BM_CompressRgba, photo, Picture::Photo);
BENCHMARK_CAPTURE(BM_CompressRgba, noise, Picture::Noise);

// The background writer's path: filter a copy in place, then compress into a growing string.
void BM_PackAndCompress(benchmark::State& state, Picture picture) {
  const Bytes& pixels = tile(picture);
  Bytes work(pixels.size());
  std::string stream;
  bool completed = false;
  for (auto _ : state) {
    work = pixels;
    ZLib::sequential_pack(work.data(), static_cast<int>(work.size()));
    stream.clear();
    completed = ZLib::compress(work.data(), work.size(), stream, 0.4f);
    benchmark::DoNotOptimize(stream.data());
  }
  if (!completed || !roundTrips(stream.data(), stream.size(), pixels)) {
    state.SkipWithError("the packed stream did not round-trip");
    return;
  }
  reportThroughput(state, double(stream.size()));
}
BENCHMARK_CAPTURE(BM_PackAndCompress, photo, Picture::Photo);
BENCHMARK_CAPTURE(BM_PackAndCompress, noise, Picture::Noise);

// Reading a blob back: inflate and undo the filter.
void BM_DecompressAndUnpack(benchmark::State& state, Picture picture) {
  const Bytes& pixels = tile(picture);
  Bytes work = pixels;
  ZLib::sequential_pack(work.data(), static_cast<int>(work.size()));
  std::string stream;
  if (!ZLib::compress(work.data(), work.size(), stream, 1.0f)) {
    state.SkipWithError("set-up compression failed");
    return;
  }
  Bytes restored(pixels.size());
  bool inflated = false;
  for (auto _ : state) {
    unsigned long length = restored.size();
    inflated = ZLib::decompress(stream.data(), stream.size(), restored.data(), length);
    ZLib::sequential_unpack(restored.data(), static_cast<int>(length));
    benchmark::DoNotOptimize(restored.data());
  }
  if (!inflated || restored != pixels) {
    state.SkipWithError("the blob did not come back");
    return;
  }
  reportThroughput(state, double(stream.size()));
}
BENCHMARK_CAPTURE(BM_DecompressAndUnpack, photo, Picture::Photo);
BENCHMARK_CAPTURE(BM_DecompressAndUnpack, noise, Picture::Noise);

}  // namespace
