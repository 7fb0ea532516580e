// The removal tool's object-removal run: the region cut out on a background thread, filled, written back on the main thread.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

#include "OpenGL/GLUtils/GLWorkScope.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"
#include "algotest/algorithms/retouch/RetouchRegion.h"
#include "algotest/algorithms/selection/RetouchProgress.h"
#include "algotest/algotest/PlainImage.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace retouch_codes;

namespace {

constexpr int KObjectMaxDownscale = 20;
constexpr int KRemovalThreads = 8;
constexpr auto KBusyPollStep = std::chrono::milliseconds(100);

// Thin lines in a small region need no downscale; wider or longer ones allow a little.
int lineMaxDownscale(float detectedWidth, float wireThickness, int largerSide) {
  int downscale = 1;
  if (detectedWidth > 14 || largerSide > 4000) {
    downscale = 3;
  } else if (detectedWidth > 7 || largerSide > 2000) {
    downscale = 2;
  }
  if (wireThickness > static_cast<float>(downscale)) downscale = static_cast<int>(wireThickness);
  return downscale;
}

// The selection algorithms' progress, forwarded to the screens like the removal's own.
void notifyRetouchProgress(double progress) {
  getPhotoEditor()->getUserInterface()->doUICommand(KUIProgress, progress, 0);
}

}  // namespace

void RetouchPhotoEditorTool::installProgressHook() { image_algorithm::setRetouchProgressHook(&notifyRetouchProgress); }

void RetouchPhotoEditorTool::removeProgressHook() { image_algorithm::setRetouchProgressHook(nullptr); }

algotest::ImageRect RetouchPhotoEditorTool::removalRegion() const {
  return retouch::computeRetouchRegion(m_state.retouch_min_x, m_state.retouch_min_y, m_state.retouch_max_x,
                                       m_state.retouch_max_y, m_image->image_width, m_image->image_height);
}

bool RetouchPhotoEditorTool::processRetouch() {
  // A cancel belongs to the run it was sent to; the next run starts afresh.
  m_terminate = false;
  m_busy = true;
  const algotest::ImageRect region = removalRegion();
  if (region.width < 1 || region.height < 1) {
    m_busy = false;
    return false;
  }
  {
    // The render loop skips its frames only while the screen is saved and the region read.
    const GLWorkScope glWork(true);
    saveRedrawnScreen();
    m_work_image.assign(static_cast<size_t>(region.width) * region.height * 4, 0);
    m_work_width = region.width;
    m_work_height = region.height;
    m_image->getPixelsInRect(m_work_image.data(), region.x, region.y, region.width, region.height, 0, false);
  }
  retouch::RetouchBySelectionParameters params;
  params.max_threads = KRemovalThreads;
  params.use_line_split = false;
  params.color_patches = false;
  params.gentle_threshold = false;
  const bool alphaMask = m_active_tool == KEditToolSpotTap || !m_use_selection_object;
  params.use_alpha = alphaMask;
  if (!alphaMask) params.image_selection = m_selection->getSelectionData(region.x, region.y);
  for (const vect2<float>& point : m_path)
    params.guide_points.push_back({point.x - static_cast<float>(region.x), point.y - static_cast<float>(region.y)});
  m_path.clear();
  for (const vect2<int>& point : m_prohibited_points)
    params.prohibited_points.push_back({point.x - region.x, point.y - region.y});
  m_prohibited_points.clear();
  params.termination = this;
  if (isLineTool(m_active_tool)) {
    m_history_name = "Remove lines";
    params.max_downscale = lineMaxDownscale(m_detected_wire_width, m_wire_thickness, std::max(region.width, region.height));
  } else {
    m_history_name = "Remove objects";
    params.max_downscale = KObjectMaxDownscale;
  }
  algotest::PlainImage<unsigned char> pixels(region.width, region.height, 4, m_work_image.data(), false);
  algotest::ImageIndexer<unsigned char> indexer = pixels.getIndexer();
  retouch::RetouchAlgorithm algorithm;
  algorithm.processAllStages(indexer, m_image->image_width, m_image->image_height, 0.0f, 1.0f, params);
  m_last_run = {params.max_downscale, params.factor, params.guide_points};
  setNotBusy();
  return true;
}

void RetouchPhotoEditorTool::setNotBusy() {
  // Notified under the lock: a waiting detach may delete the tool as soon as it sees the flag, and
  // it can see it only after this thread has let go of the mutex and is done with the tool.
  const std::lock_guard<std::mutex> lock(m_busy_mutex);
  m_busy = false;
  m_busy_changed.notify_all();
}

void RetouchPhotoEditorTool::waitForRun(bool stopIt) {
  // A tap chain ends here, its last completion run in place; that draws, so it comes before the
  // loan.
  endTapChainNow();
  // The screens ask from inside their scope (GL lock and context). An object-removal run takes
  // both for its locked steps, possibly only after it set busy: they are lent before the run is
  // told to stop, so that a run not yet past its locked steps can get through them and end.
  const GLContextLoan loan;
  if (stopIt) m_terminate = true;
  std::unique_lock<std::mutex> lock(m_busy_mutex);
  while (m_busy) m_busy_changed.wait_for(lock, KBusyPollStep);
}

void RetouchPhotoEditorTool::cancel() {
  // A tap chain stops after its running step; the completion the screen has queued drops the chain.
  if (!stopTapStep()) waitForRun(true);
}

void RetouchPhotoEditorTool::onImageProcessingDone() {
  m_ui->doUICommand(KUIRenderAnimation, 1, 0);
  m_ui->doUICommand(KUIWaitCursor, 0, 0);
  if (shouldTerminate()) {
    m_work_image.clear();
    m_work_width = m_work_height = 0;
    m_ui->onSavedScreenReleased();
    return;
  }
  if (m_optimize_done) {
    finishRefinement();
    return;
  }
  const algotest::ImageRect region = removalRegion();
  if (!m_work_image.empty() && m_work_width == region.width && m_work_height == region.height)
    m_image->setPixelsInRect(m_work_image.data(), region.x, region.y, region.width, region.height, 0, true, nullptr, false);
  resetMarks();
  if (m_use_selection_object) m_selection->clear(PhotoEditorSelection::KClearAll);
  if (m_secure_tile_undo_files) {
    m_state.apply_visible = m_state.has_changes = false;
    m_image->saveUndoFiles(0, 0);
    PhotoEditorToolCommon::applyChanges(m_history_name, 0.5, 1.0);
  } else {
    m_state.apply_visible = m_state.has_changes = true;
  }
  addChangedLayerActions(0, 0);
  saveNoSelectionState();
  finishWithCrossFade();
  const int retouched = m_retouch_count + 1;
  m_retouch_count = retouched;
  m_stat_params["Retouch_Count"] = retouched;
  m_host->doAction(KActionApplyVisible, 1, 1);
  setNeedsRedraw();
}

void RetouchPhotoEditorTool::finishWithCrossFade() {
  if (m_ui->shouldRestoreScreenAfterProcessing() && loadOldScreenFromUndoFile()) {
    startFadeAnimation();
  } else {
    m_ui->onSavedScreenReleased();
  }
}

void RetouchPhotoEditorTool::applyPendingChanges() {
  waitForRun(false);
  if (hasSelection()) {
    // The marking is not part of what is applied.
    const int current = m_undo_queue.saveState("", false);
    if (current != m_state.no_selection_state_id) loadLastNoSelectionState();
  }
  PhotoEditorToolCommon::applyChanges(m_history_name, 0.5, 1.0);
  m_state.apply_visible = m_state.has_changes = false;
  m_undo_queue.initUndoRedoQueue(this);
  m_original_layers.drop();
  m_ui->setUndoRedoEnabled(isUndoPossible(), isRedoPossible());
  saveNoSelectionState();
  m_host->doAction(KActionApplyVisible, 0, 1);
  saveStateToSession();
  m_ui->onApplyChangesFinished();
  m_apply_count += 1;
  m_stat_params["Apply_Count"] = m_apply_count;
}

void RetouchPhotoEditorTool::revertAll() {
  m_undo_queue.revertAllActions();
  m_original_layers.drop();
}
