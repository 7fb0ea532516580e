// Brush refinement of a selection to the object under it.
#include "algotest/algorithms/selection/OptimizeSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ProgressRecorder.h"
#include "SelectionImageFixtures.h"

namespace image_algorithm {
namespace {

// A disc in pixel coordinates. distance is the Euclidean distance from (x, y) to the centre, and a
// pixel counts as inside when that distance is <= radius.
struct Disc {
  double cx;
  double cy;
  double radius;
  double distance(int x, int y) const { return std::hypot(x - cx, y - cy); }
};

// A dark disc object on a light background; the selection is a larger disc (a rough brush
// stroke); pixels far from it carry alpha 240 (unselected) so that a rewrite to 255 shows.
std::unique_ptr<image::CImage> brushedObject(int width, int height, const Disc& object, const Disc& brush) {
  // The brush decides the alpha (128 inside, 240 outside) and the object decides the colour, so
  // selection and content can be placed independently.
  return image::testing::makeImage(width, height, [&](int x, int y) -> std::array<unsigned char, 4> {
    const unsigned char alpha = brush.distance(x, y) <= brush.radius ? 128 : 240;
    return object.distance(x, y) <= object.radius ? std::array<unsigned char, 4>{50, 40, 35, alpha}
                                                  : std::array<unsigned char, 4>{210, 220, 200, alpha};
  });
}

struct CentreOfSelection {
  double x = 0;
  double y = 0;
};

// Averages the coordinates of every pixel for which isSelected holds. count is the divisor, so
// callers pass images with at least one selected pixel.
CentreOfSelection centreOfSelection(const image::CImage& image) {
  CentreOfSelection centre;
  int count = 0;
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) {
      if (image.isSelected(x, y)) {
        centre.x += x;
        centre.y += y;
        ++count;
      }
    }
  }
  centre.x /= count;
  centre.y /= count;
  return centre;
}

// The brush centre (510, 290) with radius 100 gives the box 410..610 by 190..390. Outside it alpha
// must stay 240. Inside it, pixels more than factor inside the object keep 128, pixels more than 2
// * factor outside become 255, and the ring between may be either, because the refinement works on
// a reduced image.
TEST(OptimizeSelectionTest, ABrushedSelectionShrinksToTheObjectAndStaysInItsBox) {
  // 1000 pixels wide: reduced by 3.
  const Disc object{500, 300, 60};
  const Disc brush{510, 290, 100};
  auto image = brushedObject(1000, 600, object, brush);
  OptimizeSelection(image.get());

  // Matches the reduction of 3 for a 1000-pixel width. It sets the width of the tolerated ring at
  // one reduced block inside the edge and two outside.
  const int factor = 3;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 1000; ++x) {
      const unsigned char alpha = image->pixel(x, y)[3];
      const bool inBox = x >= 410 && x <= 610 && y >= 190 && y <= 390;
      if (!inBox) {
        ASSERT_EQ(alpha, 240) << x << "," << y;
      } else if (object.distance(x, y) < object.radius - factor) {
        ASSERT_EQ(alpha, 128) << x << "," << y;
      } else if (object.distance(x, y) > object.radius + 2 * factor) {
        ASSERT_EQ(alpha, 255) << x << "," << y;
      } else {
        ASSERT_TRUE(alpha == 128 || alpha == 255) << x << "," << y;
      }
    }
  }
}

TEST(OptimizeSelectionTest, TheRefinedSelectionLinesUpWithTheObjectWhateverTheBoxOffset) {
  // 2000 pixels wide: reduced by 6. A box starting 5 pixels into a reduced block must not move the
  // result by those 5 pixels.
  const Disc object{711, 410.5, 40};
  const Disc brush{711, 410.5, 70};  // box from (641, 341), both 5 pixels into a block
  // 641 = 6 * 106 + 5 and 341 = 6 * 56 + 5, so both box corners fall 5 pixels into a 6-pixel
  // block.
  ASSERT_EQ(641 % 6, 5);
  ASSERT_EQ(341 % 6, 5);
  auto image = brushedObject(2000, 900, object, brush);
  OptimizeSelection(image.get());
  const CentreOfSelection centre = centreOfSelection(*image);
  // A 2.5-pixel tolerance is less than the 5-pixel offset, so a result that moved with the block
  // grid would fail.
  EXPECT_NEAR(centre.x, object.cx, 2.5);
  EXPECT_NEAR(centre.y, object.cy, 2.5);
}

// Brush and object are the same disc, with box 100..200 by 70..170. The disc must stay 128, box
// pixels more than 1.5 beyond the radius become 255, and everything outside the box stays 240. The
// thin ring just outside the radius is not checked.
TEST(OptimizeSelectionTest, ASelectionOnTheOutlineKeepsItsShape) {
  const Disc object{150, 120, 50};
  auto image = brushedObject(300, 240, object, object);
  OptimizeSelection(image.get());
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 300; ++x) {
      const double distance = object.distance(x, y);
      const bool inBox = x >= 100 && x <= 200 && y >= 70 && y <= 170;
      if (distance <= object.radius) {
        ASSERT_EQ(image->pixel(x, y)[3], 128) << x << "," << y;
      } else if (inBox && distance > object.radius + 1.5) {
        ASSERT_EQ(image->pixel(x, y)[3], 255) << x << "," << y;
      } else if (!inBox) {
        ASSERT_EQ(image->pixel(x, y)[3], 240) << x << "," << y;
      }
    }
  }
}

// The recorder lives only inside the inner block, so the previous hook is back before the second
// run. The first run must report exactly these nine marks in this order.
TEST(OptimizeSelectionTest, ReportsTheRefinementMarksAndLeavesAnUnselectedImageAlone) {
  const Disc object{60, 50, 20};
  const Disc brush{60, 50, 30};
  auto image = brushedObject(120, 100, object, brush);
  {
    testing::ProgressRecorder recorder;
    OptimizeSelection(image.get());
    EXPECT_EQ(recorder.reported(), (std::vector<double>{0.02, 0.05, 0.1, 0.12, 0.15, 0.18, 0.21, 0.25, 0.29}));
  }

  // A radius of -1 puts no pixel inside the brush, so nothing is selected and every alpha must
  // stay at 240.
  auto unselected = brushedObject(120, 100, object, Disc{0, 0, -1});
  OptimizeSelection(unselected.get());
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(unselected->pixel(x, y)[3], 240);
    }
  }
}

}  // namespace
}  // namespace image_algorithm
