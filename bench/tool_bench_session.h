// The benchmarks' editor: a headless context and the real editor with a generated photo open in one tool's menu.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "platform/HeadlessGLContext.h"
#include "tests/common/OpenGL/PhotoEditor/PhotoEditorImplTestApi.h"
#include "tests/support/TestPhotoEditor.h"

// The editor with a width x height opaque pattern photo in 512-pixel tiles, switched to `menu`;
// tool() is its active tool, null when there is no headless context or the switch was refused.
// The built shader bundle comes from MENDORA_BUNDLE_OUTPUT_DIR unless MENDORA_BUNDLE_DIR is set.
class ToolBenchSession {
 public:
  // beforeOpening runs once the editor exists, before the photo opens and the tool attaches.
  ToolBenchSession(EActiveMenu menu, int width, int height,
                   const std::function<void(mendora_test::TestPhotoEditor&)>& beforeOpening = nullptr) {
    if (!m_scope || !m_scope->isCurrent()) return;
    platform::GLContext::setEngineContext(m_context.get());
    setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);
    registerPhotoEditorSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    g_programs.init();
    editor.emplace();
    if (beforeOpening) beforeOpening(*editor);
    std::vector<uint8_t> pixels = mendora_test::opaquePatternPixels(width, height);
    ImageSplit split(width, height, KTileSize);
    split.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
    editor->editor.onNewImageLoaded(&split, static_cast<PhotoEditorImageTransform::Transform>(0));
    if (editor->editor.switchToMenu(menu, true)) m_tool = PhotoEditorImplTestApi::activeTool(editor->editor);
  }
  ~ToolBenchSession() {
    if (editor) editor->editor.getLayerArray()->clear();
    editor.reset();
    installPhotoEditorToolFactory(nullptr);
    platform::GLContext::setEngineContext(nullptr);
  }
  ToolBenchSession(const ToolBenchSession&) = delete;
  ToolBenchSession& operator=(const ToolBenchSession&) = delete;

  PhotoEditorTool* tool() const { return m_tool; }
  ImageSplit& image() { return *editor->editor.getCurrentLayer()->getImageSplit(); }
  platform::GLContext& context() { return *m_context; }

 private:
  static constexpr int KTileSize = 512;
  std::unique_ptr<platform::HeadlessGLContext> m_context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> m_scope =
      m_context ? std::make_unique<platform::GLContext::CurrentScope>(*m_context) : nullptr;
  PhotoEditorTool* m_tool = nullptr;

 public:
  std::optional<mendora_test::TestPhotoEditor> editor;
};
