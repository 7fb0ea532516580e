// A tutorial article in the real program: picked from the tutorials list, its video playing in the
// article's video area, and "Read more" opening the full text with its step groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"

namespace tutorial_article_end_to_end_test {
namespace {

using testsupport::DrivenProcess;

// The window pixels where pictures differ, as the smallest rectangle holding them all.
struct TutorialArticleChangedArea {
  int left, top, right, bottom;  // right and bottom exclusive
};

std::optional<TutorialArticleChangedArea> tutorialArticleChangedArea(const platform::PlatformImage& a,
                                                                     const platform::PlatformImage& b) {
  std::optional<TutorialArticleChangedArea> area;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (!area) area = TutorialArticleChangedArea{x, y, x + 1, y + 1};
      area->left = std::min(area->left, x), area->top = std::min(area->top, y);
      area->right = std::max(area->right, x + 1), area->bottom = std::max(area->bottom, y + 1);
    }
  return area;
}

// Where the article shows its video in the test's 640 x 480 tablet window: centred in the page,
// under the navigation bar, above the short steps.
constexpr TutorialArticleChangedArea kTutorialArticleVideoArea{80, 44, 560, 302};

class TutorialArticleEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    // Not the first start: no welcome over the start screen.
    const std::filesystem::path config = folder.path() / "XDG_CONFIG_HOME" / "mendora";
    std::filesystem::create_directories(config);
    platform::UserDefaults defaults((config / "defaults").string());
    defaults.setObject("firstTimeOpened_4_0", platform::PropertyList::string("NO"));
    ASSERT_TRUE(defaults.synchronize());
  }

  std::shared_ptr<platform::PlatformImage> screenshot(DrivenProcess& child, const std::string& name) {
    return testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), "tutorial_article_" + name));
  }

  testsupport::TemporaryFolder folder;
};

TEST_F(TutorialArticleEndToEnd, TheArticlePlaysItsVideoAndReadMoreOpensTheFullText) {
  DrivenProcess child(MENDORA_PROGRAM, {}, testsupport::offscreenProgramEnvironment(folder.path()));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.perform("click-text Tutorials") && child.perform("wait-still")) << child.transcript();
  // The article's video never rests: what the test waits for is the article's slide having ended.
  ASSERT_TRUE(child.perform("click-text Removing Unwanted Objects") && child.perform("wait-animations"))
      << child.transcript();
  // The collapsed article: its short steps under the video.
  ASSERT_TRUE(child.perform("wait-text Mark an object with Lasso or Brush.")) << child.transcript();

  // The still gives way to the playing video once the player is ready, which a busy machine
  // delays: while the still fades, the change spans the still's frame, a little taller than the
  // video. Pairs of pictures half a second apart, until one shows the video alone moving.
  std::optional<TutorialArticleChangedArea> changed;
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
  do {
    const auto first = screenshot(child, "playing_1.png");
    // The frames are the point here: the video plays on between the two pictures.
    ASSERT_TRUE(child.perform("wait-frames 30")) << child.transcript();
    const auto second = screenshot(child, "playing_2.png");
    ASSERT_TRUE(first && second) << child.transcript();
    changed = tutorialArticleChangedArea(*first, *second);
  } while (!(changed && changed->bottom <= kTutorialArticleVideoArea.bottom) && !deadline.passed());
  ASSERT_TRUE(changed) << "the video moves";
  // Nothing but the video moves: the short steps and the button below it stay still.
  EXPECT_GE(changed->left, kTutorialArticleVideoArea.left);
  EXPECT_GE(changed->top, kTutorialArticleVideoArea.top);
  EXPECT_LE(changed->right, kTutorialArticleVideoArea.right);
  EXPECT_LE(changed->bottom, kTutorialArticleVideoArea.bottom);

  ASSERT_TRUE(child.perform("click-text Read more")) << child.transcript();
  // The last step group stands only in the full text: the short steps stop before it.
  EXPECT_TRUE(child.perform("wait-text Step 4")) << child.transcript();
  EXPECT_TRUE(child.perform("wait-text How to remove unwanted objects")) << child.transcript();
  // For a person to look at, once the text has opened out (the video plays on).
  EXPECT_TRUE(child.perform("wait-animations")) << child.transcript();
  screenshot(child, "read_more.png");
}

}  // namespace
}  // namespace tutorial_article_end_to_end_test
