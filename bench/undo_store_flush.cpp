// Flushing a full 512-tile session through the undo store: 512 blobs of a 512 x 512 RGBA tile are
// handed over and flushed to disk. Reports the time to store them all, the longest time one save
// kept its caller (past 301 MiB the store writes synchronously, after its 300 ms switch-off pause)
// and the longest wait of a second thread loading a blob from the store meanwhile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "iOSUtils/UndoDataManager/UndoStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each tile is 512 x 512 pixels of 4 bytes, or 1,048,576 bytes (1 MiB), so the 512 tiles hand the
// store 512 MiB in all.
constexpr int KTileSide = 512;
constexpr int KTileBytes = KTileSide * KTileSide * 4;
constexpr int KTiles = 512;
// Only 8 distinct tiles are built and tile i reuses tiles[i % 8], so tile 300 stores tiles[4] and
// tile 511 stores tiles[7].
constexpr int KDistinctTiles = 8;

// Smooth photo-like tiles, each shaded a little differently.
std::vector<std::vector<unsigned char>> makeTiles() {
  std::vector<std::vector<unsigned char>> tiles(KDistinctTiles, std::vector<unsigned char>(KTileBytes));
  for (int t = 0; t < KDistinctTiles; ++t) {
    for (int y = 0; y < KTileSide; ++y) {
      for (int x = 0; x < KTileSide; ++x) {
        unsigned char* pixel = &tiles[t][(y * KTileSide + x) * 4];
        // The shade stays within 0.25 to 0.75, so 200 * shade + channel * 10 stays within 50 to
        // 170 and fits an unsigned char; the 37 * t term shifts each tile's pattern.
        const double shade = 0.5 + 0.25 * std::sin((x + 37 * t) * 0.013) * std::cos(y * 0.009);
        for (int channel = 0; channel < 3; ++channel) pixel[channel] = static_cast<unsigned char>(200 * shade + channel * 10);
        pixel[3] = 255;
      }
    }
  }
  return tiles;
}

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void BM_FlushFullTileSession(benchmark::State& state) {
  const auto tiles = makeTiles();
  for (auto _ : state) {
    state.PauseTiming();
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "mendora-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    auto store = std::make_unique<UndoStore>(folder.string(), std::make_unique<PosixUndoFileWriter>());
    store->setActiveSession(1, true);
    state.ResumeTiming();

    const auto start = Clock::now();
    std::vector<int> numbers;
    Clock::duration longestSave{};
    // done and firstNumber are shared with the prober thread; longestLoad is written only by the
    // prober and is read after join.
    std::atomic<bool> done{false};
    std::atomic<int> firstNumber{0};
    Clock::duration longestLoad{};
    std::thread prober([&] {
      while (!done) {
        // Zero means nothing is saved yet, so the prober idles until the first save has published
        // its number.
        if (const int number = firstNumber.load()) {
          const auto before = Clock::now();
          int length = 0;
          // The loaded copy is freed at once because only the wait is measured.
          std::free(store->mallocAndLoadDataWidthIndex(number, &length));
          longestLoad = std::max(longestLoad, Clock::now() - before);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    for (int i = 0; i < KTiles; ++i) {
      const auto before = Clock::now();
      numbers.push_back(store->saveData(tiles[i % KDistinctTiles].data(), KTileBytes));
      longestSave = std::max(longestSave, Clock::now() - before);
      // Publishing after the first save lets the prober load while the other 511 saves go on.
      if (i == 0) firstNumber = numbers[0];
    }
    // The flush is inside the timed span, so flush_ms covers saving and flushing; its result also
    // feeds the exactness check.
    const bool flushed = store->flushCache(true);
    const auto elapsed = Clock::now() - start;
    // done is set only after the flush, so loads are probed throughout it, and the prober must be
    // joined before longestLoad is read.
    done = true;
    prober.join();

    state.PauseTiming();
    bool exact = flushed;
    // These checks compare tiles 0, 300 and 511 (tiles[0], tiles[4], tiles[7]) by length and
    // bytes.
    for (int i : {0, 300, KTiles - 1}) {
      int length = 0;
      void* data = store->mallocAndLoadDataWidthIndex(numbers[i], &length);
      exact = exact && data && length == KTileBytes &&
              std::memcmp(data, tiles[i % KDistinctTiles].data(), KTileBytes) == 0;
      std::free(data);
    }
    // The store is destroyed before its folder is removed.
    store.reset();
    fs::remove_all(folder);
    if (!exact) state.SkipWithError("the flushed session does not restore its tiles");
    state.counters["flush_ms"] = milliseconds(elapsed);
    state.counters["longest_save_wait_ms"] = milliseconds(longestSave);
    state.counters["longest_load_wait_ms"] = milliseconds(longestLoad);
    // 512 MiB is 536.9 MB, so 2 s of elapsed time reports about 268 MB/s.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(KTiles) * KTileBytes / 1e6 /
                                                std::chrono::duration<double>(elapsed).count());
    state.ResumeTiming();
  }
}
// Only one iteration runs, because each one writes 512 MiB to disk.
BENCHMARK(BM_FlushFullTileSession)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
