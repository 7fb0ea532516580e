// The process's real editor set up for tests and benchmarks, and pixel helpers for editor tests.
#pragma once

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "tests/support/MemoryStore.h"
#include "tests/support/RecordingUserInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mendora_test {

// Creates the process-wide editor with a display of kDisplayWidth x kDisplayHeight pixels and a
// recording user interface over an in-memory store, and destroys the editor again. The engine's
// GL context must be current on the calling thread for the whole lifetime.
class TestPhotoEditor {
 public:
  static constexpr int kDisplayWidth = 1024;
  static constexpr int kDisplayHeight = 768;

  // Over a store of its own.
  TestPhotoEditor();
  // Over the caller's store, which outlives the editor (a session written by one editor can be
  // read by the next).
  explicit TestPhotoEditor(MemoryStore& sharedStore);
  ~TestPhotoEditor();
  TestPhotoEditor(const TestPhotoEditor&) = delete;
  TestPhotoEditor& operator=(const TestPhotoEditor&) = delete;

 private:
  std::unique_ptr<MemoryStore> m_own_store;

 public:
  MemoryStore& store;
  std::unique_ptr<GLDisplay> display;
  PhotoEditorImpl& editor;
  // Owned by the editor.
  RecordingUserInterface& ui;
};

// width x height RGBA pixels, each a function of its position and the seed.
std::vector<uint8_t> patternPixels(int width, int height, int seed);
// width x height opaque RGBA pixels, each a function of its position: a photo-sized picture for benchmarks.
std::vector<uint8_t> opaquePatternPixels(int width, int height);
// The RGBA bytes of a square texture.
std::vector<uint8_t> readTexture(unsigned texture, int size);

}  // namespace mendora_test
