// The fixture of editor-core GL tests: a fresh editor host on the headless context.
#pragma once

#include "tests/support/GLTest.h"
#include "tests/support/TestPhotoEditor.h"

namespace mendora_test {

// A GL test with a fresh editor host; it checks at the end that no texture reference leaked.
class EditorTest : public GLTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  TestPhotoEditor& editor() { return *m_editor; }

 private:
  TestPhotoEditor* m_editor = nullptr;
};

}  // namespace mendora_test
