// Text, value-tree, help and click forms of the image path parameter.
#include "algotest/algotest/ImagePathParameterDescriptor.h"

#include <gtest/gtest.h>

#include "algotest/sysutils/DatObject.h"

namespace algotest {
namespace {

class ImagePathParameter : public testing::Test {
 protected:
  // path is declared before descriptor, so the bound value is constructed first.
  ImagePathParameter() : descriptor(path, "ImagePath") { descriptor.define("path", "the drawn wire"); }

  ImagePath path;
  ParameterDescriptorImpl<ImagePath> descriptor;
};

// Parsing echoes the input and each point read to stdout. It stops at the first malformed point,
// yet still returns true and leaves the path finished: "(3;4)" keeps only (1,2).
TEST_F(ImagePathParameter, TextForms) {
  struct Case {
    const char* text;
    ImagePath after;
    const char* printed;
  };
  const Case cases[] = {
      {"", {}, "Reading path from []\n"},
      {" (1,2) (3,-4)", {{1, 2}, {3, -4}}, "Reading path from [ (1,2) (3,-4)]\nRead 1,2\nRead 3,-4\n"},
      {"(1,2)(3;4)(5,6)", {{1, 2}}, "Reading path from [(1,2)(3;4)(5,6)]\nRead 1,2\n"},
  };
  for (const Case& c : cases) {
    // The value and the descriptor's own state are reset separately for each case.
    path.clear();
    descriptor.clear();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(descriptor.fromString(c.text)) << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(path, c.after) << c.text;
    EXPECT_TRUE(descriptor.isFinished());
  }

  // Reading appends; printing puts a blank before every point.
  path = {{9, 9}};
  testing::internal::CaptureStdout();
  descriptor.fromString("(1,1)");
  testing::internal::GetCapturedStdout();
  // fromString appends to the points already held rather than replacing them.
  EXPECT_EQ(path, (ImagePath{{9, 9}, {1, 1}}));
  EXPECT_EQ(descriptor.toString(), " (9,9) (1,1)");
}

TEST_F(ImagePathParameter, ValueTreeRoundTrip) {
  path = {{1, 2}, {-3, 40}};
  sysutils::DatObject node;
  node.setValue(5);
  descriptor.saveToDatobject(node);
  // Saving drops the node's value and writes one child per point, each with x and y children. The
  // second point's y is 40.
  EXPECT_EQ(node.getValue(), nullptr) << "saving clears the node";
  ASSERT_EQ(node.getSubobjectsCount(), 2u);
  EXPECT_EQ(node.getSubobjectOrDefault(1UL)->getSubobject("y")->getValue()->getIntValue(), 40);

  path = {{7, 7}, {7, 7}, {7, 7}};
  descriptor.clear();
  // Reading replaces the three points held before.
  descriptor.readFromDatobject(node);
  EXPECT_EQ(path, (ImagePath{{1, 2}, {-3, 40}}));
  EXPECT_TRUE(descriptor.isFinished());

  // Points are read by position; missing values give 0.
  sysutils::DatObject sparse;
  // Child 0 has only a y child (index 1) set to 6, so it reads as (0,6). The empty child 1 reads
  // as (0,0).
  sparse.addOrGet(0UL)->addOrGet(1UL)->setValue(6);
  sparse.addOrGet(1UL);
  descriptor.readFromDatobject(sparse);
  EXPECT_EQ(path, (ImagePath{{0, 6}, {0, 0}}));
}

TEST_F(ImagePathParameter, HelpTexts) {
  path = {{1, 2}};
  // Name, "=", the printed path with its leading blank, then the description; hence the two
  // blanks.
  EXPECT_EQ(descriptor.getHelpText(), "path=  (1,2) the drawn wire");
  EXPECT_EQ(descriptor.getNextClickHelpText(), "path finished");
  descriptor.clear();
  EXPECT_EQ(descriptor.getNextClickHelpText(),
            "click on the image to define the next point of the path or press '.' to stop");
}

// The close radius is 8, compared as a squared distance against 64 from the last point. With one
// point, a nearby click still appends. With three points, a click within the radius finishes the
// path without adding a point.
TEST_F(ImagePathParameter, ClicksNearTheLastPointFinishOnlyFromTwoPoints) {
  descriptor.setDefault();
  EXPECT_FALSE(descriptor.isReady());
  descriptor.click({10, 10}, KParameterEditPointer);
  descriptor.click({12, 10}, KParameterEditPointer);  // within 8 of the only point: still appended
  EXPECT_EQ(path, (ImagePath{{10, 10}, {12, 10}}));
  EXPECT_FALSE(descriptor.isFinished());

  descriptor.click({40, 10}, KParameterEditPointer);
  descriptor.move({45, 16}, KParameterEditPointer);  // 5² + 6² = 61 <= 64
  EXPECT_TRUE(descriptor.isPathClosed());
  descriptor.move({46, 16}, KParameterEditPointer);  // 6² + 6² = 72 > 64
  EXPECT_FALSE(descriptor.isPathClosed());
  descriptor.click({45, 16}, KParameterEditPointer);
  EXPECT_TRUE(descriptor.isFinished());
  EXPECT_EQ(path.size(), 3u) << "the finishing click adds no point";

  // displace moves every point of the path by the same amount.
  descriptor.displace(1, -1);
  EXPECT_EQ(path, (ImagePath{{11, 9}, {13, 9}, {41, 9}}));

  // Rollback reopens the finished path and removes its last point. On an empty path it has nothing
  // to undo.
  EXPECT_TRUE(descriptor.rollback());
  EXPECT_FALSE(descriptor.isFinished());
  EXPECT_EQ(path.size(), 2u);
  path.clear();
  EXPECT_FALSE(descriptor.rollback());

  // stop_adding_more makes the path ready without a closing click.
  descriptor.stop_adding_more();
  EXPECT_TRUE(descriptor.isReady());
}

TEST_F(ImagePathParameter, FarCursorIsNeverWithinTheCloseRadius) {
  // 65,536² overflows 32 bits to exactly 0; the distance must not wrap.
  path = {{0, 0}, {10, 0}};
  // The x offset alone is 65,536, then both offsets, then coordinates whose differences from the
  // last point lie outside the int range. None of them counts as near.
  descriptor.move({10 + 65536, 0}, KParameterEditPointer);
  EXPECT_FALSE(descriptor.isPathClosed());
  descriptor.move({10 + 65536, 65536}, KParameterEditPointer);
  EXPECT_FALSE(descriptor.isPathClosed());
  descriptor.move({-2147483647, 2147483647}, KParameterEditPointer);
  EXPECT_FALSE(descriptor.isPathClosed());
}

}  // namespace
}  // namespace algotest
