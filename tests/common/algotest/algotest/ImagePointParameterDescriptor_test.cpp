// Text, value-tree, help and click forms of the image point parameter.
#include "algotest/algotest/ImagePointParameterDescriptor.h"

#include <gtest/gtest.h>

#include "algotest/sysutils/DatObject.h"

namespace algotest {
namespace {

class ImagePointParameter : public testing::Test {
 protected:
  // point is declared before descriptor, so the bound value is constructed first.
  ImagePointParameter() : descriptor(point, "ImagePoint") { descriptor.define("start", "where the wire starts"); }

  ImagePoint point{5, 6};
  ParameterDescriptorImpl<ImagePoint> descriptor;
};

// Accepts "(int,int)" with blanks or tabs inside and ignores trailing text. Any other form prints
// an error and returns false, leaving the point unchanged and undefined.
TEST_F(ImagePointParameter, TextForms) {
  struct Case {
    const char* text;
    bool accepted;
    ImagePoint after;
    const char* printed;
  };
  const Case cases[] = {
      {"(3,4)", true, {3, 4}, "Reading start from [(3,4)]\n"},
      {"  ( -3 ,\t4 )  trailing", true, {-3, 4}, "Reading start from [  ( -3 ,\t4 )  trailing]\n"},
      {"(3;4)", false, {5, 6}, "Reading start from [(3;4)]\nExpected to read (int,int) but failed\n"},
      {"3,4", false, {5, 6}, "Reading start from [3,4]\nExpected to read (int,int) but failed\n"},
      {"(3,4", false, {5, 6}, "Reading start from [(3,4]\nExpected to read (int,int) but failed\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from the same point and an undefined state.
    point = {5, 6};
    descriptor.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(descriptor.fromString(c.text), c.accepted) << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(point, c.after) << c.text;
    EXPECT_EQ(descriptor.isFinished(), c.accepted) << "a failed parse leaves the point undefined: " << c.text;
  }
  point = {-7, 12};
  // Unlike the path, the printed point ends with a newline.
  EXPECT_EQ(descriptor.toString(), "(-7,12)\n");
}

TEST_F(ImagePointParameter, ValueTreeKeepsDefinedAndUndefinedPoints) {
  sysutils::DatObject node;
  point = {31, -2};
  // x and y are saved as children 0 and 1.
  descriptor.saveToDatobject(node);
  ASSERT_EQ(node.getSubobjectsCount(), 2u);
  EXPECT_EQ(node.getSubobjectOrDefault(0UL)->getValue()->getIntValue(), 31);
  point = {0, 0};
  descriptor.clear();
  descriptor.readFromDatobject(node);
  EXPECT_EQ(point, (ImagePoint{31, -2}));
  EXPECT_TRUE(descriptor.isFinished());

  // An undefined point is saved as one empty child and read back undefined, the point untouched.
  sysutils::DatObject undefinedNode;
  // The stale child shows that saving drops what the node held before.
  undefinedNode.addOrGet("stale")->setValue(1);
  descriptor.clear();
  descriptor.saveToDatobject(undefinedNode);
  EXPECT_EQ(undefinedNode.getSubobjectsCount(), 1u);
  EXPECT_EQ(undefinedNode.getSubobject("stale"), nullptr);
  // The click defines the point, so the read below must mark it undefined again. The point's
  // values are then left at (1,2).
  descriptor.click({8, 9}, KParameterEditPointer);
  point = {1, 2};
  descriptor.readFromDatobject(undefinedNode);
  EXPECT_FALSE(descriptor.isFinished());
  EXPECT_EQ(point, (ImagePoint{1, 2}));

  // Children without values read as 0.
  sysutils::DatObject bare;
  // A bare node holding only a valueless child 1 reads both coordinates as 0 and makes the point
  // defined.
  bare.addOrGet(1UL);
  descriptor.readFromDatobject(bare);
  EXPECT_EQ(point, (ImagePoint{0, 0}));
  EXPECT_TRUE(descriptor.isFinished());
}

TEST_F(ImagePointParameter, HelpTexts) {
  point = {3, 4};
  // Name, "=", the point and the description with single blanks; the newline of toString does not
  // appear.
  EXPECT_EQ(descriptor.getHelpText(), "start= (3,4) where the wire starts");
  EXPECT_EQ(descriptor.getNextClickHelpText(), "click on the image to define a point");
  EXPECT_EQ(descriptor.getTypeName(), "ImagePoint");
}

TEST_F(ImagePointParameter, ClickEditing) {
  EXPECT_TRUE(descriptor.isFinished()) << "a new point starts out defined";
  EXPECT_TRUE(descriptor.isImageParameter());
  // The pointer edit mode is reported as unsupported, yet the click and move calls below in that
  // mode still change the point.
  EXPECT_FALSE(descriptor.supportsEditMode(KParameterEditPointer));

  // setDefault makes the point undefined but keeps its values.
  descriptor.setDefault();
  EXPECT_FALSE(descriptor.isReady());
  EXPECT_EQ(point, (ImagePoint{5, 6})) << "clearing keeps the point";

  // Moving tracks the cursor without defining the point, so there is nothing to roll back.
  descriptor.move({10, 11}, KParameterEditPointer);
  EXPECT_EQ(point, (ImagePoint{10, 11}));
  EXPECT_FALSE(descriptor.isFinished()) << "moving does not define";
  EXPECT_FALSE(descriptor.rollback());

  // A click defines the point at (12,13), and displacing by (-2,7) gives (10,20).
  descriptor.click({12, 13}, KParameterEditPointer);
  EXPECT_TRUE(descriptor.isReady());
  descriptor.displace(-2, 7);
  EXPECT_EQ(point, (ImagePoint{10, 20}));

  // Rollback undefines the point and resets it to (0,0).
  EXPECT_TRUE(descriptor.rollback());
  EXPECT_EQ(point, (ImagePoint{0, 0}));
  EXPECT_FALSE(descriptor.isFinished());
}

}  // namespace
}  // namespace algotest
