// The draw buffer region's session form.
#include "OpenGL/PhotoEditor/TDrawBufferRegion.h"

#include <gtest/gtest.h>

#include "SessionText.h"

namespace {

TEST(DrawBufferRegion, SessionFormRoundTripsTheFourKeysInOrder) {
  TDrawBufferRegion region(12, -3, 1024, 7);
  const std::string text = mendora_test::writeSession("region", region);
  // Each key is searched as its whole element, so a wrong type or value gives npos.
  const size_t x = text.find("<draw_buffer_x type=\"int\" value=\"12\"/>");
  const size_t y = text.find("<draw_buffer_y type=\"int\" value=\"-3\"/>");
  const size_t w = text.find("<draw_buffer_w type=\"int\" value=\"1024\"/>");
  const size_t h = text.find("<draw_buffer_h type=\"int\" value=\"7\"/>");
  // Only h is asserted to be found. If any other key is missing, its npos is the largest size_t
  // and makes the order check below fail.
  ASSERT_NE(h, std::string::npos) << text;
  EXPECT_TRUE(x < y && y < w && w < h) << text;
  EXPECT_NE(text.find("TDrawBufferRegion"), std::string::npos) << text;

  // A default-built region is restored from the saved text under the same key.
  TDrawBufferRegion restored;
  ASSERT_TRUE(mendora_test::readSession(text, "region", restored));
  EXPECT_EQ(restored.x, 12);
  EXPECT_EQ(restored.y, -3);
  EXPECT_EQ(restored.w, 1024);
  EXPECT_EQ(restored.h, 7);
}

}  // namespace
