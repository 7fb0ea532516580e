// Test doubles of the editor host: an in-memory undo store and a bookkeeping-only editor host.
#include "tests/support/TestPhotoEditor.h"

#include "algotest/algotest/MyGLTextures.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace mendora_test {
namespace {

TestPhotoEditor* g_editor = nullptr;

}  // namespace

double MemoryUserInterface::doUICommand(int code, double x, double) {
  if (code == KUICommandProgress) progress.push_back(x);
  return std::numeric_limits<double>::max();
}

int MemoryUserInterface::saveUndoData(const void* data, int length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  blobs[++m_next_id].assign(bytes, bytes + length);
  ++saves;
  return m_next_id;
}

void* MemoryUserInterface::loadUndoData(int id, int& length) {
  ++loads;
  const auto blob = blobs.find(id);
  if (blob == blobs.end()) return nullptr;
  length = static_cast<int>(blob->second.size());
  void* copy = std::malloc(blob->second.size() + 1);
  std::memcpy(copy, blob->second.data(), blob->second.size());
  return copy;
}

void MemoryUserInterface::deleteUndoData(int id) {
  blobs.erase(id);
  deleted.push_back(id);
}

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
