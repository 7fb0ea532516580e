// The fixture of tool tests: the real editor with the tools installed and the tools' user interface.
#include "ToolTest.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/PhotoEditorToolCommon.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "../PhotoEditor/PhotoEditorImplTestApi.h"

#include <cstdlib>
#include <memory>

namespace mendora_test {

// Session types and the tool factory are installed before the editor is made. A fatal failure in
// the GL setup skips all of it, and TearDown copes with the editor never having been made.
void ToolTest::SetUp() {
  GLTest::SetUp();
  if (HasFatalFailure()) return;
  registerPhotoEditorSessionTypes();
  registerPhotoEditorToolSessionTypes();
  installPhotoEditorTools();
  g_programs.init();
  startEditor();
}

// The editor is emplaced over m_store first, because the tool user interface takes the editor's
// ui(). The clock starts at 1000 s, so tests can write times as 1000 + t.
void ToolTest::startEditor() {
  m_editor.emplace(m_store);
  m_tools.emplace(ui(), context());
  editor().setMargins(0, 0, 0, 0);
  setTime(1000);
}

// keepDeletedBlobs is set before the old editor is destroyed. Blobs deleted during its teardown
// therefore stay readable by the new editor. Tools are dropped before the editor, the reverse of
// their creation order.
void ToolTest::restartEditor() {
  m_store.keepDeletedBlobs = true;
  m_tools.reset();
  m_editor.reset();
  startEditor();
}

// Layers are cleared while the editor still exists. The factory installed in SetUp is removed so
// no later test inherits it.
void ToolTest::TearDown() {
  m_tools.reset();
  if (m_editor) editor().getLayerArray()->clear();
  m_editor.reset();
  installPhotoEditorToolFactory(nullptr);
  GLTest::TearDown();
}

PhotoEditorToolCommon* ToolTest::activeTool() {
  return dynamic_cast<PhotoEditorToolCommon*>(PhotoEditorImplTestApi::activeTool(editor()));
}

PhotoEditorToolCommon* ToolTest::desktopTool() { return dynamic_cast<PhotoEditorToolCommon*>(editor().getDesktopTool()); }

// Each channel wraps modulo 256 through the uint8_t cast. For example, (10, 20) gives {70, 100,
// 30, 255}, and x = 40 gives 280, which wraps to 24.
std::vector<uint8_t> ToolTest::pixelColour(int x, int y) {
  return {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x + y), 255};
}

std::string ToolTest::lastHistoryName() {
  std::string name;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  editor().getHistoryItem(editor().getNumHistoryItems() - 1, name, pixels, width, height);
  // The step's thumbnail comes from the undo store's loader, which allocates with malloc.
  std::free(pixels);
  return name;
}

void ToolTest::openImage(int width, int height, int tileSize) {
  // The size_t cast makes the product width * height * 4 be computed in size_t, not in int.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::vector<uint8_t> colour = pixelColour(x, y);
      // Pixel (x, y) starts at byte (y * width + x) * 4. For width 64, pixel (2, 1) starts at (64
      // + 2) * 4 = 264.
      std::copy(colour.begin(), colour.end(), pixels.begin() + (static_cast<size_t>(y) * width + x) * 4);
    }
  auto split = std::make_unique<ImageSplit>(width, height, tileSize);
  split->setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  editor().onNewImageLoaded(split.get(), static_cast<PhotoEditorImageTransform::Transform>(0));
  // The editor has taken over the tiles, as after the editing screen's opening.
  split->discardTexturesAndUndoFiles();
}

}  // namespace mendora_test
