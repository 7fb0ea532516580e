// Shrinking an RGBA image by an integer factor, for algorithms that work on a reduced copy.
#pragma once

#include "algotest/algotest/ImageIndexer.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/TerminationController.h"
#include "algotest/sysutils/ref_ptr.h"

namespace algotest {

// How downscaleImage turns a block of pixels into one.
enum class Interpolation : int {
  // The block's top-left pixel.
  TopLeftPixel = 0,
  // The mean colour of the block with its smallest alpha, so one transparent pixel makes the
  // reduced pixel transparent.
  Average = 1,
};

// A new 4-channel image of ceil(width / factor) x ceil(height / factor) pixels from blocks of
// factor x factor source pixels (smaller on the right and bottom edges). src must have 4 channels
// and be scanline-sequential; factor must be at least 1. When the controller asks to stop, the
// image is returned at once with its later rows unspecified.
ref_ptr<PlainImage<unsigned char>> downscaleImage(const ImageIndexer<unsigned char>& src, int factor,
                                                  Interpolation mode, TerminationController* controller);

}  // namespace algotest
