// A tool's history read from a session: its states come back, and a state of another tool damages the history.
#include "ToolTest.h"

#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "OpenGL/Tools/PhotoEditorToolWithState.h"
#include "../PhotoEditor/SessionText.h"

#include <memory>

namespace mendora_test {
namespace {

// A tool with the desktop's state record whose one flag the test sets.
class FlagTool : public TPhotoEditorToolWithState<TDesktopState> {
 public:
  bool canUseTool(PhotoEditorHost*) override { return true; }
  void drawTool(bool) override {}
  double doToolAction(PhotoEditorAction::Action, double, double) override { return PhotoEditorAction::KNoValue; }
  void setFlag(bool flag) { m_state.aditional_undo = flag; }
  bool flag() const { return m_state.aditional_undo; }
  int undoPosition() const { return m_undo_queue.getUndoPosition(); }
};

class ToolStateSession : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (HasFatalFailure()) return;
    openImage(64, 64);
    m_tool = std::make_unique<FlagTool>();
    m_tool->onAttachToPhotoEditor(&editor());
    m_tool->setFlag(true);
    m_tool->addChangedLayerActions(0, 0);
    ASSERT_EQ(m_tool->undoPosition(), 1);
  }
  void TearDown() override {
    if (m_tool) m_tool->onDetachFromPhotoEditor(true);
    m_tool.reset();
    ToolTest::TearDown();
  }
  static std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  }

  // Made once the editor exists: a tool takes the editor when it is made.
  std::unique_ptr<FlagTool> m_tool;
};

TEST_F(ToolStateSession, TheStatesOfTheHistorySurviveARoundTrip) {
  FlagTool copy;
  ASSERT_TRUE(readSession(writeSession("tool", *m_tool), "tool", copy));
  copy.setFlag(true);
  EXPECT_EQ(copy.undoPosition(), 1);
  copy.onUndo(false);
  EXPECT_EQ(copy.undoPosition(), 0);
  EXPECT_FALSE(copy.flag()) << "the state before the step came back from the session";
  copy.onRedo(false);
  EXPECT_TRUE(copy.flag());
}

TEST_F(ToolStateSession, AStateOfAnotherToolDamagesTheHistoryInsteadOfStoppingTheProcess) {
  const std::string text = replaceAll(writeSession("tool", *m_tool), "TPhotoEditorToolState[TDesktopState]",
                                      "TPhotoEditorToolState[TClonestampState]");
  FlagTool copy;
  ASSERT_TRUE(readSession(text, "tool", copy));
  copy.setFlag(true);
  copy.onUndo(false);
  EXPECT_EQ(copy.undoPosition(), 1) << "undo refused";
  EXPECT_TRUE(copy.flag());
}

}  // namespace
}  // namespace mendora_test
