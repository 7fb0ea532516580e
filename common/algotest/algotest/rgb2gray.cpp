// Integer grey conversion, row by row on the caller's thread or in parallel row bands.
#include "algotest/algotest/rgb2gray.h"

#include <cstdint>
#include <thread>
#include <vector>

#include "algotest/algotest/algotest_assert.h"
#include "algotest/sysutils/SysUtils.h"

namespace algotest {
namespace {

inline unsigned char grayOf(const unsigned char* pixel) {
  return static_cast<unsigned char>((299u * pixel[0] + 587u * pixel[1] + 114u * pixel[2]) / 1000u);
}

// The channel step is a template parameter so that the contiguous loop compiles to fixed strides.
template <int Channels>
void convertContiguousRow(unsigned char* dst, const unsigned char* src, int width) {
  for (int x = 0; x < width; ++x, src += Channels) dst[x] = grayOf(src);
}

void convertRows(ImageIndexer<unsigned char>& dst, const ImageIndexer<unsigned char>& src, int firstRow, int endRow) {
  const int width = src.getWidth();
  const bool contiguous = dst.isContiguous() && src.isContiguous();
  for (int y = firstRow; y < endRow; ++y) {
    if (!contiguous) {
      for (int x = 0; x < width; ++x) *dst(x, y) = grayOf(src(x, y));
    } else if (src.getNumChannels() == 4) {
      convertContiguousRow<4>(dst(0, y), src(0, y), width);
    } else {
      convertContiguousRow<3>(dst(0, y), src(0, y), width);
    }
  }
}

}  // namespace

void rgb2gray(ImageIndexer<unsigned char>& dst, const ImageIndexer<unsigned char>& src, int threads) {
  ALGOTEST_ASSERT(dst.hasSameDimensionsAs(src));
  ALGOTEST_ASSERT(dst.getNumChannels() == 1);
  ALGOTEST_ASSERT(src.getNumChannels() == 3 || src.getNumChannels() == 4);
  const int count = threads == 0 ? sysutils::getOptimalParallelThreads() : threads;
  const int64_t height = src.getHeight();
  if (count <= 1) {
    convertRows(dst, src, 0, src.getHeight());
    return;
  }
  // jthread joins in its destructor, so a failed start still joins the bands already running
  // before the exception leaves.
  std::vector<std::jthread> workers;
  workers.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int firstRow = static_cast<int>(i * height / count);
    const int endRow = static_cast<int>((i + 1) * height / count);
    workers.emplace_back([&dst, &src, firstRow, endRow] { convertRows(dst, src, firstRow, endRow); });
  }
  for (std::jthread& worker : workers) worker.join();
}

}  // namespace algotest
