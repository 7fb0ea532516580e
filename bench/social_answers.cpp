// Reading the sharing services' answers at the 1 MiB bound in their worst shapes: the photo
// service's XML reader over 80,000 sibling elements, over a megabyte of them and over a megabyte
// of nesting, its largest answer still read (4,096 tags, with text) and its answer of the most
// elements still read (4,094 siblings of one name), and the Tumblr reader over a megabyte of nested
// JSON arrays. Each reports its time, the peak resident memory it adds (peak_rss_growth_MiB) and
// the bytes it allocates per byte of the answer (allocated_per_answer_byte); the aim is under
// 0.5 s and 50 MiB for each shape, and work in proportion to the answer: a shape that allocates
// more than kAllocatedPerAnswerByteAim fails the benchmark. The refused shapes are refused before
// any document is built, so their cost is one pass over the answer.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <string>

#include "iOSUtils/SocialNetworks/FlickrApiResponse.h"
#include "iOSUtils/SocialNetworks/TumblrJson.h"
#include "allocated_bytes.h"
#include "resident_memory.h"

namespace {

constexpr std::size_t kAnswerBound = 1024 * 1024;
// What a read may allocate per byte of the answer. Read in one pass, an element costs its
// dictionary and strings once: about 90 bytes for each byte of the smallest elements ("<a/>"),
// under 6 for elements with text. A reader that copies what it built so far as each element comes
// (quadratic in the elements) allocates 570 per byte of the largest answer and 147,000 per byte of
// the most elements, and misses the time aim with them; a count shows it on any machine, where a
// time shows it only on a quiet one.
constexpr double kAllocatedPerAnswerByteAim = 256;

std::string flickrSiblings(int count, const std::string& text) {
  std::string body = "<rsp stat=\"ok\">";
  for (int i = 0; i < count; ++i) body += "<photo id=\"" + std::to_string(i) + "\">" + text + "</photo>";
  return body + "</rsp>";
}

// As many empty sibling elements as the count, or as fill the bound when it is 0.
std::string flickrEmptySiblings(std::size_t count) {
  std::string body = "<rsp stat=\"ok\">";
  for (std::size_t i = 0; count ? i < count : body.size() + 10 < kAnswerBound; ++i) body += "<a/>";
  return body + "</rsp>";
}

std::string flickrNesting() {
  std::string body = "<rsp stat=\"ok\">";
  while (body.size() + 7 < kAnswerBound) body += "<a>";
  return body;
}

// Times reading the answer; `read` answers whether the reader gave what the shape asks for.
template <typename Read>
void socialAnswerBenchmark(benchmark::State& state, const std::string& answer, Read read) {
  // Freed large blocks go back to the system, so that each iteration's peak is its own.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  double peakGrowthMiB = 0;
  std::size_t allocatedBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resident_memory::resetPeak();
    const double before = resident_memory::statusMiB("VmRSS");
    state.ResumeTiming();
    allocated_bytes::Scope allocated;
    const bool right = read(answer);
    allocatedBytes = std::max(allocatedBytes, allocated.bytes());
    state.PauseTiming();
    peakGrowthMiB = std::max(peakGrowthMiB, resident_memory::statusMiB("VmHWM") - before);
    if (!right) {
      state.SkipWithError("the reader did not answer as the shape asks");
      break;
    }
    state.ResumeTiming();
  }
  const double allocatedPerAnswerByte = static_cast<double>(allocatedBytes) / static_cast<double>(answer.size());
  state.counters["answer_KiB"] = static_cast<double>(answer.size()) / 1024;
  state.counters["peak_rss_growth_MiB"] = peakGrowthMiB;
  state.counters["allocated_per_answer_byte"] = allocatedPerAnswerByte;
  if (allocatedPerAnswerByte > kAllocatedPerAnswerByteAim) {
    const std::string why = "the read allocated " + std::to_string(allocatedPerAnswerByte) +
                            " bytes per byte of the answer, more than the aim: its work is no longer in proportion to it";
    state.SkipWithError(why.c_str());
  }
}

bool flickrRefused(const std::string& answer) {
  const auto read = flickrApiResponse(answer);
  return std::holds_alternative<FlickrApiError>(read) &&
         std::get<FlickrApiError>(read).code == KFlickrApiUnreadableAnswerCode;
}

void BM_FlickrSiblings80000(benchmark::State& state) {
  socialAnswerBenchmark(state, flickrEmptySiblings(80000), flickrRefused);
}

void BM_FlickrSiblingsOneMiB(benchmark::State& state) {
  socialAnswerBenchmark(state, flickrEmptySiblings(0), flickrRefused);
}

void BM_FlickrNestingOneMiB(benchmark::State& state) { socialAnswerBenchmark(state, flickrNesting(), flickrRefused); }

void BM_FlickrLargestRead(benchmark::State& state) {
  // 4,096 tags in all: the answer's element and 2,047 photos of about 500 bytes of text each.
  const std::string answer = flickrSiblings(2047, std::string(500, 't'));
  socialAnswerBenchmark(state, answer, [](const std::string& body) {
    const auto read = flickrApiResponse(body);
    return std::holds_alternative<platform::PropertyList>(read) &&
           std::get<platform::PropertyList>(read)["photo"].arrayValue().size() == 2047;
  });
}

void BM_FlickrMostSiblingsRead(benchmark::State& state) {
  // 4,096 tags in all: the answer's start and end tags and 4,094 empty elements of one name.
  socialAnswerBenchmark(state, flickrEmptySiblings(4094), [](const std::string& body) {
    const auto read = flickrApiResponse(body);
    return std::holds_alternative<platform::PropertyList>(read) &&
           std::get<platform::PropertyList>(read)["a"].arrayValue().size() == 4094;
  });
}

void BM_TumblrNestingOneMiB(benchmark::State& state) {
  socialAnswerBenchmark(state, std::string(kAnswerBound, '['),
                        [](const std::string& body) { return !tumblrJsonDocument(body).has_value(); });
}

BENCHMARK(BM_FlickrSiblings80000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlickrSiblingsOneMiB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlickrNestingOneMiB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlickrLargestRead)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlickrMostSiblingsRead)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TumblrNestingOneMiB)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
