// The removal tool's selection refinement: the marked region tightened to the object under it, written back on the main thread.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

#include "OpenGL/GLUtils/GLWorkScope.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "algotest/algorithms/selection/OptimizeSelection.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>

using namespace retouch_codes;

namespace {

// First progress value sent to the screens once the pixels are read, before the refinement itself
// starts.
constexpr double KRefinementStartProgress = 0.01;
// Used to estimate the memory the refinement needs: width × height × 8 bytes.
constexpr long KBytesPerRefinedPixel = 8;

}  // namespace

// The refinement's region: the selection rectangle (the retouch rectangle when it is empty) with
// a margin of a fifth of each side, at least 20 pixels and 5 more for every full 600 pixels of the
// larger side, clipped to the photo.
algotest::ImageRect RetouchPhotoEditorTool::refinementRegion() const {
  const bool selectionEmpty = m_state.selectionRectEmpty();
  const int minX = selectionEmpty ? m_state.retouch_min_x : m_state.selection_min_x;
  const int minY = selectionEmpty ? m_state.retouch_min_y : m_state.selection_min_y;
  const int maxX = selectionEmpty ? m_state.retouch_max_x : m_state.selection_max_x;
  const int maxY = selectionEmpty ? m_state.retouch_max_y : m_state.selection_max_y;
  const int w = maxX - minX;
  const int h = maxY - minY;
  // Worked example: a 1300×700 rectangle gives margin 1300/600*5+20 = 30, so mx = max(30, 260) =
  // 260 and my = max(30, 140) = 140.
  const int margin = std::max(w, h) / 600 * 5 + 20;
  const int mx = std::max(margin, w / 5);
  const int my = std::max(margin, h / 5);
  const int x0 = std::max(0, minX - mx);
  const int y0 = std::max(0, minY - my);
  const int x1 = std::min(m_image->image_width, maxX + mx);
  const int y1 = std::min(m_image->image_height, maxY + my);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The refinement runs on the calling thread. It returns false for an empty region or too little
// memory. On success it sets m_optimize_done, which makes onImageProcessingDone hand over to
// finishRefinement.
bool RetouchPhotoEditorTool::optimizeSelection() {
  hideAllControls();
  {
    const GLWorkScope glWork(true);
    saveRedrawnScreen();
  }
  const algotest::ImageRect region = refinementRegion();
  if (region.width < 1 || region.height < 1) return false;
  const long need = static_cast<long>(region.width) * region.height * KBytesPerRefinedPixel;
  // The request is clamped to INT32_MAX because the query takes an int.
  const auto available = [&] { return static_cast<long>(m_ui->getAvailableTextureMemory(static_cast<int>(std::min<long>(need, INT32_MAX)))); };
  // Memory is freed in steps: first the editor's temporary resources. Then image textures are
  // released, but only if the used raw size of the image would cover the shortfall; otherwise the
  // refinement gives up.
  if (available() < need) {
    getPhotoEditor()->releaseTemporaryResources();
    const long left = available();
    if (left < need) {
      if (need >= left + m_image->getUsedRawSizeInBytes()) {
        ALGOTEST_LOG_ERROR("Not enough free memory to optimize selection.");
        return false;
      }
      const GLWorkScope glWork;
      releaseTexturesForMemory(need);
    }
  }
  // Four bytes per pixel, zeroed before the region's pixels are read into it.
  m_work_image.assign(static_cast<size_t>(region.width) * region.height * 4, 0);
  m_work_width = region.width;
  m_work_height = region.height;
  {
    const GLWorkScope glWork;
    m_image->getPixelsInRect(m_work_image.data(), region.x, region.y, region.width, region.height, 0, false);
  }
  m_ui->doUICommand(KUIProgress, KRefinementStartProgress, 0);
  image::CImage pixels(m_work_image.data(), region.width, region.height, false);
  image_algorithm::OptimizeSelection(&pixels);
  // Marks the work image as a refinement result rather than a removal result.
  m_optimize_done = true;
  return true;
}

void RetouchPhotoEditorTool::finishRefinement() {
  m_optimize_done = false;
  const algotest::ImageRect region = refinementRegion();
  // The region is recomputed from the state. If the buffer is empty or its size no longer matches,
  // the result is discarded and the saved screen is released instead of cross-fading.
  if (m_work_image.empty() || m_work_width != region.width || m_work_height != region.height) {
    ALGOTEST_LOG_ERROR("Not enough free memory to optimize selection.");
    m_work_image.clear();
    m_work_width = m_work_height = 0;
    m_ui->onSavedScreenReleased();
    setNeedsRedraw();
    return;
  }
  // The refined selection travels in the alpha channel: it is kept.
  m_image->setPixelsInRect(m_work_image.data(), region.x, region.y, region.width, region.height, 0, false, nullptr, false);
  m_work_image.clear();
  m_work_width = m_work_height = 0;
  // Once written back, the selection rectangle is cleared.
  m_state.resetSelectionRect();
  m_state.apply_visible = false;
  m_global_history_current_index = -1;
  addChangedLayerActions(0, 0);
  finishWithCrossFade();
  setNeedsRedraw();
}
