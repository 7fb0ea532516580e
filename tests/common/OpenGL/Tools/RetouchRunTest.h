// The removal run tests' fixture: a 2000x1500 photo in the removal tool with a display surface and the brush chosen.
#pragma once

#include "RetouchToolTest.h"

#include "tests/support/GLReadBack.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/Tools/EEditTool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mendora_test {

constexpr int KPhotoWidth = 2000;
constexpr int KPhotoHeight = 1500;
// The feather ramp around the hole reaches five downscaled pixels, at most 100 full-size pixels:
// with a downscale factor f and a region of W >> f columns, L = (5W + w / 2) / w for w about W / f
// is at most 5f + 1.
inline int featherBound(int factor) { return std::min(100, 5 * factor + 1); }

class RetouchRun : public RetouchToolTest {
 protected:
  void SetUp() override {
    RetouchToolTest::SetUp();
    if (HasFatalFailure()) return;
    openInRemovalToolOnScreen(KPhotoWidth, KPhotoHeight);
    if (HasFatalFailure()) return;
    editor().doAction(15, KEditToolBrush, 0);
    editor().doAction(17, 6, 0);
  }
  std::vector<uint8_t> photo() {
    std::vector<uint8_t> out(static_cast<size_t>(KPhotoWidth) * KPhotoHeight * 4);
    image()->getPixelsInRect(out.data(), 0, 0, KPhotoWidth, KPhotoHeight, 0, false);
    return out;
  }
  void brush(vect2<float> from, vect2<float> to) { stroke({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to}); }
  // The editing screen's removal request, then its main loop until the run has been completed.
  void runRemoval() {
    ui().doUICommand(37, 1, 0);
    tools().finishBackgroundWork();
  }
};

}  // namespace mendora_test
