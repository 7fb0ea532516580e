// Running a wire search so that a failure of its threads or its filter cache ends it with no wire.
#pragma once

#include <functional>

#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"
#include "algotest/algotest/ImageIndexer.h"

namespace FindWires {

// Runs search, which fills the parameters' results. When the filter cache stays locked past its
// time-out or a search thread cannot start, the error is logged, the wire points and prohibited
// points the search appended are taken back (what the lists held before stays), the width becomes
// 0, and the answer is false. Other exceptions pass through.
bool runWireSearch(FindWireParameters& parameters, const std::function<void()>& search);

// The searches mark the wire and paint their responses as RGBA pixels. An output with another
// channel count is refused before anything runs: the error is logged with the count, the width
// becomes 0, and the answer is false.
bool acceptsWireOutput(const algotest::ImageIndexer<unsigned char>& output, FindWireParameters& parameters);

}  // namespace FindWires
