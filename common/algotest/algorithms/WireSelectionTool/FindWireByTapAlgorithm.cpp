// The tap search: direction and width at the tap, beam search both ways, parallel wires.
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "algotest/algorithms/WireSelectionTool/FindWireWithBeamSearch.h"
#include "algotest/algorithms/WireSelectionTool/RunWireSearch.h"
#include "algotest/algorithms/WireSelectionTool/WireCoordinateSpace.h"
#include "algotest/algorithms/WireSelectionTool/WireDirectionAndWidthFinder.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/saveImageToDocuments.h"

namespace FindWires {

namespace {

constexpr float KStartWidth = 1.5f;
// Parallel wires are looked for within 50 steps of 0.9 pixels on either side of the wire.
constexpr int KParallelReach = 50;
// 50 steps of 0.9 pixels reach 45 pixels across the wire on each side.
constexpr float KParallelStep = 0.9f;
// At most this many peaks are kept per curve point; when one more is found, the weakest goes.
constexpr int KMaxPeaks = 10;
// The wire's direction at a point is taken over 3 points on either side, a peak's support over 4.
constexpr int KDirectionSpan = 3;
constexpr int KSupportSpan = 4;
constexpr float KClusterSpacing = 4.0f;
// The four bytes written over a kept peak; KUnsupportedPixel replaces them when the peak lacks
// support along the wire.
constexpr unsigned char KPeakPixel[4] = {0, 255, 0, 255};
constexpr unsigned char KUnsupportedPixel[4] = {0, 0, 255, 255};

// The crop saved around a tap reaches this far on every side.
constexpr int KCropReach = 200;
constexpr int KCropQuality = 100;

// The removal that follows a tap works on a photo already downscaled for the search.
constexpr int KRemovalMaxDownscale = 2;
constexpr int KRemovalMaxThreads = 2;

// A candidate parallel wire: its offset in steps across the wire and the pixel at that offset.
struct Peak {
  int offset;
  vect2<int> pixel;
};

bool inside(const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& p) {
  return p.x >= 0 && p.y >= 0 && p.x < image.getWidth() && p.y < image.getHeight();
}

void writePixel(algotest::ImageIndexer<unsigned char>& image, const vect2<int>& p, const unsigned char (&value)[4]) {
  std::copy(value, value + 4, image(p.x, p.y));
}

// Unit tangent from the chord over up to three points on either side, clipped at the ends (point 0
// uses points 0 to 3); coincident chord ends give a zero vector instead of a division by zero.
vect2<float> directionAt(const std::vector<vect2<float>>& curve, int i) {
  const int n = static_cast<int>(curve.size());
  const vect2<float>& from = curve[std::max(i - KDirectionSpan, 0)];
  const vect2<float>& to = curve[std::min(i + KDirectionSpan, n - 1)];
  const vect2<float> d{to.x - from.x, to.y - from.y};
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length == 0.0f) length = 1e-6f;
  return {d.x / length, d.y / length};
}

// Saves the 401 x 401 pixels around the tap (black beyond the image) as the next "out%03d.jpg" of
// the process in the Documents folder, for collecting examples of taps.
void saveTapSurroundings(const algotest::ImageIndexer<unsigned char>& input, const algotest::ImagePoint& tap) {
  // Numbers the files out000.jpg, out001.jpg and so on across the whole process; the counter is
  // atomic, so concurrent taps get distinct names.
  static std::atomic<int> s_saved{0};
  const int side = 2 * KCropReach + 1;
  algotest::PlainImage<unsigned char> crop(side, side, 4);
  // Zeroed first, so the parts beyond the image stay black, alpha included; the copy takes four
  // bytes per pixel, which processImage asserts.
  std::fill(crop.getData(), crop.getData() + crop.getDataSize(), 0);
  for (int y = 0; y < side; ++y) {
    const int sy = tap.y - KCropReach + y;
    if (sy < 0 || sy >= input.getHeight()) continue;
    for (int x = 0; x < side; ++x) {
      const int sx = tap.x - KCropReach + x;
      if (sx < 0 || sx >= input.getWidth()) continue;
      std::copy(input(sx, sy), input(sx, sy) + 4, crop.getRowPointer(y) + 4 * x);
    }
  }
  char name[32];
  std::snprintf(name, sizeof name, "out%03d.jpg", s_saved++);
  algotest::saveImageToDocuments(crop.getIndexer(), name, KCropQuality);
}

// Fills the wire's band, which the search marked in the image's alpha, from the surrounding picture.
void removeMarkedWire(algotest::ImageIndexer<unsigned char>& image) {
  // Input and output are the same image, so the retouch writes its result in place.
  const std::unique_ptr<retouch::RetouchAlgorithm> removal(retouch::createRetouchAlgorithm());
  retouch::RetouchParameters removalParameters;
  removalParameters.max_downscale = KRemovalMaxDownscale;
  removalParameters.max_threads = KRemovalMaxThreads;
  removalParameters.use_alpha = true;
  removal->processImage(image, image, removalParameters);
}

}  // namespace

FindWireByTapAlgorithm* createFindWireByTapAlgorithm() { return new (std::nothrow) FindWireByTapAlgorithm; }

void FindWireByTapAlgorithm::processImage(const algotest::ImageIndexer<unsigned char>& input,
                                          algotest::ImageIndexer<unsigned char>& output,
                                          FindWireByTapParameters& parameters) {
  const algotest::ImageIndexer<unsigned char>& in = input;
  ALGOTEST_ASSERT(in.getNumChannels() == 4);
  // Both lists are replaced by every search; emptied first, a failed search leaves them empty.
  parameters.wire_points.clear();
  parameters.prohibited_points.clear();
  if (!acceptsWireOutput(output, parameters)) return;
  runWireSearch(parameters, [&] { findWire(input, output, parameters); });
}

void FindWireByTapAlgorithm::findWire(const algotest::ImageIndexer<unsigned char>& input,
                                      algotest::ImageIndexer<unsigned char>& output,
                                      FindWireByTapParameters& parameters) {
  // The crop is taken from the colour input, before the grey conversion.
  if (parameters.save_small_image) saveTapSurroundings(input, parameters.m_start_point);
  const algotest::ImageIndexer<unsigned char> gray = getGrayImageIfNeeded(input);

  vect2<float> point{static_cast<float>(parameters.m_start_point.x), static_cast<float>(parameters.m_start_point.y)};
  vect2<float> direction{0, 0};
  float width = KStartWidth;
  // point, direction and width go in as start values; what they hold afterwards starts the beam
  // search, and width becomes the reported wire width. The debug picture is drawn only with
  // show_debug.
  WireDirectionAndWidthFinder(&parameters)
      .findStartPointAndDirection(gray, point, direction, width, parameters.show_debug ? &output : nullptr);
  parameters.wire_width = width;

  // findParallelWires reads the curve from parameters.wire_points, so it must follow the beam
  // search, and the retouch follows both.
  FindWireWithBeamSearch(&gray, &output, &m_cache, &parameters).SearchWires(point, direction, width, true);
  findParallelWires(gray, output, parameters);
  if (parameters.start_retouch) removeMarkedWire(output);
  // Filters are dropped after every tap, so none outlives the search that built it.
  m_cache.clear();
}

void FindWireByTapAlgorithm::findParallelWires(const algotest::ImageIndexer<unsigned char>& gray,
                                               algotest::ImageIndexer<unsigned char>& output,
                                               FindWireByTapParameters& parameters) {
  parameters.prohibited_points.clear();
  const std::vector<vect2<float>>& curve = parameters.wire_points;
  const int n = static_cast<int>(curve.size());
  if (n < 2) return;
  const float w = parameters.wire_width;
  // Offsets closer than band count as the wire itself: for w = 3, band = 4 / 2 + 5 = 7, so the
  // reference comes from offsets -7..7 and the peak scan starts at |j| = 7.
  const int band = static_cast<int>(w + 1.0f) / 2 + 5;

  std::vector<std::vector<Peak>> peaks(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const vect2<int> own{static_cast<int>(curve[i].x), static_cast<int>(curve[i].y)};
    if (!inside(gray, own)) continue;
    const vect2<float> t = directionAt(curve, i);
    const FilterMatrix16& filter =
        *m_cache.getFilter(static_cast<EFilterType>(parameters.use_edge_filter), wireFilterAngle(t.x, t.y), w);
    // v is the tangent turned a quarter turn, scaled to one 0.9-pixel step across the wire.
    const vect2<float> v{-t.y * KParallelStep, t.x * KParallelStep};
    const auto pixelAt = [&](int j) {
      return vect2<int>{static_cast<int>(curve[i].x + static_cast<float>(j) * v.x),
                        static_cast<int>(curve[i].y + static_cast<float>(j) * v.y)};
    };

    float reference = 0.0f;
    for (int j = -band; j <= band; ++j) {
      const vect2<int> p = pixelAt(j);
      if (inside(gray, p)) reference = std::max(reference, filter.getResponse(gray, p, parameters.noise_threshold));
    }
    // Peaks must reach a fifth of the wire's own response: a reference of 0.8 gives a threshold of
    // 0.16.
    const float threshold = reference / 5.0f;

    // Ordered by (response, offset); a rising run keeps only its top, and at most ten peaks stay.
    std::set<std::pair<float, int>> found;
    float running = 0.0f;
    std::pair<float, int> remembered{0.0f, 0};
    bool examinedAny = false;
    vect2<int> lastExamined{0, 0};
    for (int j = -KParallelReach; j <= KParallelReach; ++j) {
      const vect2<int> p = pixelAt(j);
      if (!inside(gray, p) || std::abs(j) < band) continue;
      // Steps of 0.9 pixel can round to the same pixel twice in a row; the repeat is skipped.
      if (examinedAny && p.x == lastExamined.x && p.y == lastExamined.y) continue;
      examinedAny = true;
      lastExamined = p;
      const float e = filter.getResponse(gray, p, parameters.noise_threshold);
      unsigned char* pixel = output(p.x, p.y);
      // The response is also drawn into output as a grey level, 0..255, along the scanned line.
      pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(static_cast<int>(e * 255.0f));
      if (e < threshold) continue;
      // A falling value rewrites remembered's response, so it no longer matches the stored pair
      // and the next rise cannot erase that peak. Responses 0.3, 0.5, 0.4, 0.6 at offsets 10 to 13
      // keep (0.5, 11) and (0.6, 13): 0.5 replaces 0.3, 0.4 detaches, 0.6 is added.
      if (e <= running) {
        running = e;
        remembered.first = e;
        continue;
      }
      found.erase(remembered);
      remembered = {e, j};
      found.insert(remembered);
      running = e;
      // The set orders by response first, so begin() is the weakest peak.
      if (static_cast<int>(found.size()) == KMaxPeaks + 1) found.erase(found.begin());
    }
    for (const auto& [response, offset] : found) {
      const vect2<int> p = pixelAt(offset);
      writePixel(output, p, KPeakPixel);
      peaks[i].push_back({offset, p});
    }
  }

  for (int i = 0; i < n; ++i) {
    const int first = std::max(i - KSupportSpan, 0);
    const int last = std::min(i + KSupportSpan, n - 1);
    const int windowSize = last - first + 1;
    for (const Peak& peak : peaks[i]) {
      int support = 0;
      for (int m = first; m <= last; ++m) {
        support += std::any_of(peaks[m].begin(), peaks[m].end(),
                               [&peak](const Peak& other) { return std::abs(other.offset - peak.offset) <= 1; });
      }
      // Support counts the window's points, the peak's own included, that have a peak within one
      // offset; it must reach 3/5 of the window, rounded down: 5 of 9 inside a long curve, 3 of 5
      // at its first and last points.
      if (support < (3 * windowSize) / 5) {
        writePixel(output, peak.pixel, KUnsupportedPixel);
        continue;
      }
      const vect2<float> t = directionAt(curve, i);
      const vect2<float> q{-t.y, t.x};
      // Nine prohibited points per supported peak: one pixel to either side across the wire and at
      // -4, 0 and 4 along it, shifted by 0.5 to the pixel centre.
      for (int k = -1; k <= 1; ++k) {
        for (float along : {-KClusterSpacing, 0.0f, KClusterSpacing}) {
          parameters.prohibited_points.push_back(
              {static_cast<float>(peak.pixel.x) + static_cast<float>(k) * q.x + along * t.x + 0.5f,
               static_cast<float>(peak.pixel.y) + static_cast<float>(k) * q.y + along * t.y + 0.5f});
        }
      }
    }
  }
}

}  // namespace FindWires
