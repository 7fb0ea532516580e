// Follows a wire across the picture from a known start, direction and width.
#pragma once

#include <mutex>
#include <vector>

#include "algotest/algorithms/WireSelectionTool/FilterCache.h"
#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"
#include "algotest/algorithms/WireSelectionTool/WireCoordinateSpace.h"
#include "algotest/algorithms/WireSelectionTool/WireHypothesisSlice.h"
#include "algotest/algotest/ImageIndexer.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// Moves along the wire in straight segments of up to 51 slices 5 pixels apart, keeping every
// lateral position and slope alive in hypothesis slices; notes where the wire seems to end,
// re-aligns and re-measures it at the end of each segment, and finally keeps a suspected end only
// when the wire beyond it leaves the straight line. Assembled on the caller's stack for one run;
// it owns nothing.
class FindWireWithBeamSearch {
 public:
  FindWireWithBeamSearch(const algotest::ImageIndexer<unsigned char>* gray, algotest::ImageIndexer<unsigned char>* output,
                         FilterCache* cache, FindWireParameters* parameters)
      : m_gray(gray), m_output(output), m_cache(cache), m_parameters(parameters) {}

  // Replaces the parameters' wire points with the wire through start (both ways when asked, on two
  // threads) and marks its band in channel 3 of the output image. A filter-cache time-out
  // (TException<CDeadlock>) or a thread that cannot start (std::system_error) is thrown here, on
  // the calling thread, once every started thread has been joined; the wire points are then untouched.
  void SearchWires(vect2<float> start, vect2<float> direction, float width, bool bothDirections);
  // One segment along the frame and, by recursion, the segments after it; remaining is the number
  // of slices still allowed. Appends the wire's points and the point counts at suspected ends.
  void WireBeamSearch(const WireCoordinateSpace* space, float width, ref_ptr<WireHypothesisSlice> firstSlice,
                      int remaining, std::vector<vect2<int>>& points, std::vector<int>& possibleStops);
  // Chooses the end among the possible stops, straightens the points up to it and cuts the rest.
  void testPossibleStops(std::vector<vect2<int>>& points, std::vector<int>& possibleStops, float width);
  // The segment a-b fitted through at least two points, a on the side of the first.
  static void linearRegression(const vect2<int>* beg, const vect2<int>* end, vect2<float>& a, vect2<float>& b);

 private:
  const algotest::ImageIndexer<unsigned char>* m_gray;
  algotest::ImageIndexer<unsigned char>* m_output;
  FilterCache* m_cache;
  FindWireParameters* m_parameters;
  // Serialises the two directions' painting of responses into the output image (show_debug).
  std::mutex m_debug_paint_mutex;
};

}  // namespace FindWires
