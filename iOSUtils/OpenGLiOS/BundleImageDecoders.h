// The PNG and JPEG decoders of bundle images: rows of pixels without padding, top row first.
#pragma once

#include <cstdio>

// A decoded bitmap in a buffer from the C allocator; null pixels when decoding failed.
struct DecodedBitmap {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pixelSize = 0;
};

// Grey images (below 8 bits expanded) give pixel size 1; every other PNG gives RGBA (palettes
// expanded with their transparency, RGB with opaque alpha, grey with alpha widened, 16-bit samples
// scaled to 8). Failures are logged with the decoder's messages. The file stays open.
DecodedBitmap read_png(FILE* file);

// Decodes to RGB (pixelSize 3) or RGBA (4). The function owns `reuse` (a buffer of reuseWidth x
// reuseHeight pixels of pixelSize bytes): it fills that buffer when the image has that size, and
// frees it otherwise (and on failure), so the caller
// gives it up in every case. The file stays open.
DecodedBitmap read_jpeg(FILE* file, int pixelSize, unsigned char* reuse = nullptr, int reuseWidth = 0,
                        int reuseHeight = 0);
