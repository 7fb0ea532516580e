// Photo actions: performing, copying, sizes on disk, progress and their session forms.
#include "HistoryTest.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoActionCanvasSettings.h"
#include "OpenGL/PhotoEditor/PhotoActionGlobalHistoryIndex.h"
#include "OpenGL/PhotoEditor/PhotoActionLayerStateChange.h"
#include "OpenGL/PhotoEditor/PhotoActionReshape.h"
#include "OpenGL/PhotoEditor/PhotoActionTextureChange.h"
#include "OpenGL/PhotoEditor/PhotoActionToolState.h"
#include "OpenGL/PhotoEditor/PhotoActionTransformChange.h"
#include "OpenGL/PhotoEditor/UndoRedoRecord.h"
#include "SessionText.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using mendora_test::HistoryTest;
using mendora_test::HistoryTestToolState;
using mendora_test::patternPixels;
using mendora_test::readSession;
using mendora_test::writeSession;
using testing::ElementsAre;

using PhotoActionTest = HistoryTest;

// Performs the same reshape twice and paints the shown layer between rounds, so the second round
// proves the first perform showed a copy and left the stored array as it was.
TEST_F(PhotoActionTest, AReshapeShowsCopiesOfItsArraySoItCanBePerformedAgain) {
  addImageLayer(120, 120, 1);
  // The snapshot is taken before any painting; the test expects it to keep the tiles' file indices
  // but hold no textures, which the m_texture_arr[0] check confirms each round.
  PhotoEditorLayerArray* stored = editor().getLayerArray()->cloneWithoutTextures();
  const int* storedFiles = stored->getLayer(0)->getImageSplit()->texture_presave_index;
  // Four entries because a 120 x 120 layer has 2 x 2 tiles here (tile 0 ends on the seam at 63, as
  // a later test shows); the copy lets each round detect any change to the stored indices.
  const std::vector<int> files(storedFiles, storedFiles + 4);
  PhotoActionReshape reshape(stored);
  // The paint on layer 0 and the extra 70 x 70 layer both come after the snapshot, so a correct
  // perform drops them and shows one layer with the seed-1 pattern.
  paint(0, 0, 0, 120, 120, 5);
  addImageLayer(70, 70, 6);

  for (int time = 0; time < 2; ++time) {
    reshape.performAction(&tool, 0, 0);
    EXPECT_NE(editor().getLayerArray(), stored) << "the stored array itself is never shown";
    ASSERT_EQ(editor().getLayerArray()->getNumLayers(), 1);
    EXPECT_EQ(pixelsOf(0), patternPixels(120, 120, 1));
    EXPECT_EQ(stored->getLayer(0)->getImageSplit()->m_texture_arr[0], 0u) << "no texture enters the stored array";
    EXPECT_EQ(std::vector<int>(storedFiles, storedFiles + 4), files);
    // If the perform had shown the stored array itself, this paint would reach it and the second
    // round's pixel check would fail.
    paint(0, 0, 0, 50, 50, 7);
  }
  // The arrays shown were emptied when replaced, but the stored array keeps its tiles' files.
  for (const int file : files) EXPECT_EQ(deletionsSince(0).count(file), 0u) << "undo file " << file;
}

TEST_F(PhotoActionTest, TextureActionsHoldOneReferenceEachThroughCopiesAndSessions) {
  addImageLayer(120, 120, 1);
  // Tile 2's undo file, which the tile itself still references at this point.
  const int file = editor().getLayer(0)->getImageSplit()->texture_presave_index[2];
  // Made, copied, stored and read back twice over, with the tile holding the file throughout.
  for (int round = 0; round < 2; ++round) {
    // Each round makes the action and two clones, writes the record to session text and reads it
    // back; all of them are destroyed at the end of the round, leaving only the tile as a holder.
    auto action = std::make_unique<PhotoActionTextureChange>(0, 2, file);
    UndoRedoRecord record(action->clone(), action->clone(), true);
    UndoRedoRecord restored;
    ASSERT_TRUE(readSession(writeSession("record", record), "record", restored));
  }
  // Every holder made in the loop is gone, yet the file survives because the tile still references
  // it.
  EXPECT_TRUE(deletionsSince(0).empty());

  // Now the actions are the file's only holders: it goes with the last of them.
  auto made = std::make_unique<PhotoActionTextureChange>(0, 2, file);
  // Holders besides the tile: made, copy, the record's two clones and the two actions read into
  // restored.
  std::unique_ptr<PhotoAction> copy(made->clone());
  UndoRedoRecord record(made->clone(), made->clone(), true);
  auto restored = std::make_unique<UndoRedoRecord>();
  ASSERT_TRUE(readSession(writeSession("record", record), "record", *restored));
  // The test expects this paint to reach tile 2, after which the tile no longer references the
  // file.
  paint(0, 0, 70, 40, 40, 5);
  EXPECT_EQ(editor().getLayer(0)->getImageSplit()->texture_presave_index[2], 0) << "painting let the tile's file go";
  // After these three resets the record's two clones are the last holders, so the file must still
  // exist.
  made.reset();
  copy.reset();
  restored.reset();
  EXPECT_TRUE(deletionsSince(0).empty()) << "the record still holds the file";
}

TEST_F(PhotoActionTest, ATextureActionPutsTheTileOfItsUndoFileBack) {
  addImageLayer(120, 120, 1);
  const int file = editor().getLayer(0)->getImageSplit()->texture_presave_index[0];
  // Captures tile 0's file before the whole layer is painted over with the seed-9 pattern.
  PhotoActionTextureChange action(0, 0, file);
  paint(0, 0, 0, 120, 120, 9);
  action.performAction(&tool, 0, 0);
  // Tile 0 covers columns and rows 0 ... 63; column and row 63 are the seam it shares.
  const std::vector<uint8_t> shown = pixelsOf(0);
  const std::vector<uint8_t> original = patternPixels(120, 120, 1);
  const std::vector<uint8_t> painted = patternPixels(120, 120, 9);
  for (int row = 0; row < 120; ++row)
    for (int column = 0; column < 120; ++column) {
      // Seam pixels are skipped because tile 0 and its neighbours both cover them, and the test
      // does not pin down which one is shown.
      if (row == 63 || column == 63) continue;
      // Byte offset of an RGBA pixel in a 120-wide row-major buffer, e.g. column 2, row 1 is (120
      // + 2) x 4 = 488.
      const size_t at = (static_cast<size_t>(row) * 120 + column) * 4;
      // Strictly inside tile 0 (both coordinates below 63) the original pattern must be back;
      // everywhere else the paint stays.
      const std::vector<uint8_t>& expected = row < 63 && column < 63 ? original : painted;
      ASSERT_EQ(std::memcmp(&shown[at], &expected[at], 4), 0) << column << ", " << row;
    }
}

TEST_F(PhotoActionTest, SizeOnDiskCountsEachUndoFileOnceAndNoneForFileZero) {
  addImageLayer(120, 120, 1);
  const ImageSplit& image = *editor().getLayer(0)->getImageSplit();
  // first and second name the same file from different tiles, so the shared set must charge it
  // only once.
  PhotoActionTextureChange first(0, 0, image.texture_presave_index[0]);
  PhotoActionTextureChange second(0, 1, image.texture_presave_index[0]);
  // File index 0 means the action holds no file, so it adds nothing.
  PhotoActionTextureChange none(0, 2, 0);
  PhotoActionReshape reshape(editor().getLayerArray()->cloneWithoutTextures());
  // Each call skips files already in this set and adds the ones it counts, so the order of the
  // calls decides which action is charged for a shared file.
  std::set<int> counted;
  EXPECT_EQ(first.getSizeOnDisk(counted), mendora_test::KTestTileBytes);
  EXPECT_EQ(second.getSizeOnDisk(counted), 0);
  EXPECT_EQ(none.getSizeOnDisk(counted), 0);
  // The snapshot holds the files of all four tiles, but tile 0's is already counted: 4 - 1 = 3
  // tile sizes.
  EXPECT_EQ(reshape.getSizeOnDisk(counted), 3 * mendora_test::KTestTileBytes) << "tile 0's file was counted already";
  EXPECT_EQ(PhotoActionTransformChange(0, 1, identityMatrix()).getSizeOnDisk(counted), 0);
}

TEST_F(PhotoActionTest, ProgressIsReportedOnceForANonEmptyRangeExceptForCanvasSettings) {
  addImageLayer(120, 120, 1);
  const int layerId = editor().getLayer(0)->getLayerId();
  const int file = editor().getLayer(0)->getImageSplit()->texture_presave_index[0];
  std::vector<std::unique_ptr<PhotoAction>> reporting;
  // Five action kinds expected to report progress, each tried with an empty and a non-empty range.
  reporting.emplace_back(new PhotoActionTransformChange(0, layerId, identityMatrix()));
  reporting.emplace_back(new PhotoActionLayerStateChange(0, layerId, nullptr));
  reporting.emplace_back(new PhotoActionTextureChange(0, 0, file));
  reporting.emplace_back(new PhotoActionToolState(new HistoryTestToolState(3)));
  reporting.emplace_back(new PhotoActionGlobalHistoryIndex(2));
  for (const auto& action : reporting) {
    ui().clearCalls();
    action->performAction(&tool, 0, 0);
    EXPECT_TRUE(ui().progress().empty()) << action->typeName();
    // With the range 0.2 to 0.4, exactly one report is expected, and it is the range's end.
    action->performAction(&tool, 0.2, 0.4);
    EXPECT_THAT(ui().progress(), ElementsAre(0.4)) << action->typeName();
  }
  ui().clearCalls();
  // Canvas settings report nothing even for a non-empty range.
  PhotoActionCanvasSettings(200, 100, 300).performAction(&tool, 0.2, 0.4);
  EXPECT_TRUE(ui().progress().empty());
}

TEST_F(PhotoActionTest, CanvasSettingsKeepTheLayersInPlace) {
  addImageLayer(120, 120, 1);
  // Moves the layer so that its origin lands on image point (5, 6).
  editor().getLayer(0)->moveLayer({0, 0}, {5, 6}, 0, 1.0f);
  PhotoActionCanvasSettings(200, 90, 300).performAction(&tool, 0, 0);
  EXPECT_EQ(editor().getImageWidth(), 200);
  EXPECT_EQ(editor().getImageHeight(), 90);
  EXPECT_EQ(editor().getLayerArray()->getCanvasDpi(), 300);
  // The layer origin still maps to (5, 6) after the canvas becomes 200 x 90, so canvas settings do
  // not shift layers.
  EXPECT_FLOAT_EQ(editor().getLayer(0)->layerToImage({0, 0}).x, 5);
  EXPECT_FLOAT_EQ(editor().getLayer(0)->layerToImage({0, 0}).y, 6);
}

TEST_F(PhotoActionTest, ALayerWithAnotherIdIsABrokenInvariant) {
  // The threadsafe style runs the death statement in a freshly started child process rather than
  // in a plain fork of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  addImageLayer(120, 120, 1);
  // Claims layer 0 has id 99, while the expected message shows the layer actually there has id 1.
  PhotoActionTransformChange action(0, 99, identityMatrix());
  EXPECT_DEATH(action.performAction(&tool, 0, 0),
               "Undo/redo impossible: layer with index 0 changes it's id from 99 to 1");
}

// Every action comes back from a session with its type and fields, inside a record.
struct StoredAction {
  const char* name;
  // Called twice per test, so the undo and redo actions are separate objects.
  std::function<PhotoAction*()> make;
  // The dynamic_cast to a reference throws std::bad_cast if the read-back action has another type.
  std::function<void(const PhotoAction&)> check;
};

const StoredAction KStoredActions[] = {
    {"Transform",
     [] {
       // Identity plus a translation of 12.5 in m[3][0]; the check also reads m[0][0] to see that
       // the rest of the matrix survives.
       matr4 moved = identityMatrix();
       moved.m[3][0] = 12.5f;
       return new PhotoActionTransformChange(2, 7, moved);
     },
     [](const PhotoAction& read) {
       const auto& action = dynamic_cast<const PhotoActionTransformChange&>(read);
       EXPECT_EQ(action.getLayerIndex(), 2);
       EXPECT_EQ(action.getLayerId(), 7);
       EXPECT_FLOAT_EQ(action.getTransform().m[3][0], 12.5f);
       EXPECT_FLOAT_EQ(action.getTransform().m[0][0], 1.0f);
     }},
    {"LayerState", [] { return new PhotoActionLayerStateChange(1, 4, nullptr); },
     [](const PhotoAction& read) { EXPECT_NE(dynamic_cast<const PhotoActionLayerStateChange*>(&read), nullptr); }},
    {"CanvasSettings", [] { return new PhotoActionCanvasSettings(640, 480, 300); },
     [](const PhotoAction& read) {
       const auto& action = dynamic_cast<const PhotoActionCanvasSettings&>(read);
       EXPECT_EQ(action.getWidth(), 640);
       EXPECT_EQ(action.getHeight(), 480);
       EXPECT_EQ(action.getDpi(), 300);
     }},
    {"ToolState", [] { return new PhotoActionToolState(new HistoryTestToolState(11)); },
     [](const PhotoAction& read) {
       const auto& action = dynamic_cast<const PhotoActionToolState&>(read);
       ASSERT_NE(action.getTarget(), nullptr);
       EXPECT_EQ(static_cast<HistoryTestToolState*>(action.getTarget())->brush, 11);
     }},
    {"GlobalHistoryIndex", [] { return new PhotoActionGlobalHistoryIndex(6); },
     [](const PhotoAction& read) {
       EXPECT_EQ(dynamic_cast<const PhotoActionGlobalHistoryIndex&>(read).getGlobalHistoryIndex(), 6);
     }},
    {"Reshape",
     [] {
       PhotoEditorLayerArray* layers = PhotoEditorLayerArray::createLayerArray();
       // One layer and a 33 x 44 canvas, so the check can tell the read-back array from an empty
       // one by its layer count and height.
       layers->insertLayer(new ImageSplitLayer(3), 0);
       layers->setCanvasSize(33, 44);
       return new PhotoActionReshape(layers);
     },
     [](const PhotoAction& read) {
       const PhotoEditorLayerArray* layers = dynamic_cast<const PhotoActionReshape&>(read).getTarget();
       ASSERT_NE(layers, nullptr);
       EXPECT_EQ(const_cast<PhotoEditorLayerArray*>(layers)->getNumLayers(), 1);
       EXPECT_EQ(const_cast<PhotoEditorLayerArray*>(layers)->getCanvasHeight(), 44);
     }},
};

class StoredActions : public HistoryTest, public testing::WithParamInterface<StoredAction> {};

TEST_P(StoredActions, ComeBackFromASessionWithTheirTypeAndFields) {
  // true marks the record as a checkpoint, which the read-back record must keep, as isCheckPoint
  // checks.
  UndoRedoRecord record(GetParam().make(), GetParam().make(), true);
  const std::string text = writeSession("record", record);
  // The session text must carry the undo action's typeName() in a type attribute.
  EXPECT_NE(text.find("type=\"" + record.getUndoAction()->typeName() + "\""), std::string::npos) << text;
  UndoRedoRecord restored;
  ASSERT_TRUE(readSession(text, "record", restored));
  EXPECT_TRUE(restored.isCheckPoint());
  ASSERT_NE(restored.getUndoAction(), nullptr) << text;
  ASSERT_NE(restored.getRedoAction(), nullptr) << text;
  EXPECT_EQ(restored.getUndoAction()->typeName(), record.getUndoAction()->typeName());
  GetParam().check(*restored.getUndoAction());
  GetParam().check(*restored.getRedoAction());
  // A copy of the record carries copies of both actions.
  std::unique_ptr<UndoRedoRecord> copy(restored.clone());
  // Different pointers show that the clone made new actions rather than sharing the restored ones.
  ASSERT_NE(copy->getRedoAction(), restored.getRedoAction());
  GetParam().check(*copy->getRedoAction());
}

// The name lambda makes each row's name the test's suffix, e.g.
// Actions/StoredActions.ComeBackFromASessionWithTheirTypeAndFields/Reshape.
INSTANTIATE_TEST_SUITE_P(Actions, StoredActions, testing::ValuesIn(KStoredActions),
                         [](const testing::TestParamInfo<StoredAction>& info) { return std::string(info.param.name); });

}  // namespace
