// Zhang-Suen thinning of trimap foregrounds.
#include "algotest/algorithms/selection/ZhangZuenAlgorithm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace image_algorithm {
namespace {

// Writes label(x, y) into every cell of a fresh width x height mask.
GCMask makeMask(int width, int height, const std::function<uint8_t(int, int)>& label) {
  GCMask mask(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      mask.at(x, y) = label(x, y);
    }
  }
  return mask;
}

// Both masks start as copies of the input. DoTransformImpl uses scratch as working space and
// result holds the thinned mask.
GCMask thinned(const GCMask& mask) {
  GCMask scratch = mask;
  GCMask result = mask;
  ZhangZuenAlgorithm::DoTransformImpl(&scratch, &result);
  return result;
}

// One digit per cell and one line per row, for failure messages. It prints readably only for
// labels 0..9.
std::string picture(const GCMask& mask) {
  std::string text;
  for (int y = 0; y < mask.getHeight(); ++y) {
    for (int x = 0; x < mask.getWidth(); ++x) {
      text += static_cast<char>('0' + mask.at(x, y));
    }
    text += '\n';
  }
  return text;
}

// Foreground pixels, and whether they form one 8-connected piece.
bool isOneConnectedPiece(const GCMask& mask, int& count) {
  std::vector<bool> seen(mask.getWidth() * mask.getHeight(), false);
  std::vector<std::pair<int, int>> stack;
  count = 0;
  for (int y = 0; y < mask.getHeight(); ++y) {
    for (int x = 0; x < mask.getWidth(); ++x) {
      if (GCMask::isForeground(mask.at(x, y))) {
        ++count;
        if (stack.empty() && !seen[y * mask.getWidth() + x]) {
          stack.push_back({x, y});
        }
      }
    }
  }
  int reached = 0;
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    // Out-of-range, already-seen and non-foreground cells are dropped when popped rather than when
    // pushed. That is why pushing all nine offsets, including the pixel itself, is harmless.
    if (x < 0 || y < 0 || x >= mask.getWidth() || y >= mask.getHeight() || seen[y * mask.getWidth() + x] ||
        !GCMask::isForeground(mask.at(x, y))) {
      continue;
    }
    seen[y * mask.getWidth() + x] = true;
    ++reached;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        stack.push_back({x + dx, y + dy});
      }
    }
  }
  return reached == count;
}

// A 5 x 5 square labelled 3 sits on a background labelled 2. The skeleton must be connected, hold
// 1 to 5 pixels, and lie inside the central 3 x 3 (columns and rows 3..5).
TEST(ZhangZuenAlgorithm, FilledSquareShrinksToASmallConnectedSkeletonInside) {
  const GCMask square = makeMask(9, 9, [](int x, int y) -> uint8_t { return x >= 2 && x <= 6 && y >= 2 && y <= 6 ? 3 : 2; });
  const GCMask skeleton = thinned(square);
  int count = 0;
  EXPECT_TRUE(isOneConnectedPiece(skeleton, count)) << picture(skeleton);
  EXPECT_GE(count, 1);
  EXPECT_LE(count, 5) << picture(skeleton);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const uint8_t label = skeleton.at(x, y);
      if (x < 3 || x > 5 || y < 3 || y > 5) {
        EXPECT_NE(label, 3) << "(" << x << "," << y << ")\n" << picture(skeleton);
      }
      // Removed pixels become 0; background keeps its own value.
      if (square.at(x, y) == 2) {
        EXPECT_EQ(label, 2);
      }
    }
  }
}

// A one-pixel-wide line labelled 1 has nothing left to remove and must come back unchanged.
TEST(ZhangZuenAlgorithm, ThinLinesAndEmptyMasksStayAsTheyAre) {
  const GCMask line = makeMask(9, 5, [](int x, int y) -> uint8_t { return y == 2 && x >= 1 && x <= 7 ? 1 : 0; });
  EXPECT_EQ(picture(thinned(line)), picture(line));

  // The columns alternate between labels 0 and 2. The false results and the unchanged copy show
  // that neither label is thinned here, and that Iteration1 writes every input cell into the fresh
  // out mask.
  const GCMask empty = makeMask(6, 4, [](int x, int) -> uint8_t { return x % 2 == 0 ? 0 : 2; });
  GCMask out(6, 4);
  EXPECT_FALSE(ZhangZuenAlgorithm::Iteration1(&empty, &out, 0));
  EXPECT_EQ(picture(out), picture(empty));
  EXPECT_FALSE(ZhangZuenAlgorithm::Iteration2(&empty, &out, 0));
}

TEST(ZhangZuenAlgorithm, ForegroundAtTheMaskEdgeThinsAsIfSurroundedByBackground) {
  // A mask that is all foreground must give the same skeleton as the same square inside a larger
  // background mask: neighbours beyond the edge count as background.
  const GCMask full = makeMask(7, 5, [](int, int) -> uint8_t { return 3; });
  // The same 7 x 5 square is placed at offset (2, 2) in an 11 x 9 mask of label 0, hence the + 2
  // when the two skeletons are compared.
  const GCMask padded = makeMask(11, 9, [](int x, int y) -> uint8_t { return x >= 2 && x <= 8 && y >= 2 && y <= 6 ? 3 : 0; });
  const GCMask fullSkeleton = thinned(full);
  const GCMask paddedSkeleton = thinned(padded);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(fullSkeleton.at(x, y), paddedSkeleton.at(x + 2, y + 2))
          << "(" << x << "," << y << ")\n" << picture(fullSkeleton) << "\n" << picture(paddedSkeleton);
    }
  }
  int count = 0;
  EXPECT_TRUE(isOneConnectedPiece(fullSkeleton, count));
  EXPECT_GE(count, 1);
}

// Each sub-step reads the untouched bar and writes into its own fresh mask. It writes the given
// value 2 where it removes a pixel and returns true because something was removed, while the
// middle row y = 3 survives both.
TEST(ZhangZuenAlgorithm, SubStepsRemoveOppositeSidesAndWriteTheGivenValue) {
  // A 3-pixel-thick bar: sub-step 1 peels the bottom/right side, sub-step 2 the top/left side.
  const GCMask bar = makeMask(9, 7, [](int x, int y) -> uint8_t { return x >= 1 && x <= 7 && y >= 2 && y <= 4 ? 1 : 0; });
  GCMask first(9, 7);
  GCMask second(9, 7);
  EXPECT_TRUE(ZhangZuenAlgorithm::Iteration1(&bar, &first, 2));
  EXPECT_TRUE(ZhangZuenAlgorithm::Iteration2(&bar, &second, 2));
  EXPECT_EQ(first.at(4, 4), 2);   // bottom row removed by the first
  EXPECT_EQ(first.at(4, 2), 1);   // top row kept by the first
  EXPECT_EQ(second.at(4, 2), 2);  // top row removed by the second
  EXPECT_EQ(second.at(4, 4), 1);
  EXPECT_EQ(first.at(4, 3), 1);
  EXPECT_EQ(second.at(4, 3), 1);
}

}  // namespace
}  // namespace image_algorithm
