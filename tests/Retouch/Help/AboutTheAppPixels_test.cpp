// The about page drawn in a window on a phone, against a reference a person looked at.
#include "AboutPagesFixture.h"

#include <gtest/gtest.h>

namespace {

class AboutTheAppPixels : public AboutTheAppTest {};

TEST_F(AboutTheAppPixels, ThePageOnAPhone) {
  useDevice(platform::UserInterfaceIdiom::Phone, {375, 667});
  pushAboutTheApp();
  advance(1.0);
  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("about_the_app_phone.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "about_the_app_phone"));
}

}  // namespace
