// The bundle's videos as the screens play them: found by name, moving, no wider than 640 points,
// and their ".jpg" stills showing their first frames.
#include "platform/Bundle.h"
#include "platform/PlatformImage.h"
#include "platform/ui/MoviePlayer.h"
#include "platform/ui/MoviePlayerView.h"
#include "tests/platform/ui/MoviePlayer/MoviePlayerTestSupport.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cstdlib>
#include <string>

namespace {

// A bundle video and the still the screens show until it plays (named apart for some videos).
struct MoviePlayerBundleVideo {
  const char* video;
  const char* still;
};

class MoviePlayerBundleVideosTest : public movie_player_test::MoviePlayerFixture,
                                    public testing::WithParamInterface<MoviePlayerBundleVideo> {};

// The largest mean difference of the colour channels (0 to 255) over blocks of 16 x 16 pixels:
// codec noise averages out in a block, a hand or an object that is there in one picture only does not.
double largestMoviePlayerBlockDifference(const movie_player_test::DrawnPicture& drawn, const platform::PlatformImage& still) {
  constexpr int kBlock = 16;
  double largest = 0;
  for (int by = 0; by + kBlock <= drawn.height; by += kBlock)
    for (int bx = 0; bx + kBlock <= drawn.width; bx += kBlock) {
      double sum = 0;
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x) {
          const std::array<uint8_t, 4> expected = still.pixel(x, y);
          const std::vector<uint8_t> actual = drawn.pixel(x, y);
          for (int c = 0; c < 3; ++c) sum += std::abs(int(actual[c]) - int(expected[c]));
        }
      largest = std::max(largest, sum / (3.0 * kBlock * kBlock));
    }
  return largest;
}

TEST_P(MoviePlayerBundleVideosTest, PlaysFromItsStillOnwards) {
  const std::string name = GetParam().video;
  const std::string stillPath = platform::Bundle::mainBundle().pathForResource(GetParam().still, "jpg");
  ASSERT_FALSE(stillPath.empty()) << "no still for " << name;
  const std::shared_ptr<platform::PlatformImage> still = platform::PlatformImage::fromFile(stillPath);
  ASSERT_TRUE(still);
  ASSERT_LE(still->width(), 640);

  ui::MoviePlayer player;
  player.view()->setFrame({0, 0, double(still->width()), double(still->height())});
  player.setContentURL(ui::bundleMovieURL(name, "mp4"));
  player.prepareToPlay();
  auto& view = dynamic_cast<ui::MoviePlayerView&>(*player.view());
  ASSERT_TRUE(runUntil([&] { return view.frame() != nullptr; }));
  EXPECT_EQ(cairo_image_surface_get_width(view.frame().get()), still->width());
  EXPECT_EQ(cairo_image_surface_get_height(view.frame().get()), still->height());

  // Two lossy encodings of one picture: a few levels apart in every block.
  const movie_player_test::DrawnPicture first = movie_player_test::drawnPicture(view);
  EXPECT_LT(largestMoviePlayerBlockDifference(first, *still), 12.0);

  player.play();
  EXPECT_TRUE(runUntil([&] { return largestMoviePlayerBlockDifference(movie_player_test::drawnPicture(view), *still) > 40; }))
      << name << " shows no motion";
}

INSTANTIATE_TEST_SUITE_P(Videos, MoviePlayerBundleVideosTest,
                         testing::Values(MoviePlayerBundleVideo{"welcome_quick fix", "welcome_quick_repair_frame"},
                                         MoviePlayerBundleVideo{"welcome_lines", "welcome_lines_frame"},
                                         MoviePlayerBundleVideo{"welcome_blemishes_with_cats", "girl_with_cats"},
                                         MoviePlayerBundleVideo{"Mendora_video_tutorial", "Mendora_video_tutorial"},
                                         MoviePlayerBundleVideo{"tutorials_removing object", "tut_removing_object_frame"},
                                         MoviePlayerBundleVideo{"tutorials_removing lines", "tut_removing_lines_frame"},
                                         MoviePlayerBundleVideo{"tutorials_removing_blemishes",
                                                                "tut_removing_blemishes_frame"},
                                         MoviePlayerBundleVideo{"tutorials_removing small object_quickly",
                                                                "tut_removing_small_object_quickly_frame"},
                                         MoviePlayerBundleVideo{"tutorials_using clone stamp", "tut_using_clone_stamp_frame"}));

}  // namespace
