// The fixture of history tests: the real editor with image layers and the test tool on the headless context.
#pragma once

#include "HistoryTestTool.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestPhotoEditor.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class ImageSplitLayer;

namespace mendora_test {

// Tiles of 64 pixels keep the images small: a 120 x 120 image is 2 x 2 tiles.
constexpr int KTestTileSize = 64;
// The bytes one full RGBA test tile takes on disk.
constexpr long KTestTileBytes = long{KTestTileSize} * KTestTileSize * 4;

// Registers the editor's session types and the test tool's state.
void registerHistoryTestSessionTypes();

// Appends an image layer of width x height pattern pixels, with its tiles' undo files, to the
// editor's layers; the canvas takes the layer's size.
ImageSplitLayer* addImageLayer(PhotoEditorImpl& editor, int width, int height, int seed);
// The flattened picture of the editor at its own resolution.
std::vector<uint8_t> flattened(PhotoEditorImpl& editor);

// A GL test with the process-wide editor made fresh for it and a test tool. Undo files are
// checked by their deletions: a file must not be deleted while something holds it, and at the end,
// when nothing holds any, every file ever saved must have been deleted exactly once.
class HistoryTest : public GLTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  PhotoEditorImpl& editor() { return m_editor->editor; }
  RecordingUserInterface& ui() { return m_editor->ui; }
  MemoryStore& store() { return m_editor->store; }
  ImageSplitLayer* addImageLayer(int width, int height, int seed) {
    return mendora_test::addImageLayer(editor(), width, height, seed);
  }
  // Paints pattern pixels into a rectangle of a layer's image.
  void paint(int layer, int x, int y, int width, int height, int seed);
  // The pixels of a layer's whole image, read from its textures.
  std::vector<uint8_t> pixelsOf(int layer);
  // How often each undo file was deleted since the store had made `mark` deletions.
  std::map<int, int> deletionsSince(size_t mark) const;

  HistoryTestTool tool;

 private:
  std::optional<TestPhotoEditor> m_editor;
};

}  // namespace mendora_test
