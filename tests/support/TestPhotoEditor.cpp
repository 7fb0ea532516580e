// A bookkeeping-only editor host over an in-memory store, and pixel helpers for editor tests.
#include "tests/support/TestPhotoEditor.h"

#include "algotest/algotest/MyGLTextures.h"


namespace mendora_test {
namespace {

TestPhotoEditor* g_editor = nullptr;

}  // namespace

TestPhotoEditor::TestPhotoEditor() { g_editor = this; }

TestPhotoEditor::~TestPhotoEditor() {
  if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
  g_editor = nullptr;
}

unsigned TestPhotoEditor::getTextureFramebuffer() {
  if (m_framebuffer == 0) glGenFramebuffers(1, &m_framebuffer);
  return m_framebuffer;
}

std::vector<uint8_t> patternPixels(int width, int height, int seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 3 + seed);
      p[1] = static_cast<uint8_t>(y * 5 + seed);
      p[2] = static_cast<uint8_t>((x ^ y) + seed * 7);
      p[3] = static_cast<uint8_t>(x + y * 11 + 1);
    }
  return pixels;
}

std::vector<uint8_t> readTexture(unsigned texture, int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  algotest::MyGL::readRGBATexture(texture, size, size, pixels.data());
  return pixels;
}

}  // namespace mendora_test

PhotoEditorHost* getPhotoEditorHost() { return mendora_test::g_editor; }
