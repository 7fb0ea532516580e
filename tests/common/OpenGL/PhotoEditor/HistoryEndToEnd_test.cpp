// A history through ten edits, stored in session documents and read into a new editor, walked end to end.
#include "HistoryTest.h"
#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "SessionText.h"
#include "UndoRedoQueueTestApi.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

using mendora_test::MemoryStore;
using mendora_test::TestPhotoEditor;

constexpr int KWidth = 300, KHeight = 200;

class HistoryEndToEnd : public mendora_test::GLTest {
 protected:
  static void SetUpTestSuite() { mendora_test::registerHistoryTestSessionTypes(); }

  void SetUp() override {
    GLTest::SetUp();
    // Flattening the layers draws with the numbered programs.
    g_programs.init();
  }
  void TearDown() override {
    queue.reset();
    editor.reset();
    GLTest::TearDown();
  }

  PhotoEditorImpl& shown() { return editor->editor; }

  void paint(int x, int y, int seed) {
    std::vector<uint8_t> pixels = mendora_test::patternPixels(90, 70, seed);
    shown().getLayer(0)->getImageSplit()->setPixelsInRect(pixels.data(), x, y, 90, 70, 0, false, nullptr, false);
  }

  // A new editor over the store with the stored layers, and a queue bound to the tool and read
  // from its document.
  void reload(const std::string& layersText, const std::string& queueText) {
    queue.reset();
    editor.reset();
    editor.emplace(store);
    ASSERT_TRUE(mendora_test::readSession(layersText, "layers", *shown().getLayerArray()));
    shown().getLayerArray()->loadMissingTextures(0, 0);
    queue = std::make_unique<UndoRedoQueue>();
    queue->initUndoRedoQueue(&tool);
    ASSERT_TRUE(mendora_test::readSession(queueText, "queue", *queue));
  }

  // Each undo file's count must equal its holders. Seen through deletions: letting the history
  // go deletes exactly the files only the history held, once each; emptying the layers then
  // deletes the rest, once each. A count above the holders never deletes its file, one below
  // deletes it too early.
  void expectCountsEqualHolders() {
    std::map<int, int> layerHolders, historyHolders;
    UndoRedoQueueTestApi::countTileHolders(shown().getLayerArray(), layerHolders);
    UndoRedoQueueTestApi(*queue).countUndoFileHolders(historyHolders);
    std::map<int, int> historyOnly, remaining;
    for (const auto& entry : historyHolders)
      if (!layerHolders.count(entry.first)) historyOnly[entry.first] = 1;
    for (const auto& entry : layerHolders) remaining[entry.first] = 1;
    ASSERT_FALSE(historyOnly.empty());

    size_t mark = store.deleted.size();
    queue.reset();
    EXPECT_EQ(deletionsSince(mark), historyOnly);
    mark = store.deleted.size();
    shown().getLayerArray()->clear();
    EXPECT_EQ(deletionsSince(mark), remaining);
  }

  std::map<int, int> deletionsSince(size_t mark) const {
    std::map<int, int> deletions;
    for (size_t i = mark; i < store.deleted.size(); ++i) ++deletions[store.deleted[i]];
    return deletions;
  }

  MemoryStore store;
  mendora_test::HistoryTestTool tool;
  std::optional<TestPhotoEditor> editor;
  std::unique_ptr<UndoRedoQueue> queue;
};

TEST_F(HistoryEndToEnd, TenEditsSurviveASessionAndReplayThroughEveryRecord) {
  // Blobs deleted after the save stay readable, as on disk until the next save.
  store.keepDeletedBlobs = true;
  editor.emplace(store);
  mendora_test::addImageLayer(shown(), KWidth, KHeight, 1);
  queue = std::make_unique<UndoRedoQueue>();
  queue->initUndoRedoQueue(&tool);
  const int original = queue->saveState("Original", false);
  editor->ui.commandAnswer = [](int code, double, double) { return code == 155 ? 60.0 : 0.0; };

  // Ten edits as a tool records them: pixels, with a tool state, a transform, a global history
  // index or the canvas resolution changing on the way.
  std::vector<std::vector<uint8_t>> pictures = {mendora_test::flattened(shown())};
  for (int edit = 1; edit <= 10; ++edit) {
    paint(edit * 23 % (KWidth - 90), edit * 37 % (KHeight - 70), edit + 1);
    if (edit == 2) tool.brush = 3;
    if (edit == 4) shown().getLayer(0)->moveLayer({0, 0}, {2, 0}, 0, 1.0f);
    if (edit == 6) tool.globalHistoryIndex = 1;
    if (edit == 7) shown().getLayerArray()->setCanvasDpi(240);
    queue->addChangedLayerActions(0, 0, true);
    if (edit == 5) queue->saveState("five", true);
    pictures.push_back(mendora_test::flattened(shown()));
  }
  for (int step = 0; step < 5; ++step) ASSERT_TRUE(queue->doUndo());
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(queue->doRedo());
  EXPECT_EQ(mendora_test::flattened(shown()), pictures[8]);
  const int position = queue->getUndoPosition();

  const std::string queueText = mendora_test::writeSession("queue", *queue);
  const std::string layersText = mendora_test::writeSession("layers", *shown().getLayerArray());
  // The first editor goes, and with it every reference: its blobs are deleted but kept.
  queue.reset();
  editor.reset();
  ASSERT_FALSE(store.deleted.empty());

  reload(layersText, queueText);
  EXPECT_EQ(mendora_test::flattened(shown()), pictures[8]);
  EXPECT_EQ(queue->getUndoPosition(), position);
  expectCountsEqualHolders();

  // Again, this time to walk every record from the initial state.
  reload(layersText, queueText);
  queue->loadState(original);
  EXPECT_EQ(queue->getUndoPosition(), 0);
  EXPECT_EQ(mendora_test::flattened(shown()), pictures[0]);
  EXPECT_EQ(tool.brush, 0);
  for (int edit = 1; edit <= 10; ++edit) {
    ASSERT_TRUE(queue->doRedo()) << "edit " << edit;
    EXPECT_EQ(mendora_test::flattened(shown()), pictures[edit]) << "edit " << edit;
  }
  EXPECT_EQ(tool.brush, 3);
  EXPECT_EQ(tool.globalHistoryIndex, 1);
  EXPECT_EQ(shown().getLayerArray()->getCanvasDpi(), 240);
  for (int edit = 9; edit >= 0; --edit) {
    ASSERT_TRUE(queue->doUndo()) << "back to edit " << edit;
    EXPECT_EQ(mendora_test::flattened(shown()), pictures[edit]) << "back to edit " << edit;
  }
  EXPECT_FALSE(queue->doUndo());
  expectCountsEqualHolders();
  EXPECT_EQ(shown().getTextureCount(), 0);
}

}  // namespace
