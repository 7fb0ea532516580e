// The fixture of editor-core GL tests: the real editor, fresh for each test, on the headless context.
#include "EditorTest.h"

namespace mendora_test {

void EditorTest::SetUp() {
  GLTest::SetUp();
  if (HasFatalFailure()) return;
  m_editor.emplace();
}

void EditorTest::TearDown() {
  if (m_editor) {
    EXPECT_EQ(editor().getTextureCount(), 0) << "texture references left behind";
  }
  m_editor.reset();
  GLTest::TearDown();
}

}  // namespace mendora_test
