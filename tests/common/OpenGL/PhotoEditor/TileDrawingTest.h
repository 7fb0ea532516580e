// Fixture of tiled-image drawing tests: an editor host, the numbered programs and a pixel target.
#pragma once

#include "EditorTest.h"
#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "tests/support/GLReadBack.h"

#include <memory>
#include <optional>

namespace mendora_test {

// The RGBA bytes of pixel (x, y) of an image `width` pixels wide.
inline std::vector<uint8_t> pixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  return {pixels.begin() + at, pixels.begin() + at + 4};
}

// Draws into a kWidth x kHeight target cleared to transparent black, with pixel coordinates (row
// y of the read-back is y), identity view and the colour opaque white, blending off.
class TileDrawingTest : public EditorTest {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 32;
  static constexpr Rgba kClear{0, 0, 0, 0};

  void SetUp() override {
    EditorTest::SetUp();
    g_programs.init();
    m_target.emplace(kWidth, kHeight);
    m_target->clear(kClear);
    glDisable(GL_BLEND);
    MyGL::setIdentityMatrix(GL_MODELVIEW);
    MyGL::setIdentityMatrix(GL_TEXTURE);
    MyGL::setIdentityMatrix(GL_PROJECTION);
    MyGL::orthoProjectionX(0, kWidth, 0, kHeight, -200, 200);
    MyGL::color4ub(255, 255, 255, 255);
  }

  void TearDown() override {
    m_target.reset();
    EditorTest::TearDown();
  }

  RenderTarget& target() { return *m_target; }

  // A tiled image of the pattern with small tiles, so that a few pixels span several tiles.
  static std::unique_ptr<ImageSplit> patternImage(int width, int height, int texSize, int seed) {
    auto image = std::make_unique<ImageSplit>(width, height, texSize);
    std::vector<uint8_t> pixels = patternPixels(width, height, seed);
    image->setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
    return image;
  }

 private:
  std::optional<RenderTarget> m_target;
};

}  // namespace mendora_test
