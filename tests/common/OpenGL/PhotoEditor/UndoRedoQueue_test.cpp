// The undo/redo queue: records found by diffing snapshots, undo and redo between check points, states.
#include "HistoryTest.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "UndoRedoQueueTestApi.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using mendora_test::HistoryTest;
using testing::ElementsAre;

// Drives one queue directly over HistoryTest's editor, tool and undo-file store.
class UndoRedoQueueTest : public HistoryTest {
 protected:
  // One edit as a tool makes it: paint, then record with a check point.
  void edit(int seed) {
    // Paints a 20 x 20 square at (10, 10) on layer 0 from the pattern of `seed`.
    paint(0, 10, 10, 20, 20, seed);
    queue.addChangedLayerActions(0, 0, true);
  }
  // The queue goes before the editor whose references it holds.
  void TearDown() override {
    m_queue.reset();
    HistoryTest::TearDown();
  }

 private:
  // Declared before `queue`, so the reference below binds to an object that already exists. After
  // TearDown, `queue` refers to nothing.
  std::unique_ptr<UndoRedoQueue> m_queue = std::make_unique<UndoRedoQueue>();

 protected:
  UndoRedoQueue& queue = *m_queue;
};

TEST_F(UndoRedoQueueTest, EmptyQueueHasNothingToUndoOrRedo) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  // With no records, nothing lies on either side of position 0, so both calls return false.
  EXPECT_FALSE(queue.doUndo());
  EXPECT_FALSE(queue.doRedo());
  // With no states both ids are -1, and with no history files the size is 0.
  EXPECT_EQ(queue.getLowerStateId(), -1);
  EXPECT_EQ(queue.getCurrentStateId(), -1);
  EXPECT_EQ(queue.getSizeOnDisk(), 0);
}

TEST_F(UndoRedoQueueTest, OneBatchRecordsEveryDifferenceInItsOrderWithOneCheckPoint) {
  addImageLayer(120, 120, 1);
  // Brush 1 set before initialisation becomes the starting tool snapshot that undo must bring
  // back.
  tool.brush = 1;
  queue.initUndoRedoQueue(&tool);
  // Besides the paint there are four differences from the starting snapshot: global history index,
  // brush, canvas dpi and layer position.
  tool.globalHistoryIndex = 3;
  tool.brush = 5;
  editor().getLayerArray()->setCanvasDpi(300);
  editor().getLayer(0)->moveLayer({0, 0}, {4, 2}, 0, 1.0f);
  // Tiles 1 and 3 (the right column): x 70..89 lies beyond the first tile's 63 columns.
  paint(0, 70, 10, 20, 100, 7);
  queue.addChangedLayerActions(0, 0, true);

  UndoRedoQueueTestApi api(queue);
  // Each difference gives one record in this order, and only the first is a check point. The whole
  // batch is therefore one step, and position 6 is its record count.
  EXPECT_THAT(api.recordKinds(),
              ElementsAre("*GlobalHistoryIndexAction", "ToolStateAction", "ChangeCanvasSettingsAction",
                          "TransformChangeAction", "TextureChangeAction", "TextureChangeAction"));
  EXPECT_EQ(queue.getUndoPosition(), 6);

  // Undo restores every value at once; redo brings them all back.
  const std::vector<uint8_t> painted = pixelsOf(0);
  // A single undo returns to the check point at position 0, restoring index -1, brush 1, dpi 72
  // and the unmoved layer.
  ASSERT_TRUE(queue.doUndo());
  EXPECT_EQ(queue.getUndoPosition(), 0);
  EXPECT_EQ(tool.globalHistoryIndex, -1);
  EXPECT_EQ(tool.brush, 1);
  EXPECT_EQ(editor().getLayerArray()->getCanvasDpi(), 72);
  EXPECT_FLOAT_EQ(editor().getLayer(0)->layerToImage({0, 0}).x, 0);
  EXPECT_EQ(pixelsOf(0), mendora_test::patternPixels(120, 120, 1));
  ASSERT_TRUE(queue.doRedo());
  EXPECT_EQ(tool.brush, 5);
  EXPECT_EQ(tool.globalHistoryIndex, 3);
  EXPECT_EQ(editor().getLayerArray()->getCanvasDpi(), 300);
  EXPECT_FLOAT_EQ(editor().getLayer(0)->layerToImage({0, 0}).x, 4);
  EXPECT_EQ(pixelsOf(0), painted);
}

TEST_F(UndoRedoQueueTest, AToolWithoutStateGivesNoToolStateRecords) {
  addImageLayer(120, 120, 1);
  // A stateless tool keeps no tool snapshot, so a later undo must not change its state.
  tool.stateless = true;
  queue.initUndoRedoQueue(&tool);
  edit(2);
  UndoRedoQueueTestApi api(queue);
  EXPECT_THAT(api.recordKinds(), ElementsAre("*TextureChangeAction"));
  EXPECT_EQ(api.lastKnownToolState(), nullptr);
  ASSERT_TRUE(queue.doUndo());
  EXPECT_EQ(tool.stateChanges, 0);
}

TEST_F(UndoRedoQueueTest, NothingChangedRecordsNothing) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  // Asking for a check point with nothing different adds no record.
  queue.addChangedLayerActions(0, 0, true);
  EXPECT_EQ(queue.getNumRecords(), 0);
}

TEST_F(UndoRedoQueueTest, OnlyTheGlobalHistoryIndexGivesOneRecordAndKeepsTheLastKnownLayers) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  UndoRedoQueueTestApi api(queue);
  // When no layer changed, the pointer to the last known layer array stays the same rather than
  // being replaced by a new snapshot.
  PhotoEditorLayerArray* lastKnown = api.lastKnownLayers();
  tool.globalHistoryIndex = 2;
  queue.addChangedLayerActions(0, 0, true);
  EXPECT_THAT(api.recordKinds(), ElementsAre("*GlobalHistoryIndexAction"));
  EXPECT_EQ(api.lastKnownLayers(), lastKnown);
}

TEST_F(UndoRedoQueueTest, AChangedLayerCountGivesOneReshapeEvenWhenTilesChangedToo) {
  addImageLayer(120, 120, 1);
  const std::vector<uint8_t> original = pixelsOf(0);
  queue.initUndoRedoQueue(&tool);
  // The layer count changes after the paint, so the single reshape record must carry the paint
  // too. Undo brings back one layer with the original pixels, and redo brings back both layers
  // with the painted ones.
  paint(0, 0, 0, 120, 120, 9);
  const std::vector<uint8_t> painted = pixelsOf(0);
  addImageLayer(70, 70, 4);
  queue.addChangedLayerActions(0, 0, true);
  UndoRedoQueueTestApi api(queue);
  EXPECT_THAT(api.recordKinds(), ElementsAre("*ReshapeAction"));

  ASSERT_TRUE(queue.doUndo());
  ASSERT_EQ(editor().getLayerArray()->getNumLayers(), 1);
  EXPECT_EQ(pixelsOf(0), original);
  ASSERT_TRUE(queue.doRedo());
  ASSERT_EQ(editor().getLayerArray()->getNumLayers(), 2);
  EXPECT_EQ(pixelsOf(0), painted);
  EXPECT_EQ(pixelsOf(1), mendora_test::patternPixels(70, 70, 4));
}

TEST_F(UndoRedoQueueTest, UndoAndRedoMoveBetweenCheckPoints) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  const std::vector<uint8_t> start = pixelsOf(0);
  edit(2);
  const std::vector<uint8_t> first = pixelsOf(0);
  // The second step is two batches: the second one joins the first as it has no check point.
  edit(3);
  tool.brush = 8;
  queue.addChangedLayerActions(0, 0, false);
  const std::vector<uint8_t> second = pixelsOf(0);
  UndoRedoQueueTestApi api(queue);
  // The stars put check points at records 0 and 1, so step one spans positions 0 to 1 and step two
  // spans 1 to 3.
  EXPECT_THAT(api.recordKinds(), ElementsAre("*TextureChangeAction", "*TextureChangeAction", "ToolStateAction"));

  // Undo from 3 runs back to the nearest check point at position 1, undoing both the brush record
  // and the paint.
  ASSERT_TRUE(queue.doUndo());
  EXPECT_EQ(queue.getUndoPosition(), 1);
  EXPECT_EQ(pixelsOf(0), first);
  EXPECT_EQ(tool.brush, 0);
  // Redo runs forward to the end, position 3, after which nothing is left to redo.
  ASSERT_TRUE(queue.doRedo());
  EXPECT_EQ(queue.getUndoPosition(), 3);
  EXPECT_EQ(pixelsOf(0), second);
  EXPECT_EQ(tool.brush, 8);
  EXPECT_FALSE(queue.doRedo());
  // Two undos reach position 0, where a third undo is refused.
  ASSERT_TRUE(queue.doUndo());
  ASSERT_TRUE(queue.doUndo());
  EXPECT_EQ(pixelsOf(0), start);
  EXPECT_FALSE(queue.doUndo());
  EXPECT_EQ(queue.getUndoPosition(), 0);
}

// The first record of a step is performed last: with its undo file lost or cut short, the step is
// refused before any tile changes, and the position stays.
TEST_F(UndoRedoQueueTest, AStepWhoseUndoFileIsMissingOrDamagedIsRefusedBeforeAnyTileChanges) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  edit(2);
  paint(0, 30, 30, 70, 70, 3);  // across all four tiles
  queue.addChangedLayerActions(0, 0, true);
  const std::vector<uint8_t> afterEdits = pixelsOf(0);
  UndoRedoQueueTestApi api(queue);
  const int position = queue.getUndoPosition();
  // The four tile records of step two end at the position, so the first of them sits four back.
  const int firstOfStep = position - 4;
  ASSERT_EQ(api.recordKinds()[firstOfStep], "*TextureChangeAction");

  // Both damages are tried in turn, and each pass puts the blob back at its end.
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "cut short");
    const int file =
        static_cast<const PhotoActionTextureChange*>(api.record(firstOfStep).getUndoAction())->getUndoFile();
    // A copy of the blob, to put back after the pass.
    const std::vector<uint8_t> kept = store().blobs.at(file);
    if (missing)
      store().blobs.erase(file);
    else
      store().blobs[file].resize(kept.size() / 2);
    testing::internal::CaptureStderr();
    // The refusal is logged with the file number, and neither the position nor any pixel has
    // moved.
    EXPECT_FALSE(queue.doUndo());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Undo/redo impossible: undo file " + std::to_string(file)), std::string::npos) << log;
    EXPECT_EQ(queue.getUndoPosition(), position);
    EXPECT_EQ(pixelsOf(0), afterEdits);
    store().blobs[file] = kept;
  }
  // With the blob restored, the same undo goes through.
  ASSERT_TRUE(queue.doUndo());
  EXPECT_NE(pixelsOf(0), afterEdits);
}

TEST_F(UndoRedoQueueTest, ANewEditAfterUndoCutsTheRedoTailAndItsStates) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  edit(2);
  // States are saved after each edit, at positions 1, 2 and 3. Two undos then leave position 1,
  // where "first" is current.
  const int afterFirst = queue.saveState("first", false);
  edit(3);
  const int afterSecond = queue.saveState("second", false);
  edit(4);
  queue.saveState("third", false);
  ASSERT_TRUE(queue.doUndo());
  ASSERT_TRUE(queue.doUndo());
  EXPECT_EQ(queue.getCurrentStateId(), afterFirst);

  // The new edit drops records 2 and 3 along with the states at those positions, then adds its own
  // record. That leaves two records, position 2 and nothing to redo.
  edit(5);
  EXPECT_EQ(queue.getNumRecords(), 2);
  EXPECT_EQ(queue.getUndoPosition(), 2);
  EXPECT_FALSE(queue.doRedo());
  EXPECT_EQ(queue.getNumStates(), 1) << "only the state at or below the position stays";
  EXPECT_EQ(queue.findStateIndexByStateId(afterSecond), -1);
  EXPECT_EQ(queue.findStateIdByStateIndex(0), afterFirst);
  // No state sits at position 2, so the lower state is the nearest one below it, "first".
  EXPECT_EQ(queue.getLowerStateId(), afterFirst);
}

TEST_F(UndoRedoQueueTest, SavingTwiceAtOnePositionKeepsOneStateButWithoutRecordsEachCallIsNew) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  // At position 0, with no records, each save makes a new state with a new id, and no state is
  // current.
  const int first = queue.saveState("a", false);
  const int second = queue.saveState("b", false);
  EXPECT_NE(first, second);
  EXPECT_EQ(queue.getNumStates(), 2);
  EXPECT_EQ(queue.getCurrentStateId(), -1) << "without records a state is not indexed by position";

  edit(2);
  const int third = queue.saveState("c", false);
  // After one record, saving again at position 1 returns the id already there and adds no state.
  EXPECT_EQ(queue.saveState("d", false), third);
  EXPECT_EQ(queue.getNumStates(), 3);
  EXPECT_EQ(queue.getCurrentStateId(), third);
  // States are indexed in order, so the third state is index 2. An index past the end or below 0
  // gives -1.
  EXPECT_EQ(queue.findStateIndexByStateId(third), 2);
  EXPECT_EQ(queue.findStateIdByStateIndex(3), -1);
  EXPECT_EQ(queue.findStateIdByStateIndex(-1), -1);
}

TEST_F(UndoRedoQueueTest, ThumbnailKeepsTheImageProportionsWithinTheSide) {
  struct Case {
    int width, height, thumbnailWidth, thumbnailHeight;
  };
  addImageLayer(40, 40, 1);
  // With 200 as the answer, the longer side comes out at 200 and the shorter one is scaled by the
  // same factor. For example, 4000 x 3000 gives 3000 * 200 / 4000 = 150, and 500 x 500 gives 200 x
  // 200.
  ui().commandAnswer = [](int code, double, double) { return code == 155 ? 200.0 : 0.0; };
  queue.initUndoRedoQueue(&tool);
  for (const Case& c : {Case{4000, 3000, 200, 150}, Case{3000, 4000, 150, 200}, Case{500, 500, 200, 200}}) {
    editor().getLayerArray()->setCanvasSize(c.width, c.height);
    const int id = queue.saveState("thumb", true);
    std::string text;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The returned buffer belongs to the caller and is released with free.
    ASSERT_TRUE(queue.getStateData(id, text, pixels, width, height));
    EXPECT_EQ(text, "thumb");
    EXPECT_EQ(width, c.thumbnailWidth) << c.width << " x " << c.height;
    EXPECT_EQ(height, c.thumbnailHeight) << c.width << " x " << c.height;
    EXPECT_NE(pixels, nullptr);
    free(pixels);
  }
}

TEST_F(UndoRedoQueueTest, ThumbnailFailuresLeaveTheStateWithoutPicture) {
  addImageLayer(40, 40, 1);
  ui().commandAnswer = [](int code, double, double) { return code == 155 ? 100.0 : 0.0; };
  queue.initUndoRedoQueue(&tool);
  // A picture without size cannot be flattened into a thumbnail.
  editor().getLayerArray()->setCanvasSize(0, 0);
  testing::internal::CaptureStderr();
  // The failure is logged, but the state is still made. getStateData then succeeds with no
  // picture, replacing the preset pointer and sizes with null and 0.
  const int unflattened = queue.saveState("no picture", true);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to save layers to thumbnail image!"),
            std::string::npos);
  std::string text;
  unsigned char* pixels = reinterpret_cast<unsigned char*>(1);
  int width = -1, height = -1;
  EXPECT_TRUE(queue.getStateData(unflattened, text, pixels, width, height));
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  editor().getLayerArray()->setCanvasSize(40, 40);
  const int damaged = queue.saveState("short file", true);
  // The blob of the thumbnail is the last one stored; cut it short.
  store().blobs.rbegin()->second.resize(10);
  testing::internal::CaptureStderr();
  // A thumbnail file too short to load is logged, yet the call still returns true with the name
  // and no picture.
  EXPECT_TRUE(queue.getStateData(damaged, text, pixels, width, height));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to load thumbnail file!"), std::string::npos);
  EXPECT_EQ(text, "short file");
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST_F(UndoRedoQueueTest, HistoryStatesHoldOneReferenceOnTheirThumbnailsUntilTheirRunIsDeleted) {
  addImageLayer(40, 40, 1);
  ui().commandAnswer = [](int code, double, double) { return code == 155 ? 50.0 : 0.0; };
  queue.initUndoRedoQueue(&tool);
  edit(2);
  const int first = queue.saveState("first", true);
  // Read right after saving "first", so it is taken as that state's thumbnail file.
  const int thumbnail = store().getLastUndoFileNumber();
  edit(3);
  queue.saveState("second", true);
  const int secondThumbnail = store().getLastUndoFileNumber();
  // Undo to position 1, then edit(4) cuts the run that holds "second". The mark limits the check
  // to deletions made by that cut.
  ASSERT_TRUE(queue.doUndo());
  const size_t mark = store().deleted.size();
  edit(4);
  // The cut run's state released its thumbnail; the first state keeps its own.
  EXPECT_EQ(deletionsSince(mark)[secondThumbnail], 1);
  EXPECT_EQ(deletionsSince(0).count(thumbnail), 0u);
  // The new position 2 holds no state, so none is current, and the lower state is "first".
  EXPECT_EQ(queue.getCurrentStateId(), -1);
  EXPECT_EQ(queue.getLowerStateId(), first);
}

TEST_F(UndoRedoQueueTest, LoadingAStateMovesEditorToolAndQueueAndKeepsTheRedoRecords) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  tool.brush = 3;
  tool.globalHistoryIndex = 1;
  // Besides the tile, this batch records the index and brush changes, so the state saved after it
  // is at position 3.
  edit(2);
  const std::vector<uint8_t> first = pixelsOf(0);
  const int state = queue.saveState("first", false);
  tool.brush = 6;
  tool.globalHistoryIndex = 4;
  edit(3);
  const std::vector<uint8_t> second = pixelsOf(0);

  // Loading sets the position, the pixels and the tool back to the state's values and keeps the
  // later records, so redo still works.
  queue.loadState(state);
  EXPECT_EQ(queue.getUndoPosition(), 3);
  EXPECT_EQ(pixelsOf(0), first);
  EXPECT_EQ(tool.brush, 3);
  EXPECT_EQ(tool.globalHistoryIndex, 1);
  EXPECT_EQ(queue.getCurrentStateId(), state);
  ASSERT_TRUE(queue.doRedo());
  EXPECT_EQ(pixelsOf(0), second);
  EXPECT_EQ(tool.brush, 6);
}

TEST_F(UndoRedoQueueTest, MovingOnlyTheQueueToAStateComparesLaterEditsWithThatState) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  tool.brush = 3;
  edit(2);
  const int state = queue.saveState("first", false);
  tool.brush = 6;
  // The brush change and the paint add two more records, reaching position 4.
  edit(3);
  const std::vector<uint8_t> second = pixelsOf(0);

  // Only the queue moves, to position 2, and its last known tool snapshot becomes the state's,
  // with brush 3.
  queue.setCurrentUndoPositionbyStateId(state);
  EXPECT_EQ(queue.getUndoPosition(), 2);
  EXPECT_EQ(pixelsOf(0), second) << "the editor is not touched";
  UndoRedoQueueTestApi api(queue);
  EXPECT_EQ(static_cast<mendora_test::HistoryTestToolState*>(api.lastKnownToolState())->brush, 3);
  // The editor shows the second edit: recording now compares it with the state and cuts the tail.
  queue.addChangedLayerActions(0, 0, true);
  // The two records past position 2 are cut. The difference between the editor and the state is
  // then recorded as a new check-pointed step.
  EXPECT_THAT(api.recordKinds(),
              ElementsAre("*ToolStateAction", "TextureChangeAction", "*ToolStateAction", "TextureChangeAction"));
  // Undoing the new step gives brush 3. Undoing the first step gives brush 0 and the starting
  // pattern.
  ASSERT_TRUE(queue.doUndo());
  EXPECT_EQ(tool.brush, 3);
  ASSERT_TRUE(queue.doUndo());
  EXPECT_EQ(tool.brush, 0);
  EXPECT_EQ(pixelsOf(0), mendora_test::patternPixels(120, 120, 1));
}

TEST_F(UndoRedoQueueTest, RevertingAllReturnsToTheInitialLayersAndToolStateAndDropsTheRecords) {
  addImageLayer(120, 120, 1);
  tool.brush = 2;
  tool.globalHistoryIndex = 5;
  queue.initUndoRedoQueue(&tool);
  tool.brush = 7;
  tool.globalHistoryIndex = 6;
  edit(3);
  addImageLayer(70, 70, 4);
  queue.addChangedLayerActions(0, 0, true);
  queue.saveState("late", false);

  // Reverting returns to the snapshot taken at initialisation: one layer, the starting pattern and
  // brush 2. No records, states or position are left.
  queue.revertAllActions();
  EXPECT_EQ(queue.getNumRecords(), 0);
  EXPECT_EQ(queue.getUndoPosition(), 0);
  EXPECT_EQ(queue.getNumStates(), 0);
  ASSERT_EQ(editor().getLayerArray()->getNumLayers(), 1);
  EXPECT_EQ(pixelsOf(0), mendora_test::patternPixels(120, 120, 1));
  EXPECT_EQ(tool.brush, 2);
  EXPECT_EQ(tool.globalHistoryIndex, 6) << "the global history index is left as it is";
}

TEST_F(UndoRedoQueueTest, DeletingARunMovesTheLaterStatesDown) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  std::vector<int> ids;
  // Five one-record steps, with a state saved after each at positions 1 to 5.
  for (int seed = 2; seed < 7; ++seed) {
    edit(seed);
    ids.push_back(queue.saveState("step", false));
  }
  // Two records go, so three remain and the position drops from 5 to 3. ids[1] is no longer a
  // state, and ids[4] is still current.
  queue.clearUndoActionsInRange(1, 2);
  EXPECT_EQ(queue.getNumRecords(), 3);
  EXPECT_EQ(queue.getUndoPosition(), 3);
  UndoRedoQueueTestApi api(queue);
  // The state at position 2 went with the run; 3, 4 and 5 moved to 1, 2 and 3.
  EXPECT_THAT(api.stateIds(), ElementsAre(std::pair{1, ids[2]}, std::pair{2, ids[3]}, std::pair{3, ids[4]}));
  EXPECT_EQ(queue.findStateIndexByStateId(ids[1]), -1);
  EXPECT_EQ(queue.getCurrentStateId(), ids[4]);
  // A moved state leads to its new position.
  queue.loadState(ids[3]);
  // ids[3] sat at position 4 before the deletion and loads at 2 after it.
  EXPECT_EQ(queue.getUndoPosition(), 2);
}

TEST_F(UndoRedoQueueTest, SizeOnDiskCountsEachHistoryTileOnceAndNotTheOnesTheImageUses) {
  addImageLayer(120, 120, 1);
  queue.initUndoRedoQueue(&tool);
  edit(2);
  // The tile's original file lives on only for the history; the new one the image uses.
  EXPECT_EQ(queue.getSizeOnDisk(), mendora_test::KTestTileBytes);
  edit(3);
  // The file of the first edit is named by two records and counted once.
  EXPECT_EQ(queue.getSizeOnDisk(), 2 * mendora_test::KTestTileBytes);
  ASSERT_TRUE(queue.doUndo());
  // Undo moves the position, but the records still hold both files, so the size is unchanged.
  EXPECT_EQ(queue.getSizeOnDisk(), 2 * mendora_test::KTestTileBytes);
}

}  // namespace
