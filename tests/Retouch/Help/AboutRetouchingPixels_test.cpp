// The retouching article drawn in a window on a phone, scrolled to its first pictures, against a
// reference a person looked at.
#include "AboutPagesFixture.h"

#include <gtest/gtest.h>

namespace {

class AboutRetouchingPixels : public AboutPagesTest {};

TEST_F(AboutRetouchingPixels, TheArticleOnAPhone) {
  useDevice(platform::UserInterfaceIdiom::Phone, {375, 667});
  AboutRetouching& article = pushAboutRetouching();
  article.tableView().scrollToRow({1, 0}, ui::TableViewScrollPosition::Top, false);
  advance(1.0);
  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("about_retouching_phone.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "about_retouching_phone"));
}

}  // namespace
