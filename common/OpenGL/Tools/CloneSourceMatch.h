// How well a patch matches a place in a window of pixels, for refining the clone source.
#pragma once

#include <cstdint>

// The sum over the w x h RGBA patch of the squared R, G and B differences with the window's
// pixels at (x + column, y + row); the largest int32 when the patch does not fit the window
// there. A mirror of -1 reads the patch's rows bottom-up (y) or each row right to left (x), so
// a mirrored stroke looks for the mirrored picture.
int32_t calcColorDistance(const uint8_t* patch, int w, int h, const uint8_t* window, int windowWidth, int windowHeight,
                          int x, int y, int mirrorX, int mirrorY);
