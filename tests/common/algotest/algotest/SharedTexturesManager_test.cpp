// Without platform pixel buffers every texture is an ordinary one, tile-sized ones included.
#include "algotest/algotest/SharedTexturesManager.h"

#include "algotest/algotest/MyGLTextures.h"
#include "tests/support/GLTest.h"

#include <string>
#include <vector>

namespace {

using SharedTextures = mendora_test::GLTest;

// Runs the action with stderr captured and returns what it printed; a plain function pointer takes
// only lambdas that capture nothing.
std::string capturedLog(void (*action)()) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

TEST_F(SharedTextures, ManagerDeclinesAndHoldsNothing) {
  EXPECT_FALSE(SharedTexturesManager::hasSharedTextureSupport());
  // A returned name of 0 is the refusal: no shared texture is made, whatever the size or format.
  EXPECT_EQ(SharedTexturesManager::createTexture(GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 512, 512, 4), 0u);
  EXPECT_FALSE(SharedTexturesManager::isSharedTexture(1));

  // The expected message carries the id passed in, so finding that exact text shows which texture
  // the manager looked for.
  EXPECT_NE(capturedLog([] {
              uint8_t pixel[4];
              EXPECT_FALSE(SharedTexturesManager::readSharedTextureData(42, pixel, 0, 0, 1, 1));
            }).find("readSharedTextureData: Shared texture 42 does not exist"),
            std::string::npos);
  EXPECT_NE(capturedLog([] { SharedTexturesManager::deleteSharedTexture(7); })
                .find("deleteSharedTexture: Shared texture 7 does not exist"),
            std::string::npos);
}

TEST_F(SharedTextures, TileSizedTexturesAreOrdinaryTexturesReadThroughGL) {
  const int size = 512;
  std::vector<uint8_t> pixels(size * size * 4);
  // 251 does not divide a row's 2048 bytes, so each row starts the pattern at a different phase
  // and a read from the wrong row or column would not match.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 251);
  GLuint texture = algotest::MyGL::createRGBATexture(size, size, pixels.data());
  ASSERT_NE(texture, 0u);
  EXPECT_FALSE(SharedTexturesManager::isSharedTexture(texture));

  // A band across the right edge, as the tiled image reads it.
  std::vector<uint8_t> band(12 * 3 * 4);
  // Reads 12 x 3 pixels starting at x = 500, y = 200, so the band ends on the texture's last
  // column.
  algotest::MyGL::readRGBATexturePart(texture, size - 12, 200, 12, 3, band.data());
  for (int row = 0; row < 3; ++row) {
    // Row r of the band starts at byte ((200 + r) * 512 + 500) * 4; for r = 0 that is 411600, and
    // each band row is 12 * 4 = 48 bytes.
    const auto expected = pixels.begin() + ((200 + row) * size + size - 12) * 4;
    EXPECT_TRUE(std::equal(expected, expected + 48, band.begin() + row * 48)) << "row " << row;
  }
  algotest::MyGL::deleteTextures(1, &texture);
  // Once deleted, the name must no longer refer to a texture.
  EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
