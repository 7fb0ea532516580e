// A bookkeeping-only editor host over an in-memory store, and pixel helpers for editor tests.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorTextureManager.h"
#include "tests/support/MemoryStore.h"
#include "tests/support/RecordingUserInterface.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace mendora_test {

// The bookkeeping with its own texture framebuffer, served as the process's editor host while
// a test runs.
class TestPhotoEditor : public PhotoEditorTextureManager {
 public:
  TestPhotoEditor();
  ~TestPhotoEditor() override;
  PhotoEditorUserInterface* getUserInterface() override { return &ui; }
  int getNewLayerId() override { return ++layerIds; }

  MemoryStore store;
  RecordingUserInterface ui{&store};
  int layerIds = 0;

 protected:
  unsigned getTextureFramebuffer() override;

 private:
  GLuint m_framebuffer = 0;
};

// width x height RGBA pixels, each a function of its position and the seed.
std::vector<uint8_t> patternPixels(int width, int height, int seed);
// The RGBA bytes of a square texture.
std::vector<uint8_t> readTexture(unsigned texture, int size);

}  // namespace mendora_test
