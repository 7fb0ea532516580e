// The editor's routing of numbered actions, touches, undo and redo, history calls and layer calls to its tools.
#include "EditorToolTest.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "tests/support/GLReadBack.h"

#include <gmock/gmock.h>

#include <pthread.h>

#include <thread>

namespace mendora_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The value doAction returns when no tool answers a code; a plain double so that EXPECT_EQ
// compares it exactly.
constexpr double kNoValue = PhotoEditorAction::KNoValue;

// Adds nothing to EditorToolTest; it only groups the routing tests under one name.
class EditorRouting : public EditorToolTest {};

// No menu has been switched on yet, so no tool exists: codes 183 and 50 get kNoValue, while 153
// and 188 are still answered with 0.
TEST_F(EditorRouting, ActionsWithoutToolsAnswerNoValueExceptTheDesktopCodes) {
  EXPECT_EQ(editor().doAction(183, 1, 2), kNoValue);
  EXPECT_EQ(editor().doAction(50, 1, 2), kNoValue);
  EXPECT_EQ(editor().doAction(153, 1, 2), 0) << "the desktop codes answer 0 without a desktop tool";
  EXPECT_EQ(editor().doAction(188, 1, 2), 0);
}

// Desktop first and then StartScreen leaves the desktop tool (menu1) and the overlay tool (menu2)
// both alive, with the overlay in front.
TEST_F(EditorRouting, ActionsGoToTheOverlayExcept183ToTheActiveToolAndDesktopCodesToTheDesktopTool) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  // The two answer tables use different numbers, so each returned value shows which tool answered;
  // 188 is missing from the overlay table and 77 from both.
  desktopTool()->actionAnswers = {{183, 1}, {153, 2}, {188, 3}, {11, 4}, {50, 5}};
  overlayTool()->actionAnswers = {{183, 10}, {153, 20}, {11, 40}, {50, 50}};
  // Both logs are cleared so the menu switches leave no calls behind and only doAction's effects
  // are checked.
  ui().clearCalls();
  RecordingTool::clearCalls();

  // One routed code: what doAction must return and the single call it must record, written as
  // "label method code first second".
  struct Case {
    int code;
    double answer;
    const char* call;
  };
  // 183, 153 and 188 reach menu1 even with the overlay in front; every other code reaches menu2,
  // and 77, missing from its table, comes back as kNoValue while the call is still recorded.
  for (const Case& c : {Case{183, 1, "menu1 doAction 183 0.5 2"}, Case{153, 2, "menu1 doAction 153 0.5 2"},
                        Case{188, 3, "menu1 doAction 188 0.5 2"}, Case{50, 50, "menu2 doAction 50 0.5 2"},
                        Case{11, 40, "menu2 doAction 11 0.5 2"}, Case{77, kNoValue, "menu2 doAction 77 0.5 2"}}) {
    EXPECT_EQ(editor().doAction(c.code, 0.5, 2), c.answer) << c.code;
    EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre(c.call)) << c.code;
  }
  // Of all six codes only 11 also reaches the interface, and it does so before the tool.
  EXPECT_EQ(ui().calls(), std::vector<std::string>{"onAction11"}) << "only code 11 reaches the interface first";

  // With Removal (menu3) active, the desktop tool still takes code 153, and 183 now goes to menu3,
  // whose empty table gives kNoValue.
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  RecordingTool::clearCalls();
  EXPECT_EQ(editor().doAction(153, 0, 0), 2) << "the desktop tool answers while another menu is active";
  EXPECT_EQ(editor().doAction(183, 0, 0), kNoValue);
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu1 doAction 153 0 0", "menu3 doAction 183 0 0"));
}

// Whether another thread can take the GL lock right now.
bool glLockIsFree() {
  // Written by the probe thread; join() below finishes that thread before the value is read.
  bool free = false;
  // The probe runs on its own thread, so it reports whether some other thread holds the mutex even
  // when the caller itself holds it.
  std::thread probe([&] {
    pthread_mutex_t& mutex = SynchronizeGlViewObj::getSynchronizeGlViewObj()->m_mutex;
    free = pthread_mutex_trylock(&mutex) == 0;
    // The probe lets go at once, so the probe never keeps the lock it took.
    if (free) pthread_mutex_unlock(&mutex);
  });
  probe.join();
  return free;
}

// The calls before any menu exists must do nothing and must not fail.
TEST_F(EditorRouting, TouchesUndoAndRedoReachTheFrontToolUnderTheGLLock) {
  editor().onTouch(1, 2, KTouchBegan, 0, 0.5);  // no tool: nothing happens
  editor().onUndo();
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  std::vector<std::string> lockedCalls;
  // onRecord runs inside each recorded call, so probing there records which calls ran while the
  // editor held the GL lock.
  activeTool()->onRecord = [&](const std::string& call) {
    if (!glLockIsFree()) lockedCalls.push_back(call);
  };
  RecordingTool::clearCalls();

  editor().onTouch(10, 20, KTouchMoved, 3, 1.5);
  editor().onUndo();
  editor().onRedo();
  // The touch phase is recorded as a number: KTouchMoved appears as 1 here and KTouchEnded as 2
  // further down.
  const std::vector<std::string> expected{"menu3 onTouch 10 20 1 3 1.5", "menu3 onUndo 1", "menu3 onRedo 1"};
  EXPECT_EQ(RecordingTool::takeCalls(), expected);
  // Every one of the three calls must have run under the lock, not only the first.
  EXPECT_EQ(lockedCalls, expected);
  EXPECT_TRUE(glLockIsFree()) << "the lock is given back";

  // The hook captures the local lockedCalls by reference; clearing it stops later calls from
  // probing the lock.
  activeTool()->onRecord = nullptr;
  // With the StartScreen overlay in front, touches and undo go to menu2 instead of the
  // still-living menu3.
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  RecordingTool::clearCalls();
  editor().onTouch(4, 5, KTouchEnded, 1, 2);
  editor().onUndo();
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu2 onTouch 4 5 2 1 2", "menu2 onUndo 1"));
}

TEST_F(EditorRouting, RedrawQuestionsAndDrawingGoToTheFrontTool) {
  // A readable frame the size of the test display, where redraw's output lands.
  const RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
  EXPECT_TRUE(editor().needsRedraw()) << "the display was just set";
  editor().redraw();
  EXPECT_FALSE(editor().needsRedraw());
  // The first redraw asks the interface for the background colour once.
  EXPECT_EQ(ui().count("getBackgroundColor"), 1);
  const std::vector<uint8_t> pixels = screen.read();
  // With no tool the whole frame is cleared to the interface's colour; only the first pixel's RGBA
  // is checked.
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{0x1A, 0x1E, 0x29, 0xFF}))
      << "without a tool the frame is the background colour";
  const float* color = editor().getBackColor();
  // getBackColor holds the same colour as floats, each byte divided by 255, so 0x1A (26) becomes
  // about 0.102.
  EXPECT_FLOAT_EQ(color[0], 0x1A / 255.0f);
  EXPECT_FLOAT_EQ(color[3], 1.0f);

  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  // This redraw clears the pending flag, so the next true from needsRedraw can only come from the
  // overlay's wantsRedraw.
  editor().redraw();
  overlayTool()->wantsRedraw = true;
  RecordingTool::clearCalls();
  EXPECT_TRUE(editor().needsRedraw());
  // Only the front tool is asked; the desktop tool behind it is not.
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu2 needsRedraw"));
  editor().redraw();
  editor().performScheduledGLActions();
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu2 redraw", "menu2 performScheduledGLActions"));
  // Redraws with tools present do not ask the interface again, so the colour from the first redraw
  // is kept.
  EXPECT_EQ(ui().count("getBackgroundColor"), 1) << "the colour is read once";

  // Unlike redraw questions, animation is asked of the desktop tool even while the overlay is in
  // front.
  desktopTool()->animating = true;
  EXPECT_TRUE(editor().isAnimationInAction());
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu1 isAnimationInAction"));
}

TEST_F(EditorRouting, DisplayChangesReachEachToolOnce) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  RecordingTool::clearCalls();
  // setDisplay makes two passes over the tools, menu1 before menu3: code 128 with first value 0 to
  // each, then 128 with 1 to each.
  editor().setDisplay(&display());
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu1 doAction 128 0 0", "menu3 doAction 128 0 0",
                                                      "menu1 doAction 128 1 0", "menu3 doAction 128 1 0"));
}

TEST_F(EditorRouting, SwitchingToTheOriginalAsksForTheApplyButton) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  // The desktop tool answers 1 to code 96; the editor stores that answer as the apply button.
  desktopTool()->actionAnswers = {{96, 1}};
  RecordingTool::clearCalls();
  // Switching to the original runs "switching", code 66, "switched", asks code 96, and sends code
  // 13 with the answer it holds.
  editor().switchOriginalImage(true, false);
  EXPECT_THAT(RecordingTool::takeCalls(),
              ElementsAre("menu1 onOriginalImageSwitching 1 0", "menu1 doAction 66 1 0",
                          "menu1 onOriginalImageSwitched 1 0", "menu1 doAction 96 0 0", "menu1 doAction 13 0 1"));
  // Switching back does not ask code 96 again; it sends code 13 with the stored answer 1, which
  // clears the stored button.
  editor().switchOriginalImage(false, true);
  EXPECT_THAT(RecordingTool::takeCalls(),
              ElementsAre("menu1 onOriginalImageSwitching 0 0", "menu1 doAction 66 0 0",
                          "menu1 onOriginalImageSwitched 0 1", "menu1 doAction 13 1 1"));
  // With the button cleared, a second switch back sends no code 13 with value 1.
  editor().switchOriginalImage(false, true);
  EXPECT_THAT(RecordingTool::takeCalls(), Not(Contains("menu1 doAction 13 1 1"))) << "the button was cleared";
}

// The ordinary recording tools provide no history, so every history call is logged to stderr and
// returns neutral values.
TEST_F(EditorRouting, HistoryWithoutAProviderIsLoggedAndNeutral) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  testing::internal::CaptureStderr();
  EXPECT_EQ(editor().getNumHistoryItems(), 0);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), -1);
  std::string name = "stale";
  // The pointer starts at unrelated memory, so a nullptr afterwards proves getHistoryItem
  // overwrote it.
  unsigned char* pixels = reinterpret_cast<unsigned char*>(&name);
  int width = 7;
  int height = 7;
  // Index 0 with no provider still resets all four outputs: empty name, null pixels, width and
  // height 0.
  editor().getHistoryItem(0, name, pixels, width, height);
  editor().revertToHistoryItem(2);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("There is no provider to get number of history items!"));
  EXPECT_THAT(log, HasSubstr("There is no history provider to get specified history item!"));
  EXPECT_THAT(log, HasSubstr("There is no history provider to revert changes!"));
  EXPECT_EQ(name, "");
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  // The saved state is updated by the index even without a provider.
  EXPECT_TRUE(editor().needSave()) << "reverting to an item other than 0 leaves the image unsaved";
}

class EditorHistory : public EditorToolTest {
 protected:
  // Its second argument makes the desktop and removal tools history providers, as the dynamic_cast
  // in the next test confirms for the desktop tool.
  RecordingToolFactory historyTools{{KMenuDesktop, KMenuRemoval}, true};
};

// History calls always go to the desktop tool, even while Removal is the active menu.
TEST_F(EditorHistory, TheDesktopToolAnswersHistoryCallsWhicheverMenuIsActive) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  auto* history = dynamic_cast<RecordingHistoryTool*>(desktopTool());
  ASSERT_NE(history, nullptr);
  history->items = {"Original", "Removal", "Clone"};
  // The three items stand for the history list and index 1 for its current position.
  history->currentIndex = 1;
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));

  EXPECT_EQ(editor().getNumHistoryItems(), 3);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 1);
  std::string name;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  editor().getHistoryItem(2, name, pixels, width, height);
  EXPECT_EQ(name, "Clone");
  // The tool hands out a one-pixel-wide image, enough to show that the data reached the caller.
  EXPECT_EQ(width, 1);
  // The caller owns the pixel buffer from getHistoryItem and frees it with std::free.
  std::free(pixels);

  editor().revertToHistoryItem(2);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 2);
  EXPECT_TRUE(editor().needSave());
  editor().revertToHistoryItem(0);
  // Reverting to item 0 clears needSave; reverting to any other item sets it.
  EXPECT_FALSE(editor().needSave()) << "the first item is the saved image";

  RecordingTool::clearCalls();
  // applyChanges and cleanHistory are passed through to menu1 unchanged.
  editor().applyChanges("Blur", 1, 2);
  editor().cleanHistory();
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu1 applyChanges Blur 1 2", "menu1 cleanHistory"));
  EXPECT_TRUE(editor().needSave());
}

// Index 7 is past the provider's items, which are empty here, so the call logs the index and
// resets every output.
TEST_F(EditorHistory, AnItemTheProviderCannotProduceIsLoggedAndEmpty) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  std::string name = "stale";
  unsigned char stale = 0;
  unsigned char* pixels = &stale;
  int width = 5;
  int height = 6;
  testing::internal::CaptureStderr();
  editor().getHistoryItem(7, name, pixels, width, height);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Cannot get history data for index: 7!"));
  EXPECT_EQ(name, "");
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

class EditorLayers : public EditorToolTest {
 protected:
  // A layer over a small tiled image without textures.
  static PhotoEditorLayer* emptyLayer() {
    // An 8x8 image with no pixel data; the layer is made from its texture set.
    ImageSplit image(8, 8, 512);
    return PhotoEditorLayer::createImageLayerFromTextures(&image);
  }
};

TEST_F(EditorLayers, SelectAndRemoveCheckTheIndexAndTellTheToolAndTheInterface) {
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  // Three layers at indexes 0, 1 and 2.
  for (int i = 0; i < 3; ++i) editor().getLayerArray()->insertLayer(emptyLayer(), i);
  ui().clearCalls();
  RecordingTool::clearCalls();

  // -1 and 3 lie just outside the valid range 0..2; each is refused with no call to the interface
  // or a tool.
  for (int index : {-1, 3}) {
    EXPECT_FALSE(editor().isValidLayerIndex(index)) << index;
    EXPECT_FALSE(editor().selectLayer(index)) << index;
    EXPECT_FALSE(editor().removeLayer(index)) << index;
  }
  EXPECT_THAT(ui().calls(), IsEmpty());
  EXPECT_THAT(RecordingTool::takeCalls(), IsEmpty());

  EXPECT_TRUE(editor().selectLayer(2));
  EXPECT_EQ(editor().getLayerArray()->getCurrentLayerIndex(), 2);
  EXPECT_EQ(editor().getCurrentLayer(), editor().getLayer(2));
  // Removing index 0 after selecting 2 leaves two layers and tells the tool and the interface, in
  // the same order.
  EXPECT_TRUE(editor().removeLayer(0));
  EXPECT_EQ(editor().getLayerArray()->getNumLayers(), 2);
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu3 onLayerSelectionChanged", "menu3 onLayerRemoved 0"));
  EXPECT_EQ(ui().calls(), (std::vector<std::string>{"onCurrentLayerChanged", "onLayerRemoved 0"}));
  // Clearing drops the inserted layers before the fixture's teardown.
  editor().getLayerArray()->clear();
}

// swapLayerArray exchanges arrays through its pointer argument; its flag decides whether the
// desktop tool is told as well as the active one.
TEST_F(EditorLayers, SwappingTheLayerArrayTellsTheToolsAndTheDesktopToolOnRequest) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  PhotoEditorLayerArray* other = PhotoEditorLayerArray::createLayerArray();
  other->setCanvasSize(40, 30);
  PhotoEditorLayerArray* mine = editor().getLayerArray();
  RecordingTool::clearCalls();

  // After the swap, other holds the editor's old array and the editor reads its width, 40, from
  // the new one.
  editor().swapLayerArray(other, false);
  EXPECT_EQ(other, mine);
  EXPECT_EQ(editor().getImageWidth(), 40);
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu3 onLayersChanged"));
  // Swapping back with true tells menu3 first, then menu1.
  editor().swapLayerArray(other, true);
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu3 onLayersChanged", "menu1 onLayersChanged"));

  PhotoEditorLayerArray* original = other;
  // The editor had no original array, so the exchange hands back nullptr; while the 40x30 array is
  // the original, it sets the image height.
  editor().swapOriginalLayerArray(original);
  EXPECT_EQ(editor().getOriginalLayerArray(), other);
  EXPECT_EQ(editor().getImageHeight(), 30) << "the original array gives the image size while it is there";
  EXPECT_EQ(original, nullptr);
  // Swapping again takes the array back out, so the test owns it and deletes it.
  editor().swapOriginalLayerArray(original);
  delete original;
}

}  // namespace
}  // namespace mendora_test
