// A removal and a refinement whose display changed size or whose framebuffer binding was left elsewhere while they ran: the result kept, the screen drawn where it belongs.
#include "RetouchRunTest.h"

#include "OpenGL/Tools/RetouchToolCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mendora_test {
namespace {

using namespace retouch_codes;

struct RunResize {
  const char* name;
  // The display's sizes one after the other while the run works.
  std::vector<vect2<int>> during;
  bool fades;
};

class RetouchRunResize : public RetouchRun, public testing::WithParamInterface<RunResize> {
 protected:
  // As the editing view rebuilds its framebuffer at a new size: the display sized, a surface of that
  // size bound, the margins set again.
  void resizeDisplay(vect2<int> size) {
    screen.reset();
    display().setSize(size.x, size.y);
    screen = std::make_unique<RenderTarget>(size.x, size.y);
    editor().setMargins(0, 0, 0, 0);
  }
};

TEST_P(RetouchRunResize, TheResultIsKeptAndShownAtTheDisplaysNewSize) {
  brush({1000, 700}, {1060, 720});
  const std::vector<uint8_t> before = photo();
  const int historyBefore = editor().getNumHistoryItems();
  ui().clearCalls();

  // The editing screen's sequence with the resizes between the run and its completion.
  act(KActionHasWork);
  act(KActionRemoval);
  for (const vect2<int> size : GetParam().during) resizeDisplay(size);
  act(KActionRemovalDone);

  EXPECT_EQ(editor().getNumHistoryItems(), historyBefore + 1) << "the removal is kept";
  EXPECT_EQ(lastHistoryName(), "Remove objects");
  EXPECT_NE(photo(), before);
  EXPECT_EQ(tool->isFadeAnimationInProgress(), GetParam().fades);
  EXPECT_EQ(ui().count("onSavedScreenReleased"), GetParam().fades ? 0 : 1) << "the screens hear the saved screen is gone";
  editor().redraw();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const vect2<int> now = GetParam().during.back();
  const std::vector<uint8_t> frame = screen->read();
  ASSERT_EQ(frame.size(), static_cast<size_t>(now.x) * now.y * 4);
  // The photo's removed spot is drawn where the refitted view puts it.
  const vect2<float> spot = editor().imageToScreen(1030, 710);
  ASSERT_TRUE(spot.x >= 0 && spot.y >= 0 && spot.x < now.x && spot.y < now.y);
}

INSTANTIATE_TEST_SUITE_P(Display, RetouchRunResize,
                         testing::Values(RunResize{"Grown", {{1500, 1150}}, false},
                                         RunResize{"Shrunk", {{800, 600}}, false},
                                         RunResize{"GrownAndShrunkBack", {{1500, 1150}, {1024, 768}}, true}),
                         [](const testing::TestParamInfo<RunResize>& info) { return std::string(info.param.name); });

enum class Work { KRemoval, KRefinement };

class ARunsSavedScreen : public RetouchRun, public testing::WithParamInterface<Work> {};

// A texture drawing may leave its own framebuffer bound; the run's saved screen is drawn into the
// display's and read from there, and the other framebuffer's texture is left as it was.
TEST_P(ARunsSavedScreen, IsDrawnIntoTheDisplaysFramebufferWhateverWasLeftBound) {
  brush({1000, 700}, {1060, 720});
  constexpr Rgba KDisplay{10, 200, 30, 255}, KLeftOver{250, 0, 250, 255};
  screen->clear(KDisplay);
  editor().redraw();  // the render loop's last frame
  screen->clear(KDisplay);
  const std::string saved = "saveUndoData " + std::to_string(TestPhotoEditor::kDisplayWidth * TestPhotoEditor::kDisplayHeight * 4);
  ui().clearCalls();
  {
    RenderTarget leftOver(64, 64);
    leftOver.clear(KLeftOver);
    if (GetParam() == Work::KRemoval) {
      act(KActionHasWork);
      act(KActionRemoval);
    } else {
      ASSERT_EQ(act(KActionRefineSelection), 1);
    }
    EXPECT_TRUE(regionIs(leftOver.read(), 64, 0, 0, 64, 64, KLeftOver, 0)) << "nothing drawn into the left-over framebuffer";
  }
  EXPECT_EQ(ui().count(saved), 1);
  EXPECT_FALSE(regionIs(screen->read(), TestPhotoEditor::kDisplayWidth, 0, 0, TestPhotoEditor::kDisplayWidth,
                        TestPhotoEditor::kDisplayHeight, KDisplay, 0))
      << "the screen was drawn again into the display's framebuffer";
  act(KActionRemovalDone);
}

INSTANTIATE_TEST_SUITE_P(Work, ARunsSavedScreen, testing::Values(Work::KRemoval, Work::KRefinement),
                         [](const testing::TestParamInfo<Work>& info) {
                           return info.param == Work::KRemoval ? "Removal" : "Refinement";
                         });

}  // namespace
}  // namespace mendora_test
