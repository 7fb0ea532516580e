// The process-wide tool factory hook.
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"

#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

namespace {

// Installed at start-up before any editor runs; the editor reads it on the main thread only.
PhotoEditorToolFactory* g_factory = nullptr;

}  // namespace

PhotoEditorToolFactory* installPhotoEditorToolFactory(PhotoEditorToolFactory* factory) {
  PhotoEditorToolFactory* previous = g_factory;
  g_factory = factory;
  return previous;
}

bool hasPhotoEditorTool(EActiveMenu menu) {
  return g_factory != nullptr && g_factory->hasTool(menu);
}

PhotoEditorTool* AllocPhotoEditorTool(EActiveMenu menu) {
  if (!hasPhotoEditorTool(menu))
    return nullptr;
  PhotoEditorTool* tool = g_factory->createTool(menu);
  if (tool == nullptr) {
    // The editor already let go of its tool trusting hasTool; a factory that breaks that promise
    // would leave it without one.
    ALGOTEST_LOG_ERROR("Tool factory promised a tool for menu %d but made none", static_cast<int>(menu));
    std::abort();
  }
  return tool;
}
