// The fixture of editor-core GL tests: the real editor, fresh for each test, on the headless context.
#pragma once

#include "tests/support/GLTest.h"
#include "tests/support/TestPhotoEditor.h"

#include <optional>

namespace mendora_test {

// A GL test with a fresh process-wide editor whose user interface records its calls over an
// in-memory store; it checks at the end that no texture reference leaked.
class EditorTest : public GLTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  PhotoEditorImpl& editor() { return m_editor->editor; }
  RecordingUserInterface& ui() { return m_editor->ui; }
  MemoryStore& store() { return m_editor->store; }
  GLDisplay& display() { return *m_editor->display; }

 private:
  std::optional<TestPhotoEditor> m_editor;
};

}  // namespace mendora_test
