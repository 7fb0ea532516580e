// The screen a run saves for its cross-fade, across a display that changed size: never read past, never drawn out of place.
#include "BaseToolTest.h"

#include "platform/TestMarkers.h"
#include "tests/support/GLReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace mendora_test {
namespace {

constexpr Rgba KOldScreen{200, 20, 160, 255};

struct DisplaySizes {
  const char* name;
  // The display's sizes one after the other while the run works; the last one is the display's at the run's end.
  std::vector<vect2<int>> during;
};

bool sameAsSaved(vect2<int> size) {
  return size.x == TestPhotoEditor::kDisplayWidth && size.y == TestPhotoEditor::kDisplayHeight;
}

// Whether any pixel of the frame has the saved screen's colour.
bool showsOldScreen(const std::vector<uint8_t>& frame) {
  for (size_t i = 0; i + 3 < frame.size(); i += 4)
    if (frame[i] == KOldScreen.r && frame[i + 1] == KOldScreen.g && frame[i + 2] == KOldScreen.b) return true;
  return false;
}

class ToolSavedScreen : public BaseToolTest {
 protected:
  // The display's framebuffer holds only the old screen's colour when it is saved.
  void saveOldScreen(BaseTestTool& tool) {
    RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
    screen.clear(KOldScreen);
    tool.saveScreenToUndoFile();
  }
  // The store numbers its blobs upwards: the newest is the last.
  std::vector<uint8_t>& newestBlob() { return std::prev(store().blobs.end())->second; }
};

class ToolSavedScreenSizes : public ToolSavedScreen, public testing::WithParamInterface<DisplaySizes> {};

TEST_P(ToolSavedScreenSizes, TheCrossFadeRunsOnlyAtTheSizeTheScreenWasSavedAt) {
  BaseTestTool& tool = attachTool();
  saveOldScreen(tool);
  for (const vect2<int> size : GetParam().during) display().setSize(size.x, size.y);
  const vect2<int> now = GetParam().during.back();
  RenderTarget screen(now.x, now.y);
  const bool fades = sameAsSaved(now);

  // As a run's end does: the fade only from a loaded old screen.
  const bool loaded = tool.loadOldScreenFromUndoFile();
  EXPECT_EQ(loaded, fades) << "an old screen of another size is left out, never read past";
  if (loaded) tool.startFadeAnimation();
  setTime(1010);
  tool.redraw(&display());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(showsOldScreen(screen.read()), fades);
}

INSTANTIATE_TEST_SUITE_P(
    Display, ToolSavedScreenSizes,
    testing::Values(DisplaySizes{"Grown", {{1500, 1150}}}, DisplaySizes{"GrownByAPixel", {{1025, 769}}},
                    DisplaySizes{"Shrunk", {{800, 600}}}, DisplaySizes{"TallerOnly", {{1024, 1150}}},
                    DisplaySizes{"GrownAndShrunkBack", {{1500, 1150}, {1024, 768}}},
                    DisplaySizes{"Unchanged", {{1024, 768}}}),
    [](const testing::TestParamInfo<DisplaySizes>& info) { return std::string(info.param.name); });

TEST_F(ToolSavedScreen, AFadeRunningWhenTheDisplayChangesSizeEndsAtOnce) {
  BaseTestTool& tool = attachTool();
  saveOldScreen(tool);
  ASSERT_TRUE(tool.loadOldScreenFromUndoFile());
  tool.startFadeAnimation();
  setTime(1010);
  {
    RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
    tool.redraw(&display());
    ASSERT_TRUE(showsOldScreen(screen.read())) << "the fade has begun";
  }
  for (const vect2<int> size : {vect2<int>{1500, 1150}, vect2<int>{800, 600}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    display().setSize(size.x, size.y);
    RenderTarget screen(size.x, size.y);
    setTime(time() + 0.1);
    tool.redraw(&display());
    EXPECT_FALSE(showsOldScreen(screen.read())) << "the old screen is not stretched over the refitted photo";
    EXPECT_FALSE(tool.isFadeAnimationInProgress());
    EXPECT_EQ(ui().count("onSavedScreenReleased"), 1);
  }
}

// The tests that resize a window while a run works wait for "screen saved": it is printed only
// once the whole screen is in the store, at the size the display had.
TEST_F(ToolSavedScreen, TheScreenSavedMarkerComesOnceTheScreenIsStored) {
  BaseTestTool& tool = attachTool();
  std::vector<size_t> storedAtTheMarker;
  platform::setTestMarkerObserver([&](const std::string& marker) {
    if (marker == "screen saved") storedAtTheMarker.push_back(store().blobs.empty() ? 0 : newestBlob().size());
  });
  saveOldScreen(tool);
  platform::setTestMarkerObserver(nullptr);
  const size_t screenBytes = size_t{TestPhotoEditor::kDisplayWidth} * TestPhotoEditor::kDisplayHeight * 4;
  EXPECT_EQ(storedAtTheMarker, std::vector<size_t>{screenBytes});
}

TEST_F(ToolSavedScreen, ASavedScreenOfAnotherLengthIsLeftOut) {
  BaseTestTool& tool = attachTool();
  RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
  for (const int lengthChange : {-4, +4}) {
    SCOPED_TRACE(lengthChange);
    tool.saveScreenToUndoFile();
    std::vector<uint8_t>& blob = newestBlob();
    blob.resize(blob.size() + lengthChange);
    EXPECT_FALSE(tool.loadOldScreenFromUndoFile());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace
}  // namespace mendora_test
