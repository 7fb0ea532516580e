// Signing a photo-sized request with OAuth HMAC-SHA1: the base string fed to the MAC in pieces
// against the same base string built whole first, and the whole signed request (form body
// included). Each reports the body's megabytes per second and the peak resident memory the step
// adds per byte of body.
#include "platform/OAuthBaseString.h"
#include "platform/OAuthRequest.h"

#include <benchmark/benchmark.h>

#include "resident_memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr size_t kPhotoBytes = 5 * 1024 * 1024;  // a 5-megapixel JPEG is about this large
const char* const kUri = "https://api.example.org/v2/blog/someone.example.org/post";

// JPEG-like bytes: every value, in no order, so most bytes need escaping.
const std::string& photoBytes() {
  static const std::string bytes = [] {
    std::string data(kPhotoBytes, '\0');
    uint32_t state = 12345;
    for (char& byte : data) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<char>(state >> 24);
    }
    return data;
  }();
  return bytes;
}

platform::OAuthParameters photoParameters() {
  return {{"data[0]", photoBytes()},
          {"type", "photo"},
          {"caption", "a b"},
          {"oauth_consumer_key", "consumer"},
          {"oauth_nonce", "nonce"},
          {"oauth_signature_method", "HMAC-SHA1"},
          {"oauth_timestamp", "137131201"}};
}

std::string signInPieces(const platform::OAuthParameters& parameters) {
  platform::OAuthHmacSha1 hmac("consumer secret", "token secret");
  platform::oauthWriteBaseString("POST", kUri, parameters, [&hmac](std::string_view piece) { hmac.update(piece); });
  return hmac.finishBase64();
}

std::string signWhole(const platform::OAuthParameters& parameters) {
  return platform::oauthHmacSha1Signature(platform::oauthBaseString("POST", kUri, parameters), "consumer secret",
                                          "token secret");
}

// Runs sign once per iteration and reports throughput and the largest peak growth seen.
// Large blocks are mapped and unmapped on their own (a fixed threshold, which glibc would otherwise
// raise after the first free), so each iteration's peak shows what that iteration allocated.
template <typename Sign>
void measure(benchmark::State& state, Sign sign) {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  double peakGrowthMiB = 0;
  for (auto _ : state) {
    resident_memory::resetPeak();
    const double before = resident_memory::statusMiB("VmRSS");
    benchmark::DoNotOptimize(sign());
    peakGrowthMiB = std::max(peakGrowthMiB, resident_memory::statusMiB("VmHWM") - before);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPhotoBytes));
  state.counters["peak_growth_per_body_byte"] = peakGrowthMiB * 1024 * 1024 / static_cast<double>(kPhotoBytes);
}

void BM_OAuthSignBaseStringInPieces(benchmark::State& state) {
  const platform::OAuthParameters parameters = photoParameters();
  // The result must be the signature of the whole base string.
  if (signInPieces(parameters) != signWhole(parameters)) {
    state.SkipWithError("the signature fed in pieces differs from the whole base string's");
    return;
  }
  measure(state, [&parameters] { return signInPieces(parameters); });
}
BENCHMARK(BM_OAuthSignBaseStringInPieces)->Unit(benchmark::kMillisecond);

// The baseline: the base string built whole, then signed.
void BM_OAuthSignWholeBaseString(benchmark::State& state) {
  const platform::OAuthParameters parameters = photoParameters();
  measure(state, [&parameters] { return signWhole(parameters); });
}
BENCHMARK(BM_OAuthSignWholeBaseString)->Unit(benchmark::kMillisecond);

// What the fetcher does for a post: sign and write the form body.
void BM_OAuthSignedPhotoRequest(benchmark::State& state) {
  const platform::OAuthRequest request(kUri, {"consumer", "consumer secret"}, platform::OAuthToken{"token", "token secret"},
                                       {{"data[0]", photoBytes()}, {"type", "photo"}, {"caption", "a b"}});
  const platform::OAuthTimestampAndNonce stamp{"137131201", "nonce"};
  const auto signedRequest = request.signedRequest(stamp);
  if (!signedRequest || signedRequest->body.size() < kPhotoBytes) {
    state.SkipWithError("the photo post was not signed");
    return;
  }
  measure(state, [&request, &stamp] { return request.signedRequest(stamp); });
}
BENCHMARK(BM_OAuthSignedPhotoRequest)->Unit(benchmark::kMillisecond);

}  // namespace
