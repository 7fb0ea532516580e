// The fixture of tool tests: the real editor with the tools installed and the tools' user interface.
#pragma once

#include "tests/support/GLTest.h"
#include "tests/support/TestPhotoEditor.h"
#include "tests/support/ToolUserInterface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PhotoEditorToolCommon;

namespace mendora_test {

// A fresh process-wide editor per test over an in-memory store, the menu tools as its tool
// factory, a tool user interface on the test's GL context, and the canvas clock at 1000 s.
class ToolTest : public GLTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  PhotoEditorImpl& editor() { return m_editor->editor; }
  RecordingUserInterface& ui() { return m_editor->ui; }
  ToolUserInterface& tools() { return *m_tools; }
  MemoryStore& store() { return m_store; }
  GLDisplay& display() { return *m_editor->display; }
  PhotoEditorToolCommon* activeTool();
  PhotoEditorToolCommon* desktopTool();
  // The name of the newest history step ("" when there is none).
  std::string lastHistoryName();

  // Moves the canvas clock to t seconds.
  void setTime(double t) { editor().updateCanvasTimer(t); }
  double time() const { return m_editor->editor.getCanvasTime(); }
  // Opens a generated width x height picture (pixel (x, y) = pixelColour) in the editor, which
  // makes the desktop tool the active tool.
  void openImage(int width, int height, int tileSize = 512);
  static std::vector<uint8_t> pixelColour(int x, int y);
  // Destroys the editor and makes a new one over the same store (which keeps deleted blobs), as a
  // relaunch of the program would.
  void restartEditor();

 private:
  void startEditor();

  MemoryStore m_store;
  std::optional<TestPhotoEditor> m_editor;
  std::optional<ToolUserInterface> m_tools;
};

}  // namespace mendora_test
