// The process's real editor set up for tests and benchmarks, and pixel helpers for editor tests.
#include "tests/support/TestPhotoEditor.h"

#include "algotest/algotest/MyGLTextures.h"

namespace mendora_test {
namespace {

// Takes the process-wide host editor, viewed as its implementation type, instead of making one;
// the destructor's destroyPhotoEditor call ends it again.
PhotoEditorImpl& createEditor() { return *static_cast<PhotoEditorImpl*>(getPhotoEditorHost()); }

std::unique_ptr<GLDisplay> createDisplay() {
  std::unique_ptr<GLDisplay> display = createGLDisplay(1);
  display->setSize(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
  return display;
}

// The interface is made with new and handed to setUserInterface, so this function keeps only a
// reference to it. clearCalls runs after the editor is attached, so any calls recorded while
// attaching are dropped and a test's record starts empty.
RecordingUserInterface& attachUserInterface(PhotoEditorImpl& editor, MemoryStore& store, GLDisplay& display) {
  auto* ui = new RecordingUserInterface(&store);
  editor.setUserInterface(ui);
  editor.setDisplay(&display);
  ui->clearCalls();
  return *ui;
}

}  // namespace

// The members are built in their declared order: m_own_store, store, display, editor, ui. So store
// can bind to *m_own_store, and ui is attached only after the editor and the display exist.
TestPhotoEditor::TestPhotoEditor() : m_own_store(std::make_unique<MemoryStore>()), store(*m_own_store),
      display(createDisplay()), editor(createEditor()), ui(attachUserInterface(editor, store, *display)) {}

// m_own_store stays null here; store refers to the caller's store, which must outlive this object.
TestPhotoEditor::TestPhotoEditor(MemoryStore& sharedStore)
    : store(sharedStore), display(createDisplay()), editor(createEditor()),
      ui(attachUserInterface(editor, store, *display)) {}

TestPhotoEditor::~TestPhotoEditor() { destroyPhotoEditor(); }

// Each channel wraps modulo 256 through the cast. For example, at (2, 1) with seed 3 the bytes are
// 9, 8, 24 and 14. Alpha varies with the position, so the pixels are not opaque.
std::vector<uint8_t> patternPixels(int width, int height, int seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 3 + seed);
      p[1] = static_cast<uint8_t>(y * 5 + seed);
      p[2] = static_cast<uint8_t>((x ^ y) + seed * 7);
      p[3] = static_cast<uint8_t>(x + y * 11 + 1);
    }
  return pixels;
}

// x and y keep only their low 8 bits, so red and green repeat every 256 pixels.
std::vector<uint8_t> opaquePatternPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x * 7 + y * 3);
      p[3] = 255;
    }
  return pixels;
}

// The buffer holds size * size * 4 bytes, which readRGBATexture fills.
std::vector<uint8_t> readTexture(unsigned texture, int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  algotest::MyGL::readRGBATexture(texture, size, size, pixels.data());
  return pixels;
}

}  // namespace mendora_test
