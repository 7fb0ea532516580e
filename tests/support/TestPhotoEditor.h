// Test doubles of the editor host: an in-memory undo store and a bookkeeping-only editor host.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorTextureManager.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <map>
#include <vector>

namespace mendora_test {

// Keeps undo blobs in memory under ids 1, 2, 3 ... and records what the engine asks of it.
class MemoryUserInterface : public PhotoEditorUserInterface {
 public:
  double doUICommand(int code, double x, double y) override;
  int saveUndoData(const void* data, int length) override;
  void* loadUndoData(int id, int& length) override;
  void deleteUndoData(int id) override;

  std::map<int, std::vector<uint8_t>> blobs;
  std::vector<int> deleted;
  std::vector<double> progress;
  int loads = 0;
  int saves = 0;

 private:
  int m_next_id = 0;
};

// The bookkeeping with its own texture framebuffer, served as the process's editor host while
// a test runs.
class TestPhotoEditor : public PhotoEditorTextureManager {
 public:
  TestPhotoEditor();
  ~TestPhotoEditor() override;
  PhotoEditorUserInterface* getUserInterface() override { return &ui; }
  int getNewLayerId() override { return ++layerIds; }

  MemoryUserInterface ui;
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
