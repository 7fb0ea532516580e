// The clone source's sight: its cached picture, the clamp of its side, and the square it covers.
#include "ToolTest.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/Tools/SightCloneCursor.h"
#include "tests/support/GLReadBack.h"

#include <limits>
#include <memory>

namespace mendora_test {
namespace {

// Fixture for the clone-source sight, built on ToolTest so each test has the GL context the
// cursor's resources need.
class SightCursor : public ToolTest {
 protected:
  // Casts whatever ICloneStampCursor::createCursor returns to SightCloneCursor, so these tests
  // rely on the factory making that type; createResources runs before any draw or texture query,
  // and the unique_ptr owns the cursor from here on.
  std::unique_ptr<SightCloneCursor> makeCursor() {
    std::unique_ptr<SightCloneCursor> cursor(static_cast<SightCloneCursor*>(ICloneStampCursor::createCursor()));
    cursor->createResources();
    return cursor;
  }
};

// Every setter returns the cursor, so one chain can set all fields; each point is packed as x * 10
// + y for a single comparison, e.g. (3, 4) gives 34.
TEST_F(SightCursor, SettersChainAndGettersAnswerTheStoredValues) {
  auto cursor = makeCursor();
  cursor->setPosition({3, 4})->setSourceSelected(true)->setSource({5, 6})->setDestinationSelected(true)->setDestination(
      {7, 8});
  cursor->setRadius(9)->setZoom(2)->setTouchActive(true)->setFlow(0.5f)->setFeather(0.25f);
  EXPECT_EQ(cursor->getPosition().x * 10 + cursor->getPosition().y, 34);
  EXPECT_EQ(cursor->getSource().x * 10 + cursor->getSource().y, 56);
  EXPECT_EQ(cursor->getDestination().x * 10 + cursor->getDestination().y, 78);
  EXPECT_TRUE(cursor->isSourceSelected() && cursor->isDestinationSelected() && cursor->isTouchActive());
  EXPECT_EQ(cursor->getRadius(), 9);
  EXPECT_EQ(cursor->getZoom(), 2);
  EXPECT_EQ(cursor->getFlow(), 0.5f);
  EXPECT_EQ(cursor->getFeather(), 0.25f);
}

// A 100 x 100 target with an ortho projection from 0 to 100 on both axes, so one unit is one pixel
// and the position (50, 50) is the centre.
TEST_F(SightCursor, DrawsTwiceRadiusInImagePixelsWithAPictureOfTheScreenSizeMadeOnce) {
  RenderTarget target(100, 100);
  target.clear({0, 0, 0, 0});
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  MyGL::orthoProjectionX(0, 100, 0, 100, -1, 1);
  auto cursor = makeCursor();
  // Radius 20 at zoom 1.5 gives a picture side of 2 * 20 * 1.5 = 60, while the square drawn on the
  // target is 2 * 20 = 40 wide, from 30 to 70 on each axis.
  cursor->setRadius(20)->setZoom(1.5f)->setPosition({50, 50});
  cursor->draw(false);
  // Kept so the second draw can show that the same texture name is reused rather than a new one
  // made.
  const GLuint first = cursor->sightTexture();
  EXPECT_EQ(cursor->textureSide(), 60) << "2 * radius * zoom";
  cursor->draw(false);
  EXPECT_EQ(cursor->sightTexture(), first) << "the same radius and zoom reuse the picture";
  EXPECT_EQ(cursor->textureSide(), 60);

  const std::vector<uint8_t> pixels = target.read();
  // Nothing outside the 40 x 40 square around the position; the ring shows inside it.
  EXPECT_TRUE(regionIs(pixels, 100, 0, 0, 100, 30, {0, 0, 0, 0}, 0));
  // With the band below (y 0 to 30), this band above (y 70 to 100) and the two side bands that
  // follow, the four bands cover everything outside the 30..70 square.
  EXPECT_TRUE(regionIs(pixels, 100, 0, 70, 100, 100, {0, 0, 0, 0}, 0));
  EXPECT_TRUE(regionIs(pixels, 100, 0, 30, 30, 70, {0, 0, 0, 0}, 0));
  EXPECT_TRUE(regionIs(pixels, 100, 70, 30, 100, 70, {0, 0, 0, 0}, 0));
  // Counts pixels in the square whose alpha byte, at offset (y * 100 + x) * 4 + 3 of the RGBA
  // read-back, is not zero.
  int covered = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 30; x < 70; ++x) covered += pixels[(y * 100 + x) * 4 + 3] != 0;
  EXPECT_GT(covered, 40) << "the sight is drawn inside its square";

  // Zoom 3 gives 2 * 20 * 3 = 120, a different screen size, so the cached picture cannot be
  // reused.
  cursor->setZoom(3);
  cursor->draw(false);
  EXPECT_EQ(cursor->textureSide(), 120) << "a new screen size makes a new picture";
}

// The side is twice the radius, at least 2 and at most GL_MAX_TEXTURE_SIZE: 0 and -5 give 2, 7
// gives 14, a radius of maxSide gives maxSide, and 1 << 30 gives maxSide although doubling it
// would not fit an int.
TEST_F(SightCursor, PictureSideIsClampedToWhatTheGLTakes) {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  struct Case {
    int radius;
    int side;
  };
  for (const Case& c : {Case{0, 2}, Case{-5, 2}, Case{1, 2}, Case{7, 14}, Case{maxSide, maxSide}, Case{1 << 30, maxSide}}) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(SightCloneCursor::textureSideFor(c.radius), c.side);
  }
}

// The radius on screen stays an int whatever brush and zoom multiply to.
TEST_F(SightCursor, ScreenRadiusStaysWithinIntsRange) {
  // The product saturates: 20 * 1.5 = 30, 7 * 0.5 = 3.5 drops to 3, products beyond the int range
  // give INT_MAX or INT_MIN by sign, an infinite zoom gives INT_MAX, and a NaN zoom gives 0.
  constexpr int KMax = std::numeric_limits<int>::max();
  struct Case {
    int radius;
    float zoom;
    int screen;
  };
  for (const Case& c : {Case{20, 1.5f, 30}, Case{7, 0.5f, 3}, Case{1 << 30, 8.0f, KMax}, Case{KMax, 1e30f, KMax},
                        Case{-(1 << 30), 8.0f, std::numeric_limits<int>::min()},
                        Case{5, std::numeric_limits<float>::infinity(), KMax},
                        Case{5, std::numeric_limits<float>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(testing::Message() << c.radius << " x " << c.zoom);
    EXPECT_EQ(SightCloneCursor::screenRadius(c.radius, c.zoom), c.screen);
  }
}

// The second release finds nothing left to delete; it must leave the texture name at 0 and raise
// no GL error.
TEST_F(SightCursor, ReleaseDeletesOnlyWhatExists) {
  auto cursor = makeCursor();
  cursor->releaseResources();
  cursor->releaseResources();
  EXPECT_EQ(cursor->sightTexture(), 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace mendora_test
