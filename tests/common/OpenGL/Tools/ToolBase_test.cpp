// The common tool base: attach and detach, common actions, the cross-fade, and the tie with the image history.
#include "BaseToolTest.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "tests/support/GLReadBack.h"
#include "../PhotoEditor/SessionText.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace mendora_test {
namespace {

using testing::ElementsAre;

// Fixture for the common tool base, with helpers that read and write the current layer's pixels
// directly.
class ToolBase : public BaseToolTest {
 protected:
  // Reads one RGBA pixel of the current layer's image at image point (x, y).
  std::vector<uint8_t> pixel(int x, int y) {
    std::vector<uint8_t> rgba(4);
    editor().getCurrentLayer()->getImageSplit()->getPixelsInRect(rgba.data(), x, y, 1, 1, 0, false);
    return rgba;
  }
  // Writes an 8 x 8 square whose every channel, alpha included, is the shade, so paint(20, 20, s)
  // covers 20..27 and pixel(22, 22) sees s in all four bytes.
  void paint(int x, int y, uint8_t shade) {
    std::vector<uint8_t> square(8 * 8 * 4, shade);
    editor().getCurrentLayer()->getImageSplit()->setPixelsInRect(square.data(), x, y, 8, 8, 0, false, nullptr, false);
  }
  // Applies a named change through the desktop's history: one more history item.
  void applyNamedChange(const std::string& name, uint8_t shade) {
    // Paints first, so the history item that applyChanges adds holds the new pixels.
    paint(20, 20, shade);
    editor().applyChanges(name, 0, 0);
  }
  // Position of the first matching call in the interface's call log; std::find makes this the
  // log's length when the call is absent.
  int callIndex(const std::string& call) {
    const std::vector<std::string> calls = ui().calls();
    return static_cast<int>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

};

// The log is cleared first so that call indices count only what the attach does; the three
// EXPECT_LT checks pin the order of the interface calls.
TEST_F(ToolBase, AttachAndDetachTalkToTheBridgeAndTheScreensInOrder) {
  ui().clearCalls();
  BaseTestTool& tool = attachTool(true);
  EXPECT_THAT(menus.log, ElementsAre("create 3", "createMenu", "onAttach"));
  EXPECT_LT(callIndex("doUICommand 119 0 0"), callIndex("setUndoRedoEnabled 0 0"));
  EXPECT_LT(callIndex("setUndoRedoEnabled 0 0"), callIndex("areScrollBarsEnabled"));
  EXPECT_EQ(tool.getActiveTool(), 16);
  menus.log.clear();
  detachTool(true);
  EXPECT_THAT(menus.log, ElementsAre("onDetach"));
}

// The pixel at (30, 30) lies inside the square painted at (28, 28), which covers 28..35.
TEST_F(ToolBase, DetachRevertsUnlessChangesAreKeptAndAReattachRecordsWhatHappenedMeanwhile) {
  const std::vector<uint8_t> before = pixel(30, 30);
  BaseTestTool& tool = attachTool();
  paint(28, 28, 9);
  tool.addChangedLayerActions(0, 0);
  EXPECT_TRUE(tool.hasChanges());
  detachTool(false);
  EXPECT_EQ(pixel(30, 30), before) << "keepChanges false returns to the queue's initial state";

  // Attached directly rather than through attachTool, so the fixture's m_attached flag is set by
  // hand to match.
  tool.onAttachToPhotoEditor(&editor());
  m_attached = true;
  EXPECT_EQ(tool.m_undo_queue.getNumRecords(), 0) << "the queue continues, but nothing changed meanwhile";
  paint(28, 28, 9);
  tool.addChangedLayerActions(0, 0);
  detachTool(true);
  EXPECT_EQ(pixel(30, 30), std::vector<uint8_t>(4, 9));
  const int records = tool.m_undo_queue.getNumRecords();
  // Painted while the tool is detached; the next attach must turn this change into one more record
  // of its queue.
  paint(100, 100, 200);
  tool.onAttachToPhotoEditor(&editor());
  m_attached = true;
  EXPECT_GT(tool.m_undo_queue.getNumRecords(), records) << "the change made while detached is one more step";
  tool.onUndo(false);
  // pixelColour gives the colour the image had when opened, so this undo removed only the change
  // made while detached.
  EXPECT_EQ(pixel(102, 102), pixelColour(102, 102));
}

// Each action code is checked for what doAction answers and whether the tool's own handler, logged
// in toolActions, is reached.
TEST_F(ToolBase, CommonActionCodes) {
  BaseTestTool& tool = attachTool();
  EXPECT_EQ(tool.doAction(16, 0, 0), 16);
  EXPECT_EQ(tool.doAction(181, 0, 0), 0);
  EXPECT_EQ(tool.doAction(180, 1, 0), PhotoEditorAction::KNoValue);
  EXPECT_EQ(tool.doAction(181, 0, 0), 1);
  // Left of the image and below its middle, and inside (screen points; the display scale is 1).
  const vect2<float> leftBelow = editor().imageToScreen(-5, 150);
  const vect2<float> inside = editor().imageToScreen(150, 100);
  // Points left of the image answer 12 below its middle and 10 above it; a point inside answers 9;
  // none of the three reaches the tool's handler.
  EXPECT_EQ(tool.doAction(182, leftBelow.x, leftBelow.y), 12);
  const vect2<float> leftAbove = editor().imageToScreen(-5, 10);
  EXPECT_EQ(tool.doAction(182, leftAbove.x, leftAbove.y), 10);
  EXPECT_EQ(tool.doAction(182, inside.x, inside.y), 9);
  EXPECT_TRUE(tool.toolActions.empty());
  EXPECT_EQ(tool.doAction(183, 5, 5), -183) << "without a scroll bar the tool's own handler answers";
  const int records = tool.m_undo_queue.getNumRecords();
  // The second argument carries 100 in its upper 16 bits and 200 in its lower; with no recording
  // started it passes to the tool's handler and adds no record.
  EXPECT_EQ(tool.doAction(177, 1, 65536 * 100 + 200), -177) << "no recording was started";
  EXPECT_EQ(tool.m_undo_queue.getNumRecords(), records);
  EXPECT_EQ(tool.doAction(46, 0, 0), PhotoEditorAction::KNoValue);
  EXPECT_THAT(tool.toolActions, ElementsAre(183, 177));
}

// The layer first holds 40 through a history item made before the tool attached; the restoring
// action counts as a change of the tool, so one undo brings the 40 back.
TEST_F(ToolBase, RestoringTheOriginalIsOneMoreUndoableChange) {
  const std::vector<uint8_t> original = pixel(22, 22);
  applyNamedChange("Paint", 40);
  BaseTestTool& tool = attachTool();
  ASSERT_EQ(pixel(22, 22), std::vector<uint8_t>(4, 40));
  tool.doAction(46, 0, 0);
  EXPECT_EQ(pixel(22, 22), original);
  EXPECT_TRUE(tool.hasChanges());
  tool.onUndo(false);
  EXPECT_EQ(pixel(22, 22), std::vector<uint8_t>(4, 40));
}

// The fade's clock starts at its first redraw (1010), not at startFadeAnimation: a quarter second
// later progress is 0.5, so the whole fade lasts half a second.
TEST_F(ToolBase, TheCrossFadeLastsHalfASecondFromItsFirstFrame) {
  BaseTestTool& tool = attachTool();
  RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
  tool.startFadeAnimation();
  EXPECT_TRUE(tool.isFadeAnimationInProgress());
  setTime(1010);
  tool.redraw(&display());
  EXPECT_FLOAT_EQ(tool.getFadeProgress(), 0);
  setTime(1010.25);
  EXPECT_NEAR(tool.getFadeProgress(), 0.5, 1e-6);
  setTime(1010.4999);
  tool.redraw(&display());
  EXPECT_TRUE(tool.isFadeAnimationInProgress());
  EXPECT_EQ(ui().count("onSavedScreenReleased"), 0);
  // At 1010.49995 the fade counts as finished and the saved screen is released exactly once, while
  // at 1010.4999 it still ran; draws counts the three redraws.
  setTime(1010.49995);
  tool.redraw(&display());
  EXPECT_FALSE(tool.isFadeAnimationInProgress());
  EXPECT_EQ(ui().count("onSavedScreenReleased"), 1);
  EXPECT_EQ(tool.draws, 3);
}

// The history holds the opened image plus the items A and B, three in all, so the tool starts at
// last index 2.
TEST_F(ToolBase, UndoWithAnEmptyQueueStepsThroughTheImageHistory) {
  applyNamedChange("A", 30);
  applyNamedChange("B", 60);
  ASSERT_EQ(editor().getNumHistoryItems(), 3);
  BaseTestTool& tool = attachTool();
  EXPECT_EQ(tool.m_global_history_last_index, 2);
  EXPECT_TRUE(tool.isUndoPossible());
  EXPECT_FALSE(tool.isRedoPossible()) << "the last index is at the end of the image history";

  tool.onUndo(false);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 1);
  EXPECT_EQ(pixel(22, 22), std::vector<uint8_t>(4, 30));
  EXPECT_TRUE(tool.isRedoPossible());
  // The second undo reaches index 0 and the third finds nothing below the first item.
  tool.onUndo(false);
  tool.onUndo(false);
  EXPECT_EQ(tool.m_global_history_last_index, 0) << "never below the first item";
  EXPECT_FALSE(tool.isUndoPossible());

  tool.onRedo(false);
  tool.onRedo(false);
  EXPECT_EQ(tool.m_global_history_last_index, 2);
  EXPECT_EQ(pixel(22, 22), std::vector<uint8_t>(4, 60));
  EXPECT_FALSE(tool.isRedoPossible());
}

// A change the tool applied is both a step of the image history and records of the tool's queue.
// Redone, the tool's records bring the pixels back, and the image history only moves forward to
// the step: reloading the step would replace the layers the records belong to.
TEST_F(ToolBase, RedoOverTheToolsRecordsMovesTheImageHistoryForwardWithoutReloadingIt) {
  // applyChanges adds one history step and addChangedLayerActions adds the matching records to the
  // tool's queue, the two sides of the same change.
  BaseTestTool& tool = attachTool();
  paint(20, 20, 70);
  tool.applyChanges("Paint", 0, 0);
  tool.addChangedLayerActions(0, 0);
  ASSERT_EQ(editor().getNumHistoryItems(), 2);
  tool.onUndo(false);
  ASSERT_EQ(tool.m_global_history_last_index, 0);
  ASSERT_EQ(pixel(22, 22), pixelColour(22, 22));
  ASSERT_TRUE(tool.isRedoPossible());
  // Kept to show after the redo that the current layer is still the same object, meaning the
  // history step was not reloaded.
  PhotoEditorLayer* layer = editor().getCurrentLayer();

  tool.onRedo(false);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 1);
  EXPECT_EQ(tool.m_global_history_last_index, 1);
  EXPECT_EQ(pixel(22, 22), std::vector<uint8_t>(4, 70));
  EXPECT_EQ(editor().getCurrentLayer(), layer) << "the step was not reloaded";
  EXPECT_FALSE(tool.isRedoPossible());
}

// The same history read back from a damaged session: the record to redo lost its action. The redo
// is refused as a whole, before the image history moves or a pixel changes.
TEST_F(ToolBase, RedoOverADamagedToolHistoryChangesNothing) {
  // The history is written to a session text, and the last "redo_action" name in it is renamed so
  // that the copy reads the record back without its redo action.
  BaseTestTool& tool = attachTool();
  paint(20, 20, 70);
  tool.applyChanges("Paint", 0, 0);
  tool.addChangedLayerActions(0, 0);
  tool.onUndo(false);
  std::string text = writeSession("tool", tool);
  const std::string redo = "name=\"redo_action\"";
  ASSERT_NE(text.rfind(redo), std::string::npos) << text;
  text.replace(text.rfind(redo), redo.size(), "name=\"lost_action\"");
  BaseTestTool copy;
  ASSERT_TRUE(readSession(text, "tool", copy));
  ASSERT_TRUE(copy.isRedoPossible());

  // The refusal is reported on stderr, and the index, the history length and the pixels all stay
  // as they were.
  testing::internal::CaptureStderr();
  copy.onRedo(false);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("has no redo action"));
  EXPECT_EQ(copy.m_global_history_last_index, 0);
  EXPECT_EQ(editor().getNumHistoryItems(), 2);
  EXPECT_EQ(pixel(22, 22), pixelColour(22, 22));
}

// With programSettings[4] at 0 the change is not recorded, so no index moves; at 1 the recorded
// change moves the last and current indices to 1, while the initial index stays 0.
TEST_F(ToolBase, ApplyChangesMovesTheIndicesOnlyWhenTheHistoryIndexMoves) {
  BaseTestTool& tool = attachTool();
  tools().programSettings[4] = 0;
  tool.applyChanges("Nothing recorded", 0, 0);
  EXPECT_EQ(tool.m_global_history_initial_index, 0);
  EXPECT_EQ(tool.m_global_history_last_index, 0);
  EXPECT_EQ(tool.m_global_history_current_index, 0);
  tools().programSettings[4] = 1;
  paint(20, 20, 99);
  tool.applyChanges("Recorded", 0, 0);
  EXPECT_EQ(tool.m_global_history_last_index, 1);
  EXPECT_EQ(tool.m_global_history_current_index, 1);
  EXPECT_EQ(tool.m_global_history_initial_index, 0);
}

// The copy read from the session has the same number of records, the same last index and active
// tool, and its undo still restores the painted pixel on the live layer.
TEST_F(ToolBase, TheStoredSessionContinuesTheRecordedQueue) {
  BaseTestTool& tool = attachTool();
  paint(28, 28, 9);
  tool.addChangedLayerActions(0, 0);
  const int records = tool.m_undo_queue.getNumRecords();
  ASSERT_GT(records, 0);
  BaseTestTool copy;
  const std::string text = writeSession("tool", tool);
  ASSERT_TRUE(readSession(text, "tool", copy));
  EXPECT_EQ(copy.m_undo_queue.getNumRecords(), records);
  EXPECT_EQ(copy.m_global_history_last_index, 0);
  EXPECT_EQ(copy.getActiveTool(), 16);
  copy.onUndo(false);
  EXPECT_EQ(pixel(30, 30), pixelColour(30, 30));
}

// With active tool 64 the size goes to the "Brush_Size" statistic and with 65 to "Eraser_Size";
// the first real change is kept as the first size and not counted, and later ones are counted.
TEST_F(ToolBase, TheBrushSizeSetterRemembersTheFirstSizeAndCountsLaterOnes) {
  BaseTestTool& tool = attachTool();
  tool.m_active_tool = 64;
  ui().clearCalls();
  tool.setBrushSize(30);
  // The tool already has size 30, so this call sends no size command to the interface.
  EXPECT_EQ(ui().count("doUICommand 34"), 0) << "the size it already has changes nothing";
  tool.setBrushSize(40);
  EXPECT_EQ(tool.getFirstBrushSize(), 40u);
  EXPECT_EQ(tool.m_stat_params.count("Brush_Size"), 0u);
  tool.setBrushSize(55);
  EXPECT_EQ(tool.getFirstBrushSize(), 40u);
  EXPECT_EQ(tool.m_stat_params["Brush_Size"].value(), "55");
  tool.m_active_tool = 65;
  tool.setBrushSize(20);
  EXPECT_EQ(tool.m_stat_params["Eraser_Size"].value(), "20");
  // The size read goes to the tool's own handler, and the interface log must hold one size command
  // per tool with its latest size.
  EXPECT_EQ(tool.doAction(18, 0, 0), -18) << "reading the size is the tool's own action";
  EXPECT_EQ(ui().count("doUICommand 34 64 40"), 1);
  EXPECT_EQ(ui().count("doUICommand 34 65 20"), 1);
}

// 1100 x 600 in 512-pixel tiles gives 3 x 2 = 6 tiles, each 512 * 512 * 4 bytes.
TEST_F(ToolBase, MemoryIsFreedFromTheLastTileBackOnlyWhenTheScreensAreShort) {
  openImage(1100, 600);
  BaseTestTool& tool = attachTool();
  ImageSplit* image = editor().getCurrentLayer()->getImageSplit();
  ASSERT_EQ(image->num_w * image->num_h, 6);
  const long tile = 512L * 512 * 4;
  // With memory to spare the answer is INT32_MAX minus the request and nothing is freed.
  EXPECT_EQ(tool.releaseTexturesForMemory(1000), INT32_MAX - 1000L) << "enough memory: nothing is freed";
  EXPECT_EQ(image->getNumMissingTextures(), 0);
  ui().availableTextureMemory = 100;
  // With 100 bytes available, freeing one tile from the back gives 100 + tile - (tile + 50) = 50;
  // only tile 5 is freed and tile 4 keeps its texture.
  EXPECT_EQ(tool.releaseTexturesForMemory(tile + 50), 50) << "one tile is enough";
  EXPECT_EQ(image->getNumMissingTextures(), 1);
  EXPECT_EQ(image->m_texture_arr[5], 0u);
  EXPECT_NE(image->m_texture_arr[4], 0u);
  // Freeing all five tiles still loaded is not enough: 100 + 5 tiles - 10 tiles leaves a negative
  // answer, and all six tiles are now missing.
  EXPECT_EQ(tool.releaseTexturesForMemory(10 * tile), 100 + 5 * tile - 10 * tile) << "not enough: negative";
  EXPECT_EQ(image->getNumMissingTextures(), 6);
  image->loadMissingTextures(0, 0);
  EXPECT_EQ(pixel(1050, 550), pixelColour(1050, 550)) << "the freed tiles come back from their undo files";
}

// The saved screen holds width * height * 4 bytes, one RGBA frame of the display.
TEST_F(ToolBase, TheSavedScreenIsShownUnderTheFadeAndDroppedWhenItEnds) {
  BaseTestTool& tool = attachTool();
  RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
  screen.clear({10, 200, 30, 255});
  tool.saveScreenToUndoFile();
  EXPECT_EQ(ui().count("saveUndoData " + std::to_string(TestPhotoEditor::kDisplayWidth * TestPhotoEditor::kDisplayHeight * 4)), 1);
  ASSERT_TRUE(tool.loadOldScreenFromUndoFile());
  tool.startFadeAnimation();
  screen.clear({0, 0, 0, 255});
  // The screen was cleared to black after saving, so the green seen here can only come from the
  // saved screenshot drawn under the fade.
  tool.redraw(&display());
  EXPECT_TRUE(regionIs(screen.read(), screen.width(), 0, 0, 8, 8, {10, 200, 30, 255}))
      << "the screenshot covers the frame while the tool draws nothing";
  // Half a second past the fade's start, the redraw ends the fade; its undo file is deleted and
  // nothing is left to load.
  setTime(time() + 0.5);
  tool.redraw(&display());
  EXPECT_EQ(ui().count("deleteUndoData"), 1) << "the screenshot's undo file goes with the fade";
  EXPECT_FALSE(tool.loadOldScreenFromUndoFile()) << "nothing left to load";
}

// Name of the framebuffer bound at this moment.
GLint toolBaseBoundFramebuffer() {
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  return framebuffer;
}

// A run's screen is drawn into the display's framebuffer, the one the last frame went to, whatever
// a drawing into a texture left bound since (here a framebuffer whose texture is gone). Once the
// display's framebuffer is gone too, nothing is drawn or saved. Either way no GL error is left for
// a later check to stop the process on.
TEST_F(ToolBase, ARunsScreenIsRedrawnOnlyIntoTheDisplaysFramebuffer) {
  // The framebuffer made here has no texture attached, and the redraw must not draw into it.
  BaseTestTool& tool = attachTool();
  const std::string saved = "saveUndoData " + std::to_string(TestPhotoEditor::kDisplayWidth * TestPhotoEditor::kDisplayHeight * 4);
  GLuint leftover = 0;
  glGenFramebuffers(1, &leftover);
  {
    RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
    const GLint display = toolBaseBoundFramebuffer();
    screen.clear({10, 200, 30, 255});
    // This redraw marks the target's framebuffer as the one the last frame went to.
    editor().redraw();  // the render loop's last frame
    glBindFramebuffer(GL_FRAMEBUFFER, leftover);
    tool.saveRedrawnScreen();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(toolBaseBoundFramebuffer(), display) << "drawn into the display's framebuffer";
    EXPECT_EQ(ui().count(saved), 1);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, leftover);
  tool.saveRedrawnScreen();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(ui().count(saved), 1) << "nothing drawn or saved where no framebuffer takes it";
  EXPECT_FALSE(tool.loadOldScreenFromUndoFile()) << "no screen kept";
  // Binds the default framebuffer again before deleting the leftover one.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &leftover);
}

using ToolBaseDeathTest = ToolBase;

// An editor whose interface is null must stop the process with the first message when a tool
// attaches.
TEST_F(ToolBaseDeathTest, AttachWithoutAUserInterfaceStopsTheProcess) {
  class NoInterfaceEditor : public PhotoEditorImpl {
   public:
    PhotoEditorUserInterface* getUserInterface() override { return nullptr; }
  };
  // Made outside the dying child: a forked child cannot make GL calls on the parent's context.
  NoInterfaceEditor host;
  EXPECT_DEATH(
      {
        BaseTestTool tool;
        tool.onAttachToPhotoEditor(&host);
      },
      "onAttachToPhotoEditor: Event listener should be set before tool initialization!!!");
  // The statement runs only in the dying child, so clearing the interface there leaves the
  // parent's editor as it was for the later tests.
  EXPECT_DEATH(
      {
        BaseTestTool tool;
        editor().setUserInterface(nullptr);
        tool.onAttachToPhotoEditor(&editor());
      },
      "Event listener should be set as soon as possible!!!");
}

}  // namespace
}  // namespace mendora_test
