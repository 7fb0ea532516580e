// The editor selection drawn and read back: the translucent fill, and when it is rebuilt.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/ToolsUtil/PhotoEditorSelectionImpl.h"
#include "PhotoEditorSelectionTestApi.h"
#include "SelectionDrawingTest.h"

namespace {

using mendora_test::Rgba;

// Gives each test a selection on the base fixture's view. The image is a kSide square, shown on a
// screen of the same size at the origin, in the textured draw mode.
class EditorSelectionDrawingTest : public mendora_test::SelectionDrawingTest {
 protected:
  void SetUp() override {
    mendora_test::SelectionDrawingTest::SetUp();
    selection.emplace(view);
    selection->setImageSize(kSide, kSide);
    selection->setScreenDimensions(0, 0, kSide, kSide);
    selection->setDrawMode(ContourDrawer::KDrawCurrentTextured);
  }
  // The selection is destroyed before the base fixture tears down the view it was built on.
  void TearDown() override {
    selection.reset();
    mendora_test::SelectionDrawingTest::TearDown();
  }

  std::optional<PhotoEditorSelectionImpl> selection;
};

TEST_F(EditorSelectionDrawingTest, FillShowsTheLineColourWithItsOwnAlphaAtTheSelectedPixels) {
  // The fill takes its red, green and blue from this colour, but its alpha is 176 rather than the
  // last byte 0xFF.
  selection->setContourLineColor(0x20C040FFu);
  // The stroke has radius 6 and runs along row 20. The checked points are the two ends, the
  // middle, 4 below the middle and 5 above the start; the unselected points lie 8 or more pixels
  // from the stroke.
  selection->addSelectionBrush({20, 20}, {44, 20}, 6);
  // Written as drawn, so that the read-back shows the fill's own colour and alpha.
  glBlendFunc(GL_ONE, GL_ZERO);
  selection->draw(1, true);
  const std::vector<uint8_t> image = pixels();
  const Rgba fill{0x20, 0xC0, 0x40, 176};
  for (vect2<int> p : {vect2<int>{20, 20}, {32, 20}, {44, 20}, {32, 24}, {20, 15}}) {
    const Rgba got = at(image, p.x, p.y);
    EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}), (std::vector<int>{fill.r, fill.g, fill.b, fill.a}))
        << p.x << ", " << p.y;
  }
  for (vect2<int> p : {vect2<int>{32, 30}, {10, 20}, {52, 20}, {32, 40}}) EXPECT_EQ(at(image, p.x, p.y).a, 0);
}

TEST_F(EditorSelectionDrawingTest, FillIsRebuiltOnlyForEditsAndNewZoomsWithContours) {
  selection->addSelectionBrush({32, 32}, {32, 32}, 5);
  std::vector<float>& fill = PhotoEditorSelectionTestApi::fill(*selection);
  selection->draw(1, true);
  ASSERT_FALSE(fill.empty());

  // A marker the next rebuild would replace.
  fill.assign(18, 0);
  selection->draw(1, true);
  EXPECT_EQ(fill.size(), 18u) << "same zoom, no edit: nothing rebuilt";
  // A new zoom alone is not enough: with contours off, the marker stays.
  selection->draw(2, false);
  EXPECT_EQ(fill.size(), 18u) << "without contours nothing is rebuilt";
  selection->draw(3, true);
  EXPECT_GT(fill.size(), 18u) << "a new zoom rebuilds";

  fill.assign(18, 0);
  selection->addSelectionBrush({10, 10}, {10, 10}, 2);
  selection->draw(3, true);
  EXPECT_GT(fill.size(), 18u) << "an edit rebuilds";
}

TEST_F(EditorSelectionDrawingTest, FillSamplesOneRowInStepRowsAndOnlyTheVisibleOnes) {
  selection->addSelectionBrush({0, 32}, {63, 32}, 20);
  selection->update(1);  // step 8: one rectangle per image row
  const std::vector<float> full = PhotoEditorSelectionTestApi::fill(*selection);
  ASSERT_FALSE(full.empty());
  // Each vertex takes 3 floats with y second, and at zoom 1 every vertex sits on a whole image
  // row.
  for (size_t v = 0; v < full.size(); v += 3) EXPECT_EQ(std::fmod(full[v + 1], 1.0f), 0.0f);

  selection->update(0.5f);  // step 16: half as many rows
  // Zoom 0.5 doubles the step to 16, so there are about half as many floats, give or take two
  // rectangles.
  EXPECT_NEAR(PhotoEditorSelectionTestApi::fill(*selection).size(), full.size() / 2, 18 * 2);

  view.shift = {0, -40};  // the screen shows image rows 40 and below
  selection->update(1);
  for (size_t v = 0; v < PhotoEditorSelectionTestApi::fill(*selection).size(); v += 3)
    EXPECT_GE(PhotoEditorSelectionTestApi::fill(*selection)[v + 1], 40);
}

}  // namespace

namespace {

TEST_F(EditorSelectionDrawingTest, CreatedSelectionDrawsTheRowsTheEditorsViewShows) {
  const std::unique_ptr<PhotoEditorSelection> created(PhotoEditorSelection::createSelection());
  // The factory result must be a PhotoEditorSelectionImpl, since the reference cast throws
  // std::bad_cast otherwise.
  auto& impl = dynamic_cast<PhotoEditorSelectionImpl&>(*created);
  impl.setImageSize(kSide, kSide);
  impl.addSelectionBrush({32, 0}, {32, 63}, 10);
  impl.update(1);
  const std::vector<float>& fill = PhotoEditorSelectionTestApi::fill(impl);
  ASSERT_FALSE(fill.empty());
  EXPECT_EQ(fill[1], 0) << "the editor's screen starts at image row 0";

  // Moving the editor's view, not the fixture's view double, changes which rows the created
  // selection builds.
  editor().editor.setImageShiftY(-40, false);  // the screen's top now shows image row 40
  impl.update(1);
  ASSERT_FALSE(fill.empty());
  for (size_t v = 0; v < fill.size(); v += 3) EXPECT_GE(fill[v + 1], 40);
}

}  // namespace
