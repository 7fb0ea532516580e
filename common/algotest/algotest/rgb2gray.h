// Grey conversion of RGB and RGBA images, split over worker threads by row bands.
#pragma once

#include "algotest/algotest/ImageIndexer.h"

namespace algotest {

// Writes (299 R + 587 G + 114 B) / 1000 of every src pixel into the one-channel dst of the same
// size; src has 3 or 4 channels (alpha is ignored). threads 0 means one per available CPU; with
// more than one, each thread converts its own band of rows and all are joined before returning.
// Throws std::system_error when a thread cannot be started (the started ones are joined first).
void rgb2gray(ImageIndexer<unsigned char>& dst, const ImageIndexer<unsigned char>& src, int threads);

}  // namespace algotest
