// The undo/redo queue in session documents: round trips and the damaged histories a document can hold.
#include "HistoryTest.h"
#include "OpenGL/PhotoEditor/PhotoActionReshape.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoActionToolState.h"
#include "OpenGL/PhotoEditor/PhotoActionTransformChange.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "SessionText.h"
#include "UndoRedoQueueTestApi.h"

#include <functional>
#include <memory>

namespace {

using mendora_test::readSession;
using mendora_test::writeSession;

// Replaces the first occurrence of `from` after the first occurrence of `after` (or anywhere).
bool replaceIn(std::string& text, const std::string& from, const std::string& to, const std::string& after = "") {
  // Searching starts at the first match of `after`, or at 0 when `after` is empty. A missing
  // `after` or `from` returns false and leaves the text unchanged. For example, with after
  // "name=\"item_4\"" only the first redo_action that follows record 4's entry is renamed.
  const size_t start = after.empty() ? 0 : text.find(after);
  if (start == std::string::npos) return false;
  const size_t at = text.find(from, start);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

// Holds two queues. `original` is built by the tests, and `restored` is read back from the text
// written from it. Each test compares the two or damages the text in between.
class UndoRedoQueueSessionTest : public mendora_test::HistoryTest {
 protected:
  // Both queues are released before the base teardown, so every undo-file reference they hold is
  // dropped before the base runs its end check.
  void TearDown() override {
    original.reset();
    restored.reset();
    HistoryTest::TearDown();
  }

  void edit(int seed) {
    // Paints a 20 x 20 square at (10, 10) on layer 0 from the pattern of `seed`. It is recorded
    // with a check point, so the batch starts a step of its own.
    paint(0, 10, 10, 20, 20, seed);
    original->addChangedLayerActions(0, 0, true);
  }

  // Three steps (a tile, then a tool state with a transform and a tile, then a new layer) with a
  // history state after each, undone to the middle.
  void buildHistory() {
    addImageLayer(120, 120, 1);
    // Answering 40 to command 155 gives the 40 x 40 thumbnail that the round-trip test reads back
    // for state "one" of the 120 x 120 image.
    ui().commandAnswer = [](int code, double, double) { return code == 155 ? 40.0 : 0.0; };
    // Initialised after the layer exists, so the starting snapshot that later diffs compare with
    // already holds it.
    original->initUndoRedoQueue(&tool);
    // Step one gives a tile record at position 1, saved as state "one" with a thumbnail.
    edit(2);
    original->saveState("one", true);
    // Step two is the brush change, the layer move and the paint, which together end at position
    // 4. State "two" is saved there without a thumbnail.
    tool.brush = 4;
    editor().getLayer(0)->moveLayer({0, 0}, {3, 1}, 0, 1.0f);
    edit(3);
    original->saveState("two", false);
    // Step three is the second layer, recorded as one reshape at position 5 and saved as "three".
    addImageLayer(70, 70, 5);
    original->addChangedLayerActions(0, 0, true);
    original->saveState("three", true);
    // Undoing step three leaves position 4, where "two" is current; every test writes its session
    // text from here.
    ASSERT_TRUE(original->doUndo());
  }

  // A new queue bound to the test tool, read from text.
  void restore(const std::string& text) {
    restored = std::make_unique<UndoRedoQueue>();
    restored->initUndoRedoQueue(&tool);
    ASSERT_TRUE(readSession(text, "queue", *restored));
  }

  std::unique_ptr<UndoRedoQueue> original = std::make_unique<UndoRedoQueue>();
  std::unique_ptr<UndoRedoQueue> restored;
};

TEST_F(UndoRedoQueueSessionTest, RoundTripKeepsRecordsStatesAndReferenceCounts) {
  buildHistory();
  // Pixels at position 4, to compare with after the restored queue redoes and then undoes step
  // three.
  const std::vector<uint8_t> middle = pixelsOf(0);
  const std::vector<std::string> kinds = UndoRedoQueueTestApi(*original).recordKinds();
  const std::string text = writeSession("queue", *original);
  // The records are written as one vector, the states as a map keyed by id, and the position as
  // Index 4.
  EXPECT_NE(text.find("type=\"vector(UndoRedoRecord)\""), std::string::npos) << text;
  EXPECT_NE(text.find("type=\"map(int,TCustomUndoRedoState)\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Index type=\"int\" value=\"4\"/>"), std::string::npos) << text;

  restore(text);
  // From here only the restored queue holds references, so any file deleted now would be one that
  // it needs.
  original.reset();
  // Every holder read back holds what it held: no file goes with the original, and the check at
  // the end sees each file deleted once when the restored history goes.
  EXPECT_TRUE(deletionsSince(0).empty());

  EXPECT_EQ(UndoRedoQueueTestApi(*restored).recordKinds(), kinds);
  // Position 4 maps to "two", the state at index 1, so that state must come back as current.
  EXPECT_EQ(restored->getUndoPosition(), 4);
  ASSERT_EQ(restored->getNumStates(), 3);
  std::string name;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // getStateData hands out a thumbnail buffer that the caller releases with free. "one" was saved
  // with a thumbnail, so the buffer is 40 x 40.
  ASSERT_TRUE(restored->getStateData(restored->findStateIdByStateIndex(0), name, pixels, width, height));
  EXPECT_EQ(name, "one");
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 40);
  EXPECT_NE(pixels, nullptr);
  free(pixels);
  EXPECT_EQ(restored->getCurrentStateId(), restored->findStateIdByStateIndex(1));

  // This walks the restored records through every step. Redoing the reshape adds the layer, and
  // undoing it gives the middle pixels. Undoing step two puts brush 0 back, and undoing step one
  // restores the pattern. After that nothing is left to undo.
  ASSERT_TRUE(restored->doRedo());
  EXPECT_EQ(editor().getLayerArray()->getNumLayers(), 2);
  ASSERT_TRUE(restored->doUndo());
  EXPECT_EQ(pixelsOf(0), middle);
  ASSERT_TRUE(restored->doUndo());
  EXPECT_EQ(tool.brush, 0);
  ASSERT_TRUE(restored->doUndo());
  EXPECT_EQ(pixelsOf(0), mendora_test::patternPixels(120, 120, 1));
  EXPECT_FALSE(restored->doUndo());
}

TEST_F(UndoRedoQueueSessionTest, EmptyContainersAreWrittenEmpty) {
  addImageLayer(40, 40, 1);
  original->initUndoRedoQueue(&tool);
  const std::string text = writeSession("queue", *original);
  // An empty map is written as its count alone, "( 0 )".
  EXPECT_NE(text.find("<undo_to_id type=\"map(int,int)\" value=\"( 0 )\"/>"), std::string::npos) << text;
  const size_t states = text.find("<id_to_undo type=\"map(int,TCustomUndoRedoState)\">");
  ASSERT_NE(states, std::string::npos) << text;
  // The first size element inside the state map must be the zero one, and no item_f_ entry may be
  // written.
  EXPECT_EQ(text.find("<size type=\"ulong\" value=\"0\"/>", states), text.find("<size", states)) << text;
  EXPECT_EQ(text.find("item_f_0"), std::string::npos) << text;
}

TEST_F(UndoRedoQueueSessionTest, StatePositionMapIsOneTypedValue) {
  buildHistory();
  const std::string text = writeSession("queue", *original);
  // The states at indices 0, 1 and 2 sit at positions 1, 4 and 5. The value is the count followed
  // by position and id pairs, for example "( 3 1 <one> 4 <two> 5 <three> )".
  const int one = original->findStateIdByStateIndex(0), two = original->findStateIdByStateIndex(1),
            three = original->findStateIdByStateIndex(2);
  const std::string map = "( 3 1 " + std::to_string(one) + " 4 " + std::to_string(two) + " 5 " +
                          std::to_string(three) + " )";
  EXPECT_NE(text.find("<undo_to_id type=\"map(int,int)\" value=\"" + map + "\"/>"), std::string::npos) << text;
}

TEST_F(UndoRedoQueueSessionTest, StatesWithoutThumbnailTakeNoReferenceAndARepeatedKeyKeepsTheLast) {
  buildHistory();
  const int secondId = original->findStateIdByStateIndex(1);
  std::string text = writeSession("queue", *original);
  // "two" has no thumbnail.
  const size_t two = text.find("value=\"two\"");
  ASSERT_NE(two, std::string::npos);
  // Its undo_file is 0, which the holder count skips, so this state holds no file.
  EXPECT_NE(text.find("<undo_file type=\"int\" value=\"0\"/>", two), std::string::npos);
  // Give the third entry the key of the second: the third is read last and stays.
  ASSERT_TRUE(replaceIn(text, "<item_f_2 type=\"int\" value=\"" + std::to_string(original->findStateIdByStateIndex(2)),
                        "<item_f_2 type=\"int\" value=\"" + std::to_string(secondId)));
  restore(text);
  // Two entries now carry the second id, so only two states are read. The name under that id comes
  // from the entry read later, "three".
  ASSERT_EQ(restored->getNumStates(), 2);
  std::string name;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  ASSERT_TRUE(restored->getStateData(secondId, name, pixels, width, height));
  EXPECT_EQ(name, "three");
  free(pixels);
  // The replaced entry gave its thumbnail reference up: the check at the end finds no file left.
}

TEST_F(UndoRedoQueueSessionTest, SharedSnapshotsComeBackShared) {
  buildHistory();
  // Moving only the queue to state "one" makes that state's tool snapshot the last known one as
  // well. The written text then stores the object once for both holders.
  original->setCurrentUndoPositionbyStateId(original->findStateIdByStateIndex(0));
  const std::string text = writeSession("queue", *original);
  restore(text);
  UndoRedoQueueTestApi api(*restored);
  ASSERT_NE(api.lastKnownToolState(), nullptr);
  // The last known tool state was the state's own object, written once.
  restored->loadState(restored->findStateIdByStateIndex(0));
  // Loading "one" gives position 1 and brush 0, and the shared last known tool state reads brush 0
  // too.
  EXPECT_EQ(restored->getUndoPosition(), 1);
  EXPECT_EQ(tool.brush, 0);
  EXPECT_EQ(static_cast<mendora_test::HistoryTestToolState*>(api.lastKnownToolState())->brush, 0);
}

// What a damaged history looks like to undo and redo: refused, nothing changed.
struct Damage {
  // Suffix of the test name, taken by the name generator of INSTANTIATE_TEST_SUITE_P.
  const char* name;
  // Changes the built two-step queue in place through the test API.
  std::function<void(UndoRedoQueueTestApi&)> apply;
  // Whether doUndo, and for the next field doRedo, must return false on this damage.
  bool undoRefused;
  bool redoRefused;
};

// Each parameter damages a fresh two-step history, and then undo and redo are tried on it one at a
// time.
class DamagedHistory : public UndoRedoQueueSessionTest, public testing::WithParamInterface<Damage> {
 protected:
  // Two single-record steps, the second undone: records 0 and 1, position 1.
  void buildTwoSteps() {
    // Both edits are single check-pointed records, so one undo leaves position 1, with record 0
    // behind it and record 1 ahead.
    addImageLayer(120, 120, 1);
    original->initUndoRedoQueue(&tool);
    edit(2);
    edit(3);
    ASSERT_TRUE(original->doUndo());
  }
};

// Builds a record from clones of the kept actions, with null for dropped ones and the given
// check-point flag. The caller passes it to replaceRecord, whose unique_ptr takes it over.
UndoRedoRecord* copyOf(const UndoRedoRecord& record, bool keepUndo, bool keepRedo, bool checkPoint) {
  return new UndoRedoRecord(keepUndo ? record.getUndoAction()->clone() : nullptr,
                            keepRedo ? record.getRedoAction()->clone() : nullptr, checkPoint);
}

// At position 1, undo uses record 0 and redo uses record 1. Damage to record 0 is therefore
// expected to block only undo, and damage to record 1 only redo. Positions 3 and -1 lie outside
// the two records and block both.
const Damage KDamages[] = {
    {"NoCheckPoint",
     [](UndoRedoQueueTestApi& api) { api.replaceRecord(0, copyOf(api.record(0), true, true, false)); }, true,
     false},
    {"RecordWithoutUndoAction",
     [](UndoRedoQueueTestApi& api) { api.replaceRecord(0, copyOf(api.record(0), false, true, true)); }, true,
     false},
    {"RecordWithoutRedoAction",
     [](UndoRedoQueueTestApi& api) { api.replaceRecord(1, copyOf(api.record(1), true, false, true)); }, false,
     true},
    {"PositionBeyondTheRecords", [](UndoRedoQueueTestApi& api) { api.setPosition(3); }, true, true},
    {"NegativePosition", [](UndoRedoQueueTestApi& api) { api.setPosition(-1); }, true, true},
    {"RecordsNamingAMissingLayer",
     [](UndoRedoQueueTestApi& api) {
       // Each new record keeps a clone of its other action, so only the direction that reads the
       // replaced action meets the damage.
       api.replaceRecord(0, new UndoRedoRecord(new PhotoActionTransformChange(0, 99, identityMatrix()),
                                               api.record(0).getRedoAction()->clone(), true));
       api.replaceRecord(1, new UndoRedoRecord(api.record(1).getUndoAction()->clone(),
                                               new PhotoActionTransformChange(3, 1, identityMatrix()), true));
     },
     true, true},
    {"ReshapeWithoutLayersAndToolStateWithoutState",
     [](UndoRedoQueueTestApi& api) {
       // Default-constructed actions take the place of record 0's undo and record 1's redo.
       api.replaceRecord(0, new UndoRedoRecord(new PhotoActionToolState, api.record(0).getRedoAction()->clone(),
                                               true));
       api.replaceRecord(1, new UndoRedoRecord(api.record(1).getUndoAction()->clone(), new PhotoActionReshape,
                                               true));
     },
     true, true},
};

TEST_P(DamagedHistory, UndoAndRedoRefuseAndChangeNothing) {
  // Undo and redo each get a fresh history, so one pass cannot leave changes for the other.
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    buildTwoSteps();
    UndoRedoQueueTestApi api(*original);
    GetParam().apply(api);
    // Everything a refused call must leave alone is taken before the call: pixels, deletions,
    // position and the count of tool state changes.
    const std::vector<uint8_t> pixels = pixelsOf(0);
    const size_t deletions = store().deleted.size();
    const int position = original->getUndoPosition();
    const int toolStateChanges = tool.stateChanges;
    // Standard error is captured so that the refusal's log line can be checked.
    testing::internal::CaptureStderr();
    const bool done = undo ? original->doUndo() : original->doRedo();
    const std::string log = testing::internal::GetCapturedStderr();
    const bool refused = undo ? GetParam().undoRefused : GetParam().redoRefused;
    // An allowed call is checked only for returning true.
    EXPECT_EQ(done, !refused);
    if (refused) {
      EXPECT_FALSE(log.empty()) << "a refusal is logged";
      EXPECT_EQ(original->getUndoPosition(), position);
      EXPECT_EQ(pixelsOf(0), pixels);
      EXPECT_EQ(store().deleted.size(), deletions);
      EXPECT_EQ(tool.stateChanges, toolStateChanges);
    }
    // A new queue and no layers, so the next pass builds its two steps from nothing.
    original = std::make_unique<UndoRedoQueue>();
    editor().getLayerArray()->clear();
  }
}

// Cases are named by Damage::name, so a failing case shows which damage it applied.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedHistory, testing::ValuesIn(KDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(UndoRedoQueueSessionTest, ADocumentWithoutARedoActionOrWithABadPositionIsReadButRefused) {
  buildHistory();
  std::string text = writeSession("queue", *original);
  std::string missingRedo = text;
  // The record at the position (the reshape) loses its redo action.
  ASSERT_TRUE(replaceIn(missingRedo, "name=\"redo_action\"", "name=\"lost_action\"", "name=\"item_4\""));
  restore(missingRedo);
  // The damaged document is still read, and all five records come back.
  EXPECT_EQ(restored->getNumRecords(), 5);
  testing::internal::CaptureStderr();
  // Redo from position 4 would perform record 4, so it is refused and logged, and the layer count
  // stays 1.
  EXPECT_FALSE(restored->doRedo());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("record 4 has no redo action"), std::string::npos);
  EXPECT_EQ(editor().getLayerArray()->getNumLayers(), 1);

  std::string badPosition = text;
  // Index 9 with only five records makes reading log the bad position, and afterwards both undo
  // and redo are refused.
  ASSERT_TRUE(replaceIn(badPosition, "<Index type=\"int\" value=\"4\"/>", "<Index type=\"int\" value=\"9\"/>"));
  testing::internal::CaptureStderr();
  restore(badPosition);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Undo position 9 is outside the 5 undo-redo records"),
            std::string::npos);
  EXPECT_FALSE(restored->doUndo());
  EXPECT_FALSE(restored->doRedo());
  // A new edit starts from the records that exist.
  paint(0, 0, 0, 5, 5, 8);
  restored->addChangedLayerActions(0, 0, true);
  // The new edit's record is added after the five existing ones, giving six records and position
  // 6.
  EXPECT_EQ(restored->getUndoPosition(), 6);
  EXPECT_EQ(restored->getNumRecords(), 6);
}

TEST_F(UndoRedoQueueSessionTest, UnknownOrDamagedStatesAreLoggedAndChangeNothing) {
  buildHistory();
  const std::vector<uint8_t> pixels = pixelsOf(0);
  const int brush = tool.brush;
  const int position = original->getUndoPosition();
  testing::internal::CaptureStderr();
  // Each of the three calls with the unknown id 999 logs the bad id once, so the log holds it
  // three times.
  original->loadState(999);
  original->setCurrentUndoPositionbyStateId(999);
  // The outputs start at values getStateData would never give, so the checks show that it clears
  // them: empty name, null thumbnail, zero size.
  std::string name = "old";
  unsigned char* thumbnail = reinterpret_cast<unsigned char*>(1);
  int width = -1, height = -1;
  EXPECT_FALSE(original->getStateData(999, name, thumbnail, width, height));
  const std::string log = testing::internal::GetCapturedStderr();
  size_t count = 0;
  for (size_t at = log.find("Bad state_id argument (999)!"); at != std::string::npos;
       at = log.find("Bad state_id argument (999)!", at + 1))
    ++count;
  EXPECT_EQ(count, 3u) << log;
  EXPECT_EQ(name, "");
  EXPECT_EQ(thumbnail, nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(original->getUndoPosition(), position);
  EXPECT_EQ(pixelsOf(0), pixels);
  EXPECT_EQ(tool.brush, brush);

  // A state whose position lies beyond the records.
  std::string text = writeSession("queue", *original);
  // The first undo_position 1 in the text belongs to state "one", at index 0. It becomes 9, beyond
  // the five records.
  ASSERT_TRUE(replaceIn(text, "<undo_position type=\"int\" value=\"1\"/>", "<undo_position type=\"int\" value=\"9\"/>"));
  restore(text);
  const int damaged = restored->findStateIdByStateIndex(0);
  testing::internal::CaptureStderr();
  // Loading the damaged state, or moving to it, logs its position and leaves the restored queue at
  // position 4 with the pixels unchanged.
  restored->loadState(damaged);
  restored->setCurrentUndoPositionbyStateId(damaged);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("undo position 9 of 5 records"), std::string::npos);
  EXPECT_EQ(restored->getUndoPosition(), position);
  EXPECT_EQ(pixelsOf(0), pixels);
}

}  // namespace
