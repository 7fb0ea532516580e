// The editing view's per-frame copy of its framebuffer into the texture the screen shows, against the frame's budget at 60 frames a second.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/HeadlessGLContext.h"

namespace {

constexpr uint8_t KFrameColour[4] = {40, 120, 200, 255};

GLuint makeTexture(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return texture;
}

// The copy as the view's render loop makes it after each frame: the framebuffer bound, its pixels
// copied into the shown texture of the same size, then finished for the compositor's context.
// Arguments: the framebuffer's width and height in pixels.
void BM_ShownFrameCopy(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  if (!context || !context->makeCurrent()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  const GLuint frame = makeTexture(width, height);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame, 0);
  glClearColor(KFrameColour[0] / 255.0f, KFrameColour[1] / 255.0f, KFrameColour[2] / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const GLuint shown = makeTexture(width, height);
  glFinish();

  for (auto _ : state) {
    glBindTexture(GL_TEXTURE_2D, shown);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glFinish();
  }

  // The copy holds the frame: its far corner read back through a framebuffer of its own.
  GLuint readBack = 0;
  glGenFramebuffers(1, &readBack);
  glBindFramebuffer(GL_FRAMEBUFFER, readBack);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shown, 0);
  uint8_t corner[4] = {};
  glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  for (int channel = 0; channel < 4; ++channel)
    if (corner[channel] != KFrameColour[channel]) state.SkipWithError("the shown texture does not hold the frame");
  glDeleteFramebuffers(1, &readBack);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &shown);
  glDeleteTextures(1, &frame);
  context->releaseCurrent();

  const double megapixels = width * static_cast<double>(height) / 1e6;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["megapixels_per_s"] = benchmark::Counter(megapixels * iterations, benchmark::Counter::kIsRate);
  // The share of a 60-frames-a-second frame the copy takes (an inverted rate: the time measured
  // divided by the value given).
  state.counters["share_of_frame"] =
      benchmark::Counter(iterations / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// A small window, a 1024 x 768 one, and a full-HD and a 4K screen at one pixel per point.
BENCHMARK(BM_ShownFrameCopy)->Args({320, 240})->Args({1024, 768})->Args({1920, 1080})->Args({3840, 2160})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
