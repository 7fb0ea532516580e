// Makes the videos of the bundle and of the tests with GStreamer's own elements (build time only).
//   make_video test-pattern OUTPUT.mp4
//     the tests' moving ball: 320x192, 15 frames a second, 3 s, H.264 in MP4.
#include "tools/make_video/VideoEncoding.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "test-pattern" && argc == 3) return makeTestPatternVideo(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: make_video test-pattern OUTPUT.mp4\n");
  return 2;
}
