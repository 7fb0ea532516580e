// Saving a 12-megapixel photo from the editor into the photo library through the JPEG (quality
// 100), PNG and TIFF providers, with the peak resident memory each save adds: the savers read the
// editor's picture in bands and never hold a whole raw copy (48 MiB here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "editor_bench_session.h"
#include "resident_memory.h"
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "platform/PlatformImage.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4000, kHeight = 3000, kTileSize = 512;

// Plenty of free memory (the savers encode into memory, as on a desktop); progress runs in place.
class LibrarySaveEnvironment : public ImageProviderEnvironment {
 public:
  float maxImageSizeInMegapixelsSupported() override { return 0; }
  double getAvailableMemory() override { return 16384; }
  void performOnMainThread(const std::function<void()>& work, bool) override { work(); }
};

// Photo-like content: smooth gradients with sensor-like noise, so that no format compresses it
// unrealistically well (a repeating pattern makes a PNG of a few hundred KiB).
std::vector<uint8_t> noisyPhotoPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 28) - 8;
      p[0] = static_cast<uint8_t>(std::clamp(x * 200 / width + 20 + noise, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(y * 200 / height + 30 + noise, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp((x + y) * 150 / (width + height) + 60 + noise / 2, 0, 255));
      p[3] = 255;
    }
  }
  return pixels;
}

// The editor with the picture open, and a library folder of its own.
struct LibrarySaveSession {
  LibrarySaveSession()
      : folder(makeFolder()),
        bench(kWidth, kHeight, kTileSize, noisyPhotoPixels(kWidth, kHeight), KMenuCloneStamp) {
    ImageProviderEnvironment::install(&environment);
  }
  ~LibrarySaveSession() {
    ImageProviderEnvironment::install(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  static fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "mendora-library-save-XXXXXX").string();
    const fs::path made = mkdtemp(pattern.data());
    setenv("XDG_PICTURES_DIR", (made / "Pictures").c_str(), 1);
    setenv("XDG_STATE_HOME", (made / "state").c_str(), 1);
    return made;
  }
  fs::path library() const { return folder / "Pictures" / "Mendora"; }
  bool ready() { return bench.editor.has_value() && bench.image().image_width == kWidth; }

  fs::path folder;
  EditorBenchSession bench;
  LibrarySaveEnvironment environment;
};

LibrarySaveSession& librarySaveSession() {
  static LibrarySaveSession instance;
  return instance;
}

class LibrarySaveDelegate : public ImageProviderSavingDelegate {
 public:
  void savingImageWithProgress(int) override {}
  void didFinishSavingImageToLibraryWithError(const std::string* error) override {
    finished = true;
    failure = error ? *error : "";
  }
  bool finished = false;
  std::string failure;
};

enum Format { kJpeg, kPng, kTiff };

std::unique_ptr<ImageProvider> makeSaver(Format format) {
  switch (format) {
    case kJpeg: {
      auto jpeg = std::make_unique<JPGImageProvider>();
      jpeg->setQuality(100);
      return jpeg;
    }
    case kPng: return std::make_unique<PNGImageProvider>();
    case kTiff: return std::make_unique<TIFFImageProvider>();
  }
  return nullptr;
}

// Each iteration is one library save of the whole picture at its own size; the written file is
// checked (a picture of the editor's size) and removed outside the timed region. Wall-clock time:
// the editor's pixels are read back through the GL renderer's own threads. The peak growth counts
// everything the save holds, the encoded bytes included; a later iteration reuses memory the
// allocator kept from an earlier one.
void BM_LibrarySave(benchmark::State& state) {
  LibrarySaveSession& session = librarySaveSession();
  if (!session.ready()) {
    state.SkipWithError("no headless OpenGL ES context or no picture in the editor");
    return;
  }
  const auto format = static_cast<Format>(state.range(0));
  double peakGrowthMiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(session.library());
    auto saver = makeSaver(format);
    LibrarySaveDelegate delegate;
    saver->setSavingDelegate(&delegate);
    resident_memory::resetPeak();
    const double before = resident_memory::statusMiB("VmRSS");
    state.ResumeTiming();

    saver->saveImageWithWidth(-1, -1);

    state.PauseTiming();
    peakGrowthMiB = std::max(peakGrowthMiB, resident_memory::statusMiB("VmHWM") - before);
    std::vector<fs::path> files;
    if (fs::exists(session.library())) {
      for (const auto& entry : fs::directory_iterator(session.library())) files.push_back(entry.path());
    }
    const auto header = files.size() == 1 ? platform::PlatformImage::readHeader(files[0].string()) : std::nullopt;
    if (!delegate.finished || !delegate.failure.empty() || !header || header->pixelWidth != kWidth ||
        header->pixelHeight != kHeight) {
      state.SkipWithError(("the save did not write one picture of the editor's size: " + delegate.failure).c_str());
      break;
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(files[0])) / (1 << 20);
    state.ResumeTiming();
  }
  state.counters["peak_rss_growth_MiB"] = peakGrowthMiB;
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LibrarySave)
    ->ArgName("format")
    ->Arg(kJpeg)
    ->Arg(kPng)
    ->Arg(kTiff)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
