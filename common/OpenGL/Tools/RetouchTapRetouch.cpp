// The removal tool's tap tools: waiting taps, their commitment, and the chain of background steps that removes them.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

#include "OpenGL/GLUtils/GLWorkScope.h"
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"
#include "algotest/algorithms/selection/CImage.h"
#include "algotest/algorithms/selection/SelectObjectInArea.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

using namespace retouch_codes;

namespace {

constexpr double KQuickTapSeconds = 0.25;
constexpr unsigned char KDiscAlpha = 127;

// Numbers every tap chain of the process: a completion names its chain, so that one still queued
// when its chain was ended elsewhere (or its tool replaced) finds no chain of that number.
std::atomic<int> g_last_tap_chain{0};

// The size of the cut-out region around a tap of removal size m.
int tapMargin(int m, bool spot) {
  if (spot) return m / 600 * 30 + m / 2 + 110;
  return (m / 600 * 30 + m + 110) / 2;
}

// Alpha 127 inside the disc of radius m / 4 around the middle of the part.
void markDisc(image::CImage& part, int m) {
  const float limit = static_cast<float>(m / 2) * static_cast<float>(m / 2) * 0.25f;
  for (int row = 0; row < part.getHeight(); ++row)
    for (int column = 0; column < part.getWidth(); ++column) {
      const float dx = static_cast<float>(part.getWidth() / 2 - column);
      const float dy = static_cast<float>(part.getHeight() / 2 - row);
      if (dx * dx + dy * dy < limit) part.pixel(column, row)[3] = KDiscAlpha;
    }
}

}  // namespace

bool RetouchPhotoEditorTool::isTapTool(int tool) { return tool == KEditToolSpotTap || tool == KEditToolDiscTap; }

size_t RetouchPhotoEditorTool::tapCount() {
  const std::lock_guard<std::mutex> lock(m_taps_mutex);
  return m_taps.size();
}

void RetouchPhotoEditorTool::onTapTouchStart() {
  const float window = std::trunc(static_cast<float>(m_ui->doUICommand(KUIDeviceMetric, KMetricFingerSize, 0)));
  const float dx = m_first.screen.x - m_last_tap_point.x;
  const float dy = m_first.screen.y - m_last_tap_point.y;
  // A quick tap elsewhere confirms the previous one before its single-tap notice arrives.
  if (std::sqrt(dx * dx + dy * dy) > window && m_first_touch_start - m_last_tap_end < KQuickTapSeconds) {
    commitWaitingTaps();
    setNeedsRedraw();
  }
  addWaitingTap();
}

void RetouchPhotoEditorTool::addWaitingTap() {
  TapPoint tap;
  tap.x = static_cast<int32_t>(m_first.layer.x);
  tap.y = static_cast<int32_t>(m_first.layer.y);
  tap.size = static_cast<int32_t>(2 * getEffectiveTapSize() + 1);
  tap.spot = m_active_tool == KEditToolSpotTap;
  const unsigned colour = m_ui->getSelectionColor();
  for (int k = 0; k < 4; ++k) tap.colour[k] = static_cast<uint8_t>(colour >> (24 - 8 * k));
  m_waiting_taps.push_back(tap);
}

void RetouchPhotoEditorTool::commitWaitingTaps() {
  bool removalRunning = false;
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    removalRunning = m_busy && !m_tap_chain;
  }
  // An object removal writes the tiles meanwhile: taps made during it are dropped.
  if (!removalRunning)
    for (const TapPoint& tap : m_waiting_taps) addTap(tap);
  m_waiting_taps.clear();
}

void RetouchPhotoEditorTool::dropWaitingTaps() { m_waiting_taps.clear(); }

void RetouchPhotoEditorTool::addTap(const TapPoint& tap) {
  bool startsChain = false;
  {
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    m_taps.push_back(tap);
    startsChain = m_taps.size() == 1 || m_taps[m_taps.size() - 2].done;
  }
  if (!startsChain) return;
  m_terminate = false;
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    m_busy = true;
    m_tap_chain = true;
    m_tap_chain_id = ++g_last_tap_chain;
  }
  m_ui->setUndoRedoEnabled(isUndoPossible(), isRedoPossible());
  startTapStep();
}

void RetouchPhotoEditorTool::startTapStep() {
  // The step reads the tiles' undo files: a tile changed since its last save must have one first.
  try {
    m_image->saveUndoFiles(0, 0);
  } catch (const PEDiskSpaceError&) {
    ALGOTEST_LOG_ERROR("RETOUCH: the taps are not removed: the undo store is full");
    {
      const std::lock_guard<std::mutex> lock(m_taps_mutex);
      m_taps.clear();
    }
    endTapChain();
    m_ui->onChangeNotSavedDiskFull();
    return;
  }
  // The step hands the textures it makes stale to the main thread here instead of releasing them.
  const auto tiles = static_cast<size_t>(m_image->num_w * m_image->num_h);
  if (m_tap_tiles.size() != tiles) m_tap_tiles.assign(tiles, 0);
  int chain = 0;
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    m_tap_step_running = true;
    ++m_tap_completions_owed;
    chain = m_tap_chain_id;
  }
  m_ui->runInBackgroundThread(KActionTapRetouch, KActionTapRetouch, KTapStep, 0, KTapCompletion, chain);
}

image::CImage* RetouchPhotoEditorTool::copyImSplitPart(const ImageSplit* image, vect2<int> point, int margin,
                                                       vect2<int>& offset) {
  const int x0 = std::max(0, point.x - margin);
  const int x1 = std::min(image->image_width - 1, point.x + margin);
  const int y0 = std::max(0, point.y - margin);
  const int y1 = std::min(image->image_height - 1, point.y + margin);
  if (x1 < x0 || y1 < y0) return nullptr;
  const int step = image->tex_size - 1;
  for (int row = std::max(0, (y0 + step - 1) / step - 1); row <= std::min(image->num_h - 1, y1 / step); ++row)
    for (int column = std::max(0, (x0 + step - 1) / step - 1); column <= std::min(image->num_w - 1, x1 / step);
         ++column) {
      const int index = row * image->num_w + column;
      if (image->texture_presave_index[index] <= 0) {
        ALGOTEST_LOG_ERROR("RETOUCH: tap at %d, %d not removed: tile %d has no undo file to read", point.x, point.y,
                           index);
        return nullptr;
      }
    }
  const int width = x1 - x0 + 1;
  const int height = y1 - y0 + 1;
  auto* pixels = new unsigned char[static_cast<size_t>(width) * height * 4];
  image->getPixelsInRect(pixels, x0, y0, width, height, 0, true);
  offset = {point.x - x0, point.y - y0};
  return new image::CImage(pixels, width, height, true);
}

void RetouchPhotoEditorTool::processTapRetouch() {
  TapPoint tap;
  bool found = false;
  bool wrote = false;
  {
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    for (const TapPoint& candidate : m_taps)
      if (!candidate.done) {
        tap = candidate;
        found = true;
        break;
      }
  }
  if (found && !shouldTerminate()) {
    const int largest = PhotoEditorAction::intAnswer(m_ui->doUICommand(KUITapRemovalSize, 0, 0), KDefaultTapRemovalSize);
    const int m = std::min(largest, static_cast<int>(tap.size));
    const int margin = tapMargin(m, tap.spot != 0);
    std::unique_ptr<image::CImage> part;
    {
      const GLViewLockScope lock;
      part.reset(copyImSplitPart(m_image, {tap.x, tap.y}, margin, m_tap_offset));
    }
    bool selected = false;
    if (part && !shouldTerminate()) {
      if (tap.spot) {
        selected = image_algorithm::SelectObjectInArea(part.get(), m_tap_offset, m / 2, true);
      } else {
        markDisc(*part, m);
        selected = true;
      }
    }
    if (selected && !shouldTerminate()) {
      const int x0 = tap.x - m_tap_offset.x;
      const int y0 = tap.y - m_tap_offset.y;
      retouch::RetouchParameters params;
      params.max_downscale = 1;
      params.max_threads = 8;
      params.use_alpha = true;
      params.termination = this;
      algotest::PlainImage<unsigned char> pixels(part->getWidth(), part->getHeight(), 4, part->getData(), false);
      algotest::ImageIndexer<unsigned char> indexer = pixels.getIndexer();
      retouch::RetouchAlgorithm algorithm;
      algorithm.processAllStages(indexer, part->getWidth(), part->getHeight(), 0.0f, 1.0f, params);
      {
        const std::lock_guard<std::mutex> lock(m_taps_mutex);
        m_debug.addScaledAndShiftedFrom(params.debug, 1, {static_cast<float>(x0), static_cast<float>(y0)});
      }
      if (!shouldTerminate()) {
        const GLViewLockScope lock;
        try {
          m_image->setPixelsInRectWithUndo(part->getData(), x0, y0, part->getWidth(), part->getHeight(), 0, false,
                                           false, nullptr, false, 0, 0, m_tap_tiles.data());
          wrote = true;
        } catch (const PEDiskSpaceError&) {
          ALGOTEST_LOG_ERROR("RETOUCH: the spot at %d, %d was not removed: the undo store is full", tap.x, tap.y);
          m_disk_full.store(true);
        } catch (const PEUndoFileDamagedError&) {
          ALGOTEST_LOG_ERROR("RETOUCH: the spot at %d, %d was not removed: an undo file it needs is damaged", tap.x,
                             tap.y);
          m_undo_file_damaged.store(true);
        }
      }
    }
  }
  const std::lock_guard<std::mutex> lock(m_busy_mutex);
  m_tap_step_running = false;
  m_tap_step_wrote = wrote;
  // Under the lock: a waiter on the main thread may delete the tool as soon as it sees the end.
  m_busy_changed.notify_all();
}

void RetouchPhotoEditorTool::onTapCompletion(double chain) {
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    // Its chain was completed on the main thread already, or belonged to a tool detached since.
    if (!m_tap_chain || chain != m_tap_chain_id) return;
  }
  completeTapRetouch();
}

void RetouchPhotoEditorTool::completeTapRetouch() {
  bool wrote = false;
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    if (m_tap_completions_owed > 0) --m_tap_completions_owed;
    wrote = m_tap_step_wrote;
  }
  bool empty = false;
  {
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    empty = m_taps.empty();
  }
  if (empty) {
    ALGOTEST_LOG_ERROR("Something wrong with TapRetouch");
    endTapChain();
    return;
  }
  for (size_t index = 0; index < m_tap_tiles.size(); ++index) {
    if (m_tap_tiles[index] == 0) continue;
    m_image->releaseTexture(static_cast<int>(index));
    m_image->m_texture_arr[index] = 0;
    m_tap_tiles[index] = 0;
  }
  m_image->loadMissingTextures(0, 0);
  // A tap that found nothing to remove (or was stopped) left the photo as it was: no step.
  if (wrote) recordTapStep();
  reportDiskFullIfPending();
  reportUndoFileDamageIfPending();
  bool more = false;
  {
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    auto next = std::find_if(m_taps.begin(), m_taps.end(), [](const TapPoint& tap) { return !tap.done; });
    if (next != m_taps.end()) {
      next->done = 1;
      ++next;
    }
    if (shouldTerminate()) m_taps.clear();
    more = std::any_of(m_taps.begin(), m_taps.end(), [](const TapPoint& tap) { return !tap.done; });
  }
  setNeedsRedraw();
  m_history_name = "Remove spots";
  if (more) {
    startTapStep();
    return;
  }
  endTapChain();
  m_ui->setUndoRedoEnabled(isUndoPossible(), isRedoPossible());
  m_host->doAction(KActionApplyVisible, 1, 1);
}

void RetouchPhotoEditorTool::recordTapStep() {
  if (m_secure_tile_undo_files) {
    m_state.apply_visible = m_state.has_changes = false;
    m_image->saveUndoFiles(0, 0);
    PhotoEditorToolCommon::applyChanges("Remove spots", 0.5, 1.0);
  } else {
    m_state.apply_visible = m_state.has_changes = true;
  }
  addChangedLayerActions(0, 0);
  saveNoSelectionState();
}

void RetouchPhotoEditorTool::endTapChain() {
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    m_tap_chain = false;
    m_busy = false;
  }
  m_busy_changed.notify_all();
}

bool RetouchPhotoEditorTool::stopTapStep() {
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    if (!m_tap_chain) return false;
    m_terminate = true;
  }
  // The running step takes the GL lock for its tile read and write-back, which the caller may
  // hold: it is lent while the step ends.
  const GLContextLoan loan;
  std::unique_lock<std::mutex> lock(m_busy_mutex);
  m_busy_changed.wait(lock, [this] { return !m_tap_step_running; });
  return true;
}

void RetouchPhotoEditorTool::endTapChainNow() {
  if (!stopTapStep()) return;
  int owed = 0;
  {
    const std::lock_guard<std::mutex> lock(m_busy_mutex);
    owed = m_tap_completions_owed;
  }
  if (owed == 0) return;
  // This ends the chain, so the completion the screen still has queued finds no chain and is dropped.
  completeTapRetouch();
}
