// The stages of one object-removal run: factor, downscaling, mask, patch search, rendering.
#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"

#include <algorithm>

#include "algotest/algorithms/retouch/CPatchField.h"
#include "algotest/algorithms/retouch/PatchWithColor.h"
#include "algotest/algorithms/retouch/RetouchRenderer.h"
#include "algotest/algotest/Timer.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/downscaleImage.h"
#include "algotest/sysutils/SysUtils.h"

namespace retouch {
namespace {

// Closes the run's timing phase however the run ends.
struct TimerPhase {
  // Timer::start runs here and Timer::finish in the destructor, so the phase closes on every exit
  // from processAllStages, early returns and exceptions included. Copying is deleted so that each
  // start is matched by exactly one finish.
  TimerPhase(const char* name, int workSize) { algotest::Timer::start(name, workSize); }
  ~TimerPhase() { algotest::Timer::finish(); }
  TimerPhase(const TimerPhase&) = delete;
  TimerPhase& operator=(const TimerPhase&) = delete;
};

// Solves the patch grid over the run's downscaled image and mask, then writes the result into
// params.render_field. renderImagePatches reads that field later, so this call must come before
// it.
template <class T>
void solvePatchField(RetouchParameters& params, RetouchAlgorithmImpl& run) {
  CPatchField<T> field(params, run);
  field.Solve();
  field.GetPatchRenderField(params.render_field);
}

}  // namespace

// Example: a 300 x 200 region of a 4000 x 3000 photo is under a tenth of the photo on both axes,
// so cw = 2100 and ch = 1400. The factor is then 2100 / 1000 + 2 = 4, capped by maxDownscale. A
// maxDownscale of 0 gives 1.
int RetouchAlgorithmImpl::chooseDownscaleFactor(int w, int h, int W, int H, int maxDownscale) {
  // A region smaller than a tenth of the photo is judged by seven times its own size.
  const int cw = 10 * w < W ? 7 * w : W;
  const int ch = 10 * h < H ? 7 * h : H;
  const int f = std::min(std::max(cw, ch) / 1000 + 2, maxDownscale);
  return f == 0 ? 1 : f;
}

void RetouchAlgorithmImpl::reportProgress(float p) const {
  // Maps p linearly into [from, to]. Example: from 0.2 and to 0.6 turn p = 0.05 into 0.22.
  if (m_params.termination) m_params.termination->notifyProgress(m_progress_from + (m_progress_to - m_progress_from) * p);
}

void RetouchAlgorithmImpl::processAllStages(algotest::ImageIndexer<unsigned char>& image_part, int W, int H, float from,
                                            float to) {
  ALGOTEST_ASSERT(image_part.isScanlineSequential());
  m_progress_from = from;
  m_progress_to = to;
  m_region = image_part;
  const int w = image_part.getWidth();
  const int h = image_part.getHeight();
  TimerPhase phase("Retouch", w * h);

  // The factor is chosen from full-size sizes, before any downscaling.
  const int f = chooseDownscaleFactor(w, h, W, H, m_params.max_downscale);
  const ref_ptr<algotest::PlainImage<unsigned char>> small =
      algotest::downscaleImage(image_part, f, algotest::Interpolation::Average, m_params.termination);
  m_small = algotest::ImageIndexer<unsigned char>(ref_ptr<algotest::TypedImage<unsigned char>>(small), 32);
  m_factor = f;
  // The factor is also copied into the parameters, where it stays as an output of the run.
  m_params.factor = f;
  reportProgress(0.05f);

  processSmallImage(m_small);
  algotest::Timer::notifyTime("Process small image done");
  renderImagePatches(image_part);
  algotest::Timer::notifyTime("Render done");
  reportProgress(1);
  sysutils::wait_ms(10);
  m_small = algotest::ImageIndexer<unsigned char>();
}

void RetouchAlgorithmImpl::processSmallImage(const algotest::ImageIndexer<unsigned char>& small) {
  m_small = small;
  // Order matters here. The mask is zeroed first and then marked with unknown and prohibited
  // pixels. prepareDownscaledMask derives the row and patch bits from those marks, so it must run
  // last.
  initDownscaledMask();
  if (m_params.use_alpha) markUnknownPixelsFromAlpha();
  else markUnknownPixelsFromSelection(m_params.image_selection);
  markProhibitedPixels();
  prepareDownscaledMask();
  algotest::Timer::notifyTime("ImageMask is prepared");
  if (m_params.color_patches) solvePatchField<image::PatchWithColor>(m_params, *this);
  else solvePatchField<image::TPatch>(m_params, *this);
}

void RetouchAlgorithmImpl::renderImagePatches(algotest::ImageIndexer<unsigned char>& region) {
  RetouchRenderer renderer(m_params);
  // processImage ignores the 0 and 1 passed here. The renderer reports raw progress values from
  // 0.9 to 1 straight to the controller.
  renderer.processImage(region, 0, 1);
}

}  // namespace retouch
