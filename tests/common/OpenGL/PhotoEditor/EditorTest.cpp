// The fixture of editor-core GL tests: a fresh editor host on the headless context.
#include "EditorTest.h"

namespace mendora_test {

void EditorTest::SetUp() {
  GLTest::SetUp();
  m_editor = new TestPhotoEditor;
}

void EditorTest::TearDown() {
  EXPECT_EQ(m_editor->getTextureCount(), 0) << "texture references left behind";
  delete m_editor;
  GLTest::TearDown();
}

}  // namespace mendora_test
