// Colour and luminance histograms of pixel buffers and of content rendered off screen.
#include "OpenGL/ToolsUtil/HistogramCreator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/ToolsUtil/Renderer.h"
#include "tests/common/OpenGL/GLUtils/ScreenDrawingTest.h"

namespace {

// Four bytes in red, green, blue, alpha order, so one pixel or an array of them can be passed as a
// byte buffer through its r member.
struct Pixel {
  uint8_t r, g, b, a;
};

// The bins of one value, red, green, blue, luminance.
void expectBin(const Histogram& histogram, int value, int red, int green, int blue, int luminance) {
  // An ASSERT here ends only this helper; the calling test carries on.
  ASSERT_EQ(histogram.bins.size(), 256u);
  const vect4<int>& bin = histogram.bins[value];
  EXPECT_EQ(bin.x, red) << "red count of value " << value;
  EXPECT_EQ(bin.y, green) << "green count of value " << value;
  EXPECT_EQ(bin.z, blue) << "blue count of value " << value;
  EXPECT_EQ(bin.w, luminance) << "luminance count of value " << value;
}

// Sums one channel, chosen by a pointer to member, over all bins, giving the number of pixels
// counted in that channel.
int countOf(const Histogram& histogram, int vect4<int>::*channel) {
  int sum = 0;
  for (const vect4<int>& bin : histogram.bins) sum += bin.*channel;
  return sum;
}

TEST(HistogramCreatorTest, SinglePixelsLandInTheirBins) {
  struct Case {
    Pixel pixel;
    int luminanceBin;
  };
  // The white pixel has alpha 0 yet is still counted, in bin 255 of every channel.
  for (const Case& c : {Case{{255, 255, 255, 0}, 255}, Case{{255, 0, 0, 255}, 76}, Case{{0, 255, 0, 255}, 150},
                        Case{{0, 0, 255, 255}, 28}, Case{{0, 0, 0, 255}, 0}}) {
    // The arguments are the buffer, width, height, row stride in pixels and luminance function.
    // The luminance bins follow from weights of 0.3, 0.59 and 0.11 with truncation: pure red gives
    // 76.5 and lands in 76, green 150.45 in 150, blue 28.05 in 28.
    const Histogram h = HistogramCreator::createHist(&c.pixel.r, 1, 1, 1, lum);
    SCOPED_TRACE(testing::Message() << "pixel " << +c.pixel.r << "," << +c.pixel.g << "," << +c.pixel.b);
    EXPECT_EQ(h.total, 1);
    EXPECT_EQ(h.bins[c.pixel.r].x, 1);
    EXPECT_EQ(h.bins[c.pixel.g].y, 1);
    EXPECT_EQ(h.bins[c.pixel.b].z, 1);
    EXPECT_EQ(h.bins[c.luminanceBin].w, 1);
    EXPECT_EQ(countOf(h, &vect4<int>::w), 1);
  }
}

TEST(HistogramCreatorTest, RowsFollowTheStrideAndAlphaIsNotCounted) {
  // Two rows of three pixels, four pixels apart; the fourth pixel of each row is padding.
  const std::vector<Pixel> pixels = {{10, 20, 30, 1},  {10, 20, 30, 2},  {200, 100, 50, 3}, {99, 99, 99, 99},
                                     {10, 250, 30, 4}, {0, 0, 0, 5},     {200, 100, 50, 6}, {99, 99, 99, 99}};
  // A stride of 4 skips the padding pixel at the end of each row, so six pixels are counted.
  const Histogram h = HistogramCreator::createHist(&pixels[0].r, 3, 2, 4, lum);

  EXPECT_EQ(h.total, 6);
  // Red 10 occurs in the first, second and fourth counted pixels.
  expectBin(h, 10, 3, 0, 0, 0);
  expectBin(h, 200, 2, 0, 0, 0);
  expectBin(h, 20, 0, 2, 0, 0);
  expectBin(h, 30, 0, 0, 3, 0);
  expectBin(h, 0, 1, 1, 1, 1);
  expectBin(h, 99, 0, 0, 0, 0);
  expectBin(h, 18, 0, 0, 0, 2);  // 0.3*10 + 0.59*20 + 0.11*30 = 18.1
  expectBin(h, 124, 0, 0, 0, 2);  // 0.3*200 + 0.59*100 + 0.11*50 = 124.5
  expectBin(h, 153, 0, 0, 0, 1);  // 0.3*10 + 0.59*250 + 0.11*30 = 153.8
}

// Luminance functions that return a value below 0, a value above 255, and NaN.
float tooDark(const vect3<float>&) { return -40.0f; }
float tooBright(const vect3<float>&) { return 1000.0f; }
float notANumber(const vect3<float>&) { return std::numeric_limits<float>::quiet_NaN(); }

TEST(HistogramCreatorTest, LuminanceOutsideTheBinsIsClampedToTheEnds) {
  struct Case {
    LuminanceFunction luminance;
    int bin;
  };
  const Pixel pixel{10, 20, 30, 255};
  // A value below the range lands in bin 0, one above it in 255, and NaN in 0; the pixel is
  // counted once in every case.
  for (const Case& c : {Case{tooDark, 0}, Case{tooBright, 255}, Case{notANumber, 0}}) {
    const Histogram h = HistogramCreator::createHist(&pixel.r, 1, 1, 1, c.luminance);
    ASSERT_EQ(h.bins.size(), 256u);
    EXPECT_EQ(h.bins[c.bin].w, 1) << "bin " << c.bin;
    EXPECT_EQ(countOf(h, &vect4<int>::w), 1) << "bin " << c.bin;
  }
}

TEST(HistogramCreatorTest, EmptyAndMissingBuffers) {
  const Pixel pixel{1, 2, 3, 4};
  // Zero width gives no pixels but still 256 zeroed bins.
  const Histogram none = HistogramCreator::createHist(&pixel.r, 0, 5, 0, lum);
  EXPECT_EQ(none.total, 0);
  EXPECT_EQ(countOf(none, &vect4<int>::x) + countOf(none, &vect4<int>::w), 0);
  ASSERT_EQ(none.bins.size(), 256u);

  testing::internal::CaptureStderr();
  // A null buffer writes a message to stderr and gives a histogram with no bins at all.
  const Histogram missing = HistogramCreator::createHist(nullptr, 4, 4, 4, lum);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("createHist: Can't create hist "), std::string::npos);
  EXPECT_TRUE(missing.bins.empty());
  EXPECT_EQ(missing.total, 0);
}

// Content of 4000 x 3000 whose left half is red.
class LeftHalfRed : public Renderer {
 public:
  // Fills the left half of the 4000 x 3000 content with red and leaves the rest untouched.
  void render() override {
    MyGL::color4ub(255, 0, 0, 255);
    MyGL::displayRectX(0, 0, 2000, 3000, 0);
  }
};

class RenderedHistogramTest : public mendora_test::ScreenDrawingTest {
 protected:
  // Records the framebuffer binding, the viewport and the matrices after translating the model
  // view, so the restore check compares against a non-identity matrix.
  void SetUp() override {
    ScreenDrawingTest::SetUp();
    glGenFramebuffers(1, &framebuffer);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundBefore);
    glGetIntegerv(GL_VIEWPORT, viewportBefore);
    MyGL::setIdentityMatrix(GL_MODELVIEW);
    MyGL::translateF(3, 4, 0);
    viewBefore = MyGL::getViewMatrix();
    projectionBefore = MyGL::getProjectionMatrix();
  }

  void TearDown() override {
    glDeleteFramebuffers(1, &framebuffer);
    ScreenDrawingTest::TearDown();
  }

  // Checks that rendering left the binding, the viewport, the matrices and the matrix stack as
  // they were, and that it released the GL lock.
  void expectStateAsBefore() {
    GLint bound = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(bound, boundBefore);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], viewportBefore[i]);
    EXPECT_EQ(MyGL::getViewMatrix(), viewBefore);
    EXPECT_EQ(MyGL::getProjectionMatrix(), projectionBefore);
    MyGL::popMatrix();  // the stack holds nothing of the histogram's: this pop changes nothing
    EXPECT_EQ(MyGL::getViewMatrix(), viewBefore);
    // The GL lock is free again: another thread can take it.
    int lockedElsewhere = -1;
    // smartlock answers 0 when it takes the lock; the thread unlocks straight away so nothing
    // stays held.
    std::thread([&] {
      lockedElsewhere = SynchronizeGlViewObj::getSynchronizeGlViewObj()->smartlock();
      if (lockedElsewhere == 0) SynchronizeGlViewObj::getSynchronizeGlViewObj()->unlock();
    }).join();
    EXPECT_EQ(lockedElsewhere, 0);
  }

  GLuint framebuffer = 0;
  // A single texture name for the rendering to use.
  GLuint textures[1] = {};
  GLint boundBefore = 0;
  GLint viewportBefore[4] = {};
  matr4 viewBefore{}, projectionBefore{};
  LeftHalfRed content;
};

TEST_F(RenderedHistogramTest, ContentIsScaledIntoTheTextureKeepingItsAspect) {
  int width = 0, height = 0;
  // The content is scaled to fit the 512 texture side while keeping its aspect: 4000 x 3000
  // becomes 512 x 384 (3000 x 512 / 4000), so the red half covers 256 columns.
  const auto pixels =
      HistogramCreator::renderOnTex(framebuffer, &content, textures, 0, 0, {0, 0}, 4000, 3000, 512, &width, &height);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, 384);
  // The returned buffer covers the whole 512 x 512 texture; only the 384 rendered rows are
  // checked.
  const std::vector<uint8_t> texture(pixels.get(), pixels.get() + 512 * 512 * 4);
  EXPECT_TRUE(mendora_test::regionIs(texture, 512, 0, 0, 256, 384, kRed));
  EXPECT_TRUE(mendora_test::regionIs(texture, 512, 256, 0, 512, 384, kClear));
  expectStateAsBefore();
}

TEST_F(RenderedHistogramTest, CountsOnlyTheRenderedRegion) {
  const Histogram h = HistogramCreator::createHist(framebuffer, &content, textures, 0, 0, 7, 4000, 3000, 512, lum);

  // Only the 512 x 384 rendered pixels are counted, not the whole texture.
  EXPECT_EQ(h.total, 512 * 384);
  expectBin(h, 255, 256 * 384, 0, 0, 0);
  expectBin(h, 76, 0, 0, 0, 256 * 384);
  // Bin 0 holds the red count of the clear half, the green and blue counts of every pixel, and the
  // luminance of the clear half; the red half's luminance lands in 76, checked above.
  expectBin(h, 0, 256 * 384, 512 * 384, 512 * 384, 256 * 384);
  expectStateAsBefore();
}

TEST_F(RenderedHistogramTest, IncompleteFramebufferGivesTheEmptyHistogram) {
  // A zero-sized depth attachment makes the caller's framebuffer incomplete.
  GLuint depth = 0;
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  glBindFramebuffer(GL_FRAMEBUFFER, boundBefore);

  testing::internal::CaptureStderr();
  const Histogram h = HistogramCreator::createHist(framebuffer, &content, textures, 0, 0, 7, 4000, 3000, 512, lum);
  // The failure is reported on stderr, and the histogram has no bins.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't create hist "), std::string::npos);

  EXPECT_TRUE(h.bins.empty());
  EXPECT_EQ(h.total, 0);
  // The state is restored even when the histogram fails.
  expectStateAsBefore();
  glDeleteRenderbuffers(1, &depth);
}

TEST_F(RenderedHistogramTest, MissingRendererOrTexturesAreRefused) {
  // A null renderer and a null texture array are each refused with a message, and each gives a
  // histogram with no bins.
  for (auto [renderer, names] : {std::pair<Renderer*, unsigned*>{nullptr, textures}, {&content, nullptr}}) {
    testing::internal::CaptureStderr();
    const Histogram h = HistogramCreator::createHist(framebuffer, renderer, names, 0, 0, 7, 40, 30, 64, lum);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Bad renderer or tex pointer "), std::string::npos);
    EXPECT_TRUE(h.bins.empty());
  }
}

}  // namespace
