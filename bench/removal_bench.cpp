// Object removal on a photo and a mask from PNG files, run as the removal tool runs it; prints one
// JSON line of sizes, times, memory and the search's work, and saves the filled photo.
//
// removal_bench --image IN.png --mask MASK.png --out OUT.png [--threads N] [--repeat K] [--use-alpha]
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "algotest/algorithms/retouch/PatchDistanceCount.h"
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"
#include "algotest/algorithms/retouch/RetouchRegion.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/PngImageProvider.h"
#include "algotest/sysutils/SysUtils.h"
#include "algotest/sysutils/ref_ptr.h"
#include "first_cpus.h"

namespace {

constexpr int KMaxDownscale = 20;

struct Options {
  std::string image, mask, out;
  int threads = 0;  // 0: leave the affinity as it is
  int repeat = 1;
  bool useAlpha = false;
};

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s --image IN.png --mask MASK.png --out OUT.png [--threads N] [--repeat K] [--use-alpha]\n",
               program);
  return 2;
}

// Accepts only a whole decimal string from 1 to 1<<20 (1048576). "12x" fails because end stops at
// 'x'. "" and "-3" fail as values below 1.
bool parsePositive(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*end != '\0' || v < 1 || v > 1 << 20) return false;
  value = static_cast<int>(v);
  return true;
}

// Flags that take a value fail if they are last with nothing after them, because they fall into
// the final else. Unknown flags also fail. A repeated flag overwrites the earlier value. Success
// requires all three paths.
bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--use-alpha") options.useAlpha = true;
    else if (arg == "--image" && hasValue) options.image = argv[++i];
    else if (arg == "--mask" && hasValue) options.mask = argv[++i];
    else if (arg == "--out" && hasValue) options.out = argv[++i];
    else if (arg == "--threads" && hasValue) {
      if (!parsePositive(argv[++i], options.threads)) return false;
    } else if (arg == "--repeat" && hasValue) {
      if (!parsePositive(argv[++i], options.repeat)) return false;
    } else {
      return false;
    }
  }
  return !options.image.empty() && !options.mask.empty() && !options.out.empty();
}

// An RGBA bitmap read by the PNG provider, freed with free().
struct Bitmap {
  std::unique_ptr<unsigned char, decltype(&std::free)> pixels{nullptr, &std::free};
  int width = 0, height = 0;
  // Four bytes per pixel, row-major. The size_t cast makes the offset arithmetic run in size_t,
  // and there is no bounds check.
  unsigned char* at(int x, int y) const { return pixels.get() + 4 * (static_cast<size_t>(y) * width + x); }
};

// width and height come from the provider, and a null result means failure.
bool readPng(const std::string& path, Bitmap& bitmap) {
  algotest::PngImageProvider provider;
  bitmap.pixels.reset(
      static_cast<unsigned char*>(provider.readBitmapFromFile(path, 0, &bitmap.width, &bitmap.height, nullptr)));
  return bitmap.pixels != nullptr;
}

// Any nonzero red, green or blue marks the pixel, and alpha is ignored.
bool isMarked(const Bitmap& mask, int x, int y) {
  const unsigned char* p = mask.at(x, y);
  return p[0] != 0 || p[1] != 0 || p[2] != 0;
}


// A "Vm..." figure of /proc/self/status in bytes, or -1.
long long procStatusBytes(const char* key) {
  // A line such as "VmRSS:   20480 kB" matches only when ':' follows the key directly. atoll skips
  // the blanks and stops at " kB", so this gives 20480*1024 = 20971520.
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t keyLength = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':')
      return std::atoll(line.c_str() + keyLength + 1) * 1024;
  }
  return -1;
}

// Makes the resident high-water mark restart from the present resident size.
bool resetPeakResident() {
  // Writing "5" to clear_refs is how Linux resets VmHWM. A failed write leaves the stream false.
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  return static_cast<bool>(clearRefs);
}

// This is process CPU time summed over all threads, so with parallel work it can exceed wall time.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Works on a sorted copy. An even count averages the middle two, so {3,1,4,2} gives (2+3)/2 = 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct RunFigures {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  long long ownPeakBytes = -1;  // -1: the kernel did not let the peak be reset
  uint64_t patchDistances = 0;
  int factor = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) return usage(argv[0]);
  // Read before pinning, so it reports the machine's count rather than the pinned count.
  const unsigned hardwareThreads = std::thread::hardware_concurrency();
  if (options.threads > 0 && !pinToFirstCpus(options.threads)) {
    std::fprintf(stderr, "removal_bench: cannot run on %d CPUs\n", options.threads);
    return 1;
  }

  Bitmap photo, mask;
  if (!readPng(options.image, photo) || !readPng(options.mask, mask)) return 1;
  if (mask.width != photo.width || mask.height != photo.height) {
    std::fprintf(stderr, "removal_bench: the mask is %d x %d, the photo %d x %d\n", mask.width, mask.height,
                 photo.width, photo.height);
    return 1;
  }

  long long markedPixels = 0;
  // The bounding box has exclusive maxima: a single marked pixel at x=10 gives minX 10 and maxX
  // 11.
  int minX = photo.width, minY = photo.height, maxX = 0, maxY = 0;
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      if (!isMarked(mask, x, y)) continue;
      ++markedPixels;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x + 1);
      maxY = std::max(maxY, y + 1);
    }
  }
  if (markedPixels == 0) {
    std::fprintf(stderr, "removal_bench: the mask marks no pixel\n");
    return 1;
  }
  // The rectangle returned here is what each run cuts out, fills and pastes back.
  const algotest::ImageRect region =
      retouch::computeRetouchRegion(minX, minY, maxX, maxY, photo.width, photo.height);

  // Starts from the high-water mark left by loading both PNGs.
  long long processPeak = procStatusBytes("VmHWM");
  std::vector<RunFigures> runs;
  ref_ptr<algotest::PlainImage<unsigned char>> cut;
  // Each repeat rebuilds the cut from the untouched photo, so every run fills the original pixels
  // rather than the previous result.
  for (int repeat = 0; repeat < options.repeat; ++repeat) {
    // A fresh copy of the cut region, marked as the tool marks a brush or lasso, or as alpha.
    cut = ref_ptr<algotest::PlainImage<unsigned char>>(
        new algotest::PlainImage<unsigned char>(region.width, region.height, 4));
    retouch::RetouchBySelectionParameters params;
    params.max_downscale = KMaxDownscale;
    params.use_alpha = options.useAlpha;
    params.image_selection.setImageHeight(static_cast<size_t>(region.height));
    for (int y = 0; y < region.height; ++y) {
      unsigned char* row = cut->getRowPointer(y);
      std::memcpy(row, photo.at(region.x, region.y + y), 4 * static_cast<size_t>(region.width));
      int runStart = -1;
      // The loop runs to region.width inclusive so that a run touching the right edge is closed.
      // Marked x 3..5 is added at x=6 as (y, 3, 5), with inclusive ends. With useAlpha, marked
      // pixels get alpha 0 and no runs are added.
      for (int x = 0; x <= region.width; ++x) {
        const bool marked = x < region.width && isMarked(mask, region.x + x, region.y + y);
        if (x < region.width) row[4 * x + 3] = options.useAlpha && marked ? 0 : 255;
        if (marked && runStart < 0) runStart = x;
        if (!marked && runStart >= 0) {
          if (!options.useAlpha) params.image_selection.addRegion(y, runStart, x - 1);
          runStart = -1;
        }
      }
    }

    RunFigures run;
    // Resident size is read, then the peak is reset, then the counters and clocks start. This
    // order means VmHWM after the call, minus residentBefore, is the growth caused by this run
    // alone.
    const long long residentBefore = procStatusBytes("VmRSS");
    const bool peakReset = resetPeakResident();
    const uint64_t distancesBefore = retouch::PatchDistanceCount::total();
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    retouch::RetouchAlgorithm algorithm;
    algotest::ImageIndexer<unsigned char> indexer = cut->getIndexer();
    algorithm.processAllStages(indexer, photo.width, photo.height, 0, 1, params);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    run.cpuSeconds = cpuSeconds() - cpuBefore;
    // The counter is cumulative, so only the difference belongs to this run.
    run.patchDistances = retouch::PatchDistanceCount::total() - distancesBefore;
    const long long peak = procStatusBytes("VmHWM");
    // Stays -1 if the reset or either reading failed.
    if (peakReset && peak >= 0 && residentBefore >= 0) run.ownPeakBytes = peak - residentBefore;
    processPeak = std::max(processPeak, peak);
    // params.factor is read as the call left it.
    run.factor = params.factor;
    runs.push_back(run);
  }

  // The region goes back into the photo, and the photo is saved fully opaque.
  for (int y = 0; y < region.height; ++y)
    std::memcpy(photo.at(region.x, region.y + y), cut->getRowPointer(y), 4 * static_cast<size_t>(region.width));
  // Only the last repeat's cut is pasted back. Every alpha is then forced to 255 so that useAlpha
  // holes are not saved transparent.
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) photo.at(x, y)[3] = 255;
  algotest::PngImageProvider provider;
  if (!provider.saveBitmapToFile(options.out, photo.pixels.get(), photo.width, photo.height, 100)) return 1;

  std::vector<double> walls, cpus;
  // Maximum over runs, or -1 when no run could measure its own peak.
  long long ownPeak = -1;
  for (const RunFigures& run : runs) {
    walls.push_back(run.wallSeconds);
    cpus.push_back(run.cpuSeconds);
    ownPeak = std::max(ownPeak, run.ownPeakBytes);
  }
  // The times are medians over the repeats. The downscale factor and patch distances come from the
  // last run, and peak_rss_bytes is the whole process's high-water mark.
  std::printf(
      "{\"image_width\": %d, \"image_height\": %d, \"region\": [%d, %d, %d, %d], \"marked_pixels\": %lld, "
      "\"downscale_factor\": %d, \"hardware_threads\": %u, \"threads_used\": %d, \"repeats\": %d, "
      "\"wall_seconds_median\": %.6f, \"cpu_seconds_median\": %.6f, \"peak_rss_bytes\": %lld, "
      "\"run_peak_bytes\": %lld, \"patch_distances\": %llu}\n",
      photo.width, photo.height, region.x, region.y, region.width, region.height, markedPixels, runs.back().factor,
      hardwareThreads, sysutils::getOptimalParallelThreads(), options.repeat, median(walls), median(cpus),
      processPeak, ownPeak, static_cast<unsigned long long>(runs.back().patchDistances));
  return 0;
}
