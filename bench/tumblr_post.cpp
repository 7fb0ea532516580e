// Signing and building the photo post of a 5-megapixel JPEG (about 5 MB): the time from the photo's
// bytes to a request with its form body and "Authorization" header, and the peak resident memory
// that adds against the body's size. The base string, three times the photo's size, is fed to the
// signature in pieces and never held whole, so the peak is the stored form value and the body:
// twice the body's size (peak_per_body), the body being about 2.4 times the photo.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "iOSUtils/SocialNetworks/TumblrUploadr.h"
#include "platform/PlatformImage.h"
#include "resident_memory.h"
#include "tests/support/OAuthSignatureCheck.h"

namespace {

constexpr int kTumblrPostWidth = 2592, kTumblrPostHeight = 1944;

// A photo-like picture: smooth gradients under fine noise, which JPEG at quality 95 keeps at about
// 4.8 MB, as a camera's photo of a detailed scene.
const std::vector<uint8_t>& tumblrPostJpeg() {
  static const std::vector<uint8_t> jpeg = [] {
    std::vector<uint8_t> pixels(static_cast<size_t>(kTumblrPostWidth) * kTumblrPostHeight * 3);
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> noise(-80, 80);
    for (int y = 0; y < kTumblrPostHeight; ++y) {
      for (int x = 0; x < kTumblrPostWidth; ++x) {
        uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kTumblrPostWidth + x) * 3];
        const int base[3] = {x * 255 / kTumblrPostWidth, y * 255 / kTumblrPostHeight, (x + y) * 127 / kTumblrPostWidth};
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(std::clamp(base[c] + noise(generator), 0, 255));
      }
    }
    return platform::PlatformImage::fromPixels(pixels.data(), kTumblrPostWidth, kTumblrPostHeight, 3)->encodeJPEG(95);
  }();
  return jpeg;
}

void BM_TumblrPost(benchmark::State& state) {
  // Blocks of a megabyte and more are mapped and unmapped by themselves: otherwise the allocator
  // keeps freed ones (the picture's pixels, an earlier iteration's body) in its heap, where the
  // next iteration reuses them without the resident size growing, and the peak would read low.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  const std::vector<uint8_t>& jpeg = tumblrPostJpeg();
  double peakGrowthMiB = 0, bodyMiB = 0;
  bool checked = false;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::vector<uint8_t>> photos = {jpeg};
    resident_memory::resetPeak();
    const double before = resident_memory::statusMiB("VmRSS");
    state.ResumeTiming();

    auto uploader = TumblrUploadr::initWithNSDataForPhotos(std::move(photos), "blog.example.org", nullptr, "caption");
    uploader->signRequestWithClientIdentifier("consumer-key", "consumer-secret", "token", "token-secret",
                                              TumblrUploadr::KSignatureMethodHmacSha1);

    state.PauseTiming();
    peakGrowthMiB = std::max(peakGrowthMiB, resident_memory::statusMiB("VmHWM") - before);
    bodyMiB = static_cast<double>(uploader->request()->body.size()) / (1 << 20);
    // The signature streamed in pieces must be the one a service computes over the whole base string.
    if (!checked &&
        !testsupport::oauthSignatureProblem(*uploader->request(), "consumer-secret", "token-secret").empty()) {
      state.SkipWithError("the streamed signature is not the HMAC of the whole base string");
      break;
    }
    checked = true;
    uploader.reset();
    state.ResumeTiming();
  }
  state.counters["jpeg_MiB"] = static_cast<double>(jpeg.size()) / (1 << 20);
  state.counters["body_MiB"] = bodyMiB;
  state.counters["peak_rss_growth_MiB"] = peakGrowthMiB;
  state.counters["peak_per_body"] = bodyMiB > 0 ? peakGrowthMiB / bodyMiB : 0;
  state.counters["jpeg_MB/s"] =
      benchmark::Counter(static_cast<double>(jpeg.size()) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TumblrPost)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
