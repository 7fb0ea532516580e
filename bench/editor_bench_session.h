// The headless context and the process's real editor with a picture open in a menu's tool, for the benchmarks that drive tools.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "platform/HeadlessGLContext.h"
#include "tests/common/OpenGL/PhotoEditor/PhotoEditorImplTestApi.h"
#include "tests/support/TestPhotoEditor.h"

// The context stays current on the constructing thread for the session's life. `prepare` runs on
// the new editor before the picture is opened; tool() is null without a context or when the menu
// has no tool.
class EditorBenchSession {
 public:
  EditorBenchSession(int width, int height, int tileSize, const std::vector<uint8_t>& pixels, EActiveMenu menu,
                     const std::function<void(mendora_test::TestPhotoEditor&)>& prepare = nullptr) {
    if (!m_scope || !m_scope->isCurrent()) return;
    platform::GLContext::setEngineContext(m_context.get());
    setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);
    registerPhotoEditorSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    g_programs.init();
    editor.emplace();
    if (prepare) prepare(*editor);
    ImageSplit split(width, height, tileSize);
    split.setPixelsInRect(const_cast<uint8_t*>(pixels.data()), 0, 0, width, height, 0, false, nullptr, false);
    editor->editor.onNewImageLoaded(&split, static_cast<PhotoEditorImageTransform::Transform>(0));
    // The editor has taken over the tiles, as after the editing screen's opening: the split must not
    // release them when it goes, or the photo's layer keeps deleted texture names and undo files.
    split.discardTexturesAndUndoFiles();
    if (!editor->editor.switchToMenu(menu, true)) return;
    m_tool = PhotoEditorImplTestApi::activeTool(editor->editor);
  }
  ~EditorBenchSession() {
    if (editor) editor->editor.getLayerArray()->clear();
    editor.reset();
    installPhotoEditorToolFactory(nullptr);
    platform::GLContext::setEngineContext(nullptr);
  }
  EditorBenchSession(const EditorBenchSession&) = delete;
  EditorBenchSession& operator=(const EditorBenchSession&) = delete;

  template <typename Tool>
  Tool* tool() const {
    return dynamic_cast<Tool*>(m_tool);
  }
  ImageSplit& image() { return *editor->editor.getCurrentLayer()->getImageSplit(); }
  platform::GLContext& context() { return *m_context; }

 private:
  std::unique_ptr<platform::HeadlessGLContext> m_context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> m_scope =
      m_context ? std::make_unique<platform::GLContext::CurrentScope>(*m_context) : nullptr;
  PhotoEditorTool* m_tool = nullptr;

 public:
  std::optional<mendora_test::TestPhotoEditor> editor;
};
