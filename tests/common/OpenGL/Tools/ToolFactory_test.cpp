// The tool factory, type names, state snapshots and their session forms.
#include "ToolTest.h"

#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/DesktopPhotoEditorTool.h"
#include "OpenGL/Tools/FirstScreenPhotoEditorTool.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Sessions/SerializeFactory.h"
#include "../PhotoEditor/SessionText.h"

#include <memory>

namespace mendora_test {
namespace {

using ToolFactory = ToolTest;

// Menus 0 and 1 both give the desktop tool and the start screen gives the first-screen tool; each
// listed menu, including the out-of-range 100 and -1, has no tool and allocates none.
TEST_F(ToolFactory, MenusZeroToTwoHaveToolsAndNoOtherMenuHasOne) {
  for (int menu : {0, 1}) {
    std::unique_ptr<PhotoEditorTool> tool(AllocPhotoEditorTool(static_cast<EActiveMenu>(menu)));
    ASSERT_NE(dynamic_cast<DesktopPhotoEditorTool*>(tool.get()), nullptr) << menu;
    EXPECT_EQ(tool->typeName(), "DesktopPhotoEditorTool");
  }
  std::unique_ptr<PhotoEditorTool> start(AllocPhotoEditorTool(KMenuStartScreen));
  ASSERT_NE(dynamic_cast<FirstScreenPhotoEditorTool*>(start.get()), nullptr);
  EXPECT_EQ(start->typeName(), "FirstScreenPhotoEditorTool");
  for (int menu : {5, 14, 15, 16, 17, 6, 13, 18, 100, -1}) {
    EXPECT_FALSE(hasPhotoEditorTool(static_cast<EActiveMenu>(menu))) << menu;
    EXPECT_EQ(AllocPhotoEditorTool(static_cast<EActiveMenu>(menu)), nullptr) << menu;
  }
}

// A state wrapper's type name is its record's name in square brackets; the serialize factory makes
// it from that name, with a default record.
TEST_F(ToolFactory, StateWrappersAreNamedAfterTheirRecordAndMadeByName) {
  EXPECT_EQ(TPhotoEditorToolState<TDesktopState>::staticTypeName(), "TPhotoEditorToolState[TDesktopState]");
  EXPECT_EQ(TPhotoEditorToolState<TClonestampState>::staticTypeName(), "TPhotoEditorToolState[TClonestampState]");
  std::unique_ptr<SessionObject> made(getSerializeFactory()->createObject("TPhotoEditorToolState[TClonestampState]"));
  auto* clone = dynamic_cast<TPhotoEditorToolState<TClonestampState>*>(made.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->state() == TClonestampState{});
  EXPECT_FALSE(clone->state().source_selected);
  EXPECT_EQ(clone->state().clone_stamp_source.x, 0);
  // For each name, the factory-made object reports that same name back.
  for (const char* name : {"DesktopPhotoEditorTool", "FirstScreenPhotoEditorTool", "TPhotoEditorToolState[TDesktopState]"}) {
    std::unique_ptr<SessionObject> object(getSerializeFactory()->createObject(name));
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->typeName(), name);
  }
}

// The two records differ only in aditional_undo, and that alone makes them unequal; a clone equals
// its source, and copyFrom makes the copy equal the other state.
TEST_F(ToolFactory, DesktopStatesDifferingInTheirOneFlagAreNotEqual) {
  TDesktopState plain;
  TDesktopState extra;
  extra.aditional_undo = true;
  const TPhotoEditorToolState<TDesktopState> a(plain);
  const TPhotoEditorToolState<TDesktopState> b(extra);
  EXPECT_FALSE(a.equals(&b));
  std::unique_ptr<PhotoEditorToolState> copy(b.clone());
  EXPECT_TRUE(copy->equals(&b));
  copy->copyFrom(&a);
  EXPECT_TRUE(copy->equals(&a));
}

// The point is written with its field name, its type ivect2 and the text "(12;-3)"; reading it
// back gives both coordinates and source_selected.
TEST_F(ToolFactory, CloneStampStateIsStoredAsTypedTexts) {
  TClonestampState record;
  record.clone_stamp_source = {12, -3};
  record.source_selected = true;
  record.flag_a = true;
  TPhotoEditorToolState<TClonestampState> state(record);
  const std::string text = writeSession("state", state);
  EXPECT_NE(text.find("clone_stamp_source"), std::string::npos) << text;
  EXPECT_NE(text.find("(12;-3)"), std::string::npos) << text;
  EXPECT_NE(text.find("ivect2"), std::string::npos) << text;
  TPhotoEditorToolState<TClonestampState> read;
  ASSERT_TRUE(readSession(text, "state", read));
  EXPECT_EQ(read.state().clone_stamp_source.x, 12);
  EXPECT_EQ(read.state().clone_stamp_source.y, -3);
  EXPECT_TRUE(read.state().source_selected);
  EXPECT_FALSE(read.state().flag_a) << "the last three flags stay out of sessions";
}

using ToolStateDeathTest = ToolTest;

// Copying or comparing across record types, or giving the desktop tool a clone-stamp state, stops
// the process; the brackets in the expected text are escaped because the death message is matched
// as a regular expression.
TEST_F(ToolStateDeathTest, StatesOfAnotherToolAreABrokenInvariant) {
  const TPhotoEditorToolState<TDesktopState> desktop;
  TPhotoEditorToolState<TClonestampState> clone;
  EXPECT_DEATH(clone.copyFrom(&desktop), "Assignment from incompartible state type");
  EXPECT_DEATH(static_cast<void>(clone.equals(&desktop)), "other name = PhotoEditorToolState type = "
                                                          "TPhotoEditorToolState\\[TDesktopState\\]");
  std::unique_ptr<PhotoEditorTool> tool(AllocPhotoEditorTool(KMenuDesktop));
  EXPECT_DEATH(tool->setToolState(&clone), "Assignment from incompartible state type");
}

}  // namespace
}  // namespace mendora_test
