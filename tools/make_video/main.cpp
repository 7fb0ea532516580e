// Makes the videos of the bundle and of the tests with GStreamer's own elements (build time only).
//   make_video test-pattern OUTPUT.mp4
//     the tests' moving ball: 320x192, 15 frames a second, 3 s, H.264 in MP4.
//   make_video storyboard STORYBOARD.svg OUTPUT.mp4 STILL.jpg
//     a storyboard (see Storyboard.h) drawn frame by frame, with its first frame as a JPEG still.
#include "tools/make_video/StoryboardVideo.h"
#include "tools/make_video/VideoEncoding.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "test-pattern" && argc == 3) return makeTestPatternVideo(argv[2]) ? 0 : 1;
  if (mode == "storyboard" && argc == 5) return makeStoryboardVideo(argv[2], argv[3], argv[4]) ? 0 : 1;
  std::fprintf(stderr, "usage: make_video test-pattern OUTPUT.mp4\n"
                       "       make_video storyboard STORYBOARD.svg OUTPUT.mp4 STILL.jpg\n");
  return 2;
}
