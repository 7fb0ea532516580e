// Text, value-tree, help and brush forms of the image selection parameter.
#include "algotest/algotest/ImageSelectionParameterDescriptor.h"

#include <gtest/gtest.h>

#include <climits>

#include "algotest/sysutils/DatObject.h"

namespace algotest {
namespace {

using Rows = std::vector<ImageSelection::Row>;

class ImageSelectionParameter : public testing::Test {
 protected:
  // The descriptor edits the fixture's selection. The name "mask" appears in the help text and in
  // the read log.
  ImageSelectionParameter() : descriptor(selection, "ImageSelection") { descriptor.define("mask", "what to remove"); }

  ImageSelection selection;
  ParameterDescriptorImpl<ImageSelection> descriptor;
};

TEST_F(ImageSelectionParameter, TextForms) {
  selection.rows() = {{1, 5, 7, 9}, {}};
  const std::string text = descriptor.toString();
  // Each row is written in parentheses with each run as "(a,b)"; an empty row is "( )".
  EXPECT_EQ(text, " ( (1,5) (7,9) ) ( )");

  struct Case {
    std::string text;
    Rows after;
    const char* printed;
  };
  // Reading stops at text that is not a row group ("x") or at a malformed run ("(3;4)"), keeping
  // what was read before. The row in which the malformed run appears stays as an empty row.
  const Case cases[] = {
      {text, {{1, 5, 7, 9}, {}},
       "Reading mask from [ ( (1,5) (7,9) ) ( )]\nRead scanline 0\nRead 1,5\nRead 7,9\nRead scanline 1\n"},
      {"", {}, "Reading mask from []\n"},
      {"((1,2)) x ((3,4))", {{1, 2}}, "Reading mask from [((1,2)) x ((3,4))]\nRead scanline 0\nRead 1,2\n"},
      // A malformed group ends reading; the rows read so far stay.
      {"((1,2)) ((3;4) (5,6)) ((7,8))", {{1, 2}, {}},
       "Reading mask from [((1,2)) ((3;4) (5,6)) ((7,8))]\nRead scanline 0\nRead 1,2\nRead scanline 1\n"},
      // A row cut short by the end of the text keeps its groups.
      {"((4,5)", {{4, 5}}, "Reading mask from [((4,5)]\nRead scanline 0\nRead 4,5\n"},
  };
  for (const Case& c : cases) {
    // The rows are cleared for each case because reading appends after existing rows.
    descriptor.clear();
    selection.rows().clear();
    testing::internal::CaptureStdout();
    // fromString returns true even when the text stops early, and the descriptor counts as
    // finished afterwards.
    EXPECT_TRUE(descriptor.fromString(c.text)) << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(selection.rows(), c.after) << c.text;
    EXPECT_TRUE(descriptor.isFinished());
  }

  // Rows are appended after those already there, counted from them.
  selection.rows() = {{0, 0}};
  testing::internal::CaptureStdout();
  descriptor.fromString("((2,3))");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading mask from [((2,3))]\nRead scanline 1\nRead 2,3\n");
  EXPECT_EQ(selection.rows(), (Rows{{0, 0}, {2, 3}}));
}

TEST_F(ImageSelectionParameter, ValueTreeStoresOneEntryPerRun) {
  selection.setImageHeight(10);
  selection.rows()[2] = {1, 5, 7, 9};
  selection.rows()[6] = {-4, 3};
  sysutils::DatObject node;
  // The node is given a value first to show that saving removes it, since getValue is null
  // afterwards.
  node.setValue(3);
  descriptor.saveToDatobject(node);
  EXPECT_EQ(node.getValue(), nullptr);
  const sysutils::DatObject* scanlines = node.getSubobject("scanlines");
  ASSERT_NE(scanlines, nullptr);
  // One entry per run: row 2 has two runs and row 6 has one, so entry 2 is row 6's run.
  ASSERT_EQ(scanlines->getSubobjectsCount(), 3u);
  const sysutils::DatObject& last = *scanlines->getSubobjectOrDefault(2UL);
  EXPECT_EQ(last.getSubobjectOrDefault(0UL)->getName(), "y");
  EXPECT_EQ(last.getSubobject("y")->getValue()->getIntValue(), 6);
  EXPECT_EQ(last.getSubobject("x1")->getValue()->getIntValue(), -4);
  EXPECT_EQ(last.getSubobject("x2")->getValue()->getIntValue(), 3);

  selection.rows() = {{0, 1}};
  descriptor.clear();
  descriptor.readFromDatobject(node);
  // After reading, the height is 4000, not the 10 it had when saved.
  ASSERT_EQ(selection.getImageHeight(), 4000u);
  EXPECT_EQ(selection.rows()[2], (ImageSelection::Row{1, 5, 7, 9}));
  EXPECT_EQ(selection.rows()[6], (ImageSelection::Row{-4, 3}));
  // The {0, 1} row set before clear and read does not survive.
  EXPECT_TRUE(selection.rows()[0].empty());
  EXPECT_TRUE(descriptor.isFinished());
}

TEST_F(ImageSelectionParameter, ValueTreeReadSkipsIncompleteAndOutOfRangeEntries) {
  sysutils::DatObject node;
  sysutils::DatObject* scanlines = node.addOrGet("scanlines");
  // The fields are written in reverse order.
  const auto addEntry = [&](unsigned long index, int y, int x1, int x2) {
    sysutils::DatObject* entry = scanlines->addOrGet(index);
    entry->addOrGet("x2")->setValue(x2);  // found by name, whatever the order
    entry->addOrGet("x1")->setValue(x1);
    entry->addOrGet("y")->setValue(y);
  };
  addEntry(0, 1, 0, 4);
  addEntry(1, 1, 5, 9);      // touches the first run: merged
  addEntry(2, 4000, 0, 1);   // beyond the rows
  addEntry(3, 2, 8, 3);      // x2 < x1
  addEntry(4, 3, INT_MIN, 2);
  scanlines->addOrGet(5UL)->addOrGet("x1")->setValue(1);  // no y, no x2
  descriptor.readFromDatobject(node);
  // Entries 0 and 1 touch, so they merge into one run. Entries with y 4000 (rows run 0 to 3999),
  // with x2 < x1, with x1 of INT_MIN, or without a y or x2 add nothing.
  EXPECT_EQ(selection.rows()[1], (ImageSelection::Row{0, 9}));
  for (int y : {0, 2, 3}) EXPECT_TRUE(selection.rows()[y].empty()) << y;
}

TEST_F(ImageSelectionParameter, HelpTexts) {
  selection.rows() = {{2, 3}};
  // Name and "=", then the toString text with its leading space, then the description.
  EXPECT_EQ(descriptor.getHelpText(), "mask=  ( (2,3) ) what to remove");
  EXPECT_EQ(descriptor.getNextClickHelpText(), "Finished drawing of Image Selection");
  descriptor.clear();
  EXPECT_EQ(descriptor.getNextClickHelpText(), "Use brush or eraser mode to define image selection");
}

TEST_F(ImageSelectionParameter, BrushAndEraserPaintWhileUnfinished) {
  EXPECT_TRUE(descriptor.isImageParameter());
  for (EParameterEditMode mode : {KParameterEditPointer, KParameterEditBrush, KParameterEditEraser}) {
    EXPECT_TRUE(descriptor.supportsEditMode(mode));
  }
  // The value 3 is not one of the three supported edit modes.
  EXPECT_FALSE(descriptor.supportsEditMode(static_cast<EParameterEditMode>(3)));

  descriptor.move({100, 100}, KParameterEditBrush);
  EXPECT_EQ(selection.getImageHeight(), 0u) << "a finished selection ignores the brush";

  // setDefault sets the height to 4000 and makes the selection unfinished, so the brush works from
  // here on.
  descriptor.setDefault();
  ASSERT_EQ(selection.getImageHeight(), 4000u);
  EXPECT_FALSE(descriptor.isReady());
  descriptor.move({100, 100}, KParameterEditBrush);  // radius 30 at zoom 1
  // Radius 30 around (100, 100): row 100 spans 70 to 130, row 70 at the top of the disc is a
  // single column, and row 69 is out of reach.
  EXPECT_EQ(selection.rows()[100], (ImageSelection::Row{70, 130}));
  EXPECT_EQ(selection.rows()[70], (ImageSelection::Row{100, 100}));
  EXPECT_TRUE(selection.rows()[69].empty());
  // Moving with the pointer paints nothing; clicking with the eraser removes the disc, which
  // empties row 100.
  descriptor.move({100, 100}, KParameterEditPointer);
  descriptor.click({100, 100}, KParameterEditEraser);
  EXPECT_FALSE(descriptor.isFinished()) << "clicks finish only under the finish-on-click behaviour";
  EXPECT_TRUE(selection.rows()[100].empty());

  descriptor.setEditBehaviour(KParameterEditFinishOnClick);
  // Under finish-on-click, a click paints a disc and then finishes the selection.
  descriptor.click({200, 200}, KParameterEditBrush);
  EXPECT_TRUE(descriptor.isFinished());
  EXPECT_EQ(selection.rows()[200], (ImageSelection::Row{170, 230}));
  EXPECT_FALSE(descriptor.rollback());
}

}  // namespace
}  // namespace algotest
