// Fixture of selection drawing tests: a render target in pixel coordinates, the numbered programs,
// and the process's editor whose user interface loads the bundle's images.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "EditorViewMappingDouble.h"
#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "tests/support/BundleTextureLoader.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestPhotoEditor.h"

namespace mendora_test {

// A kSide x kSide target cleared to transparent black. Image and screen points coincide. Drawing in
// the GL transform (fills, lines) lands image row y on read-back row y; the contour drawer's
// screen projection puts screen row y on read-back row kSide - 1 - y.
class SelectionDrawingTest : public GLTest {
 protected:
  static constexpr int kSide = 64;

  void SetUp() override {
    GLTest::SetUp();
    g_programs.init();
    m_editor.emplace();
    m_editor->ui.textureLoader = [](const std::string& name, int* width, int* height, int) {
      return loadBundleTexture(name, width, height);
    };
    m_target.emplace(kSide, kSide);
    m_target->clear({0, 0, 0, 0});
    usePixelProjection();
    view.displayWidth = kSide;
    view.displayHeight = kSide;
  }

  void TearDown() override {
    m_target.reset();
    m_editor.reset();  // ends the resource manager with the editor
    GLTest::TearDown();
  }

  static void usePixelProjection() {
    MyGL::setIdentityMatrix(GL_MODELVIEW);
    MyGL::setIdentityMatrix(GL_PROJECTION);
    MyGL::orthoProjectionX(0, kSide, 0, kSide, -200, 200);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  TestPhotoEditor& editor() { return *m_editor; }
  int textureLoads() { return m_editor->ui.count("loadTextureFromFile"); }
  std::vector<uint8_t> pixels() { return m_target->read(); }
  static Rgba at(const std::vector<uint8_t>& image, int x, int y) {
    const uint8_t* p = &image[(static_cast<size_t>(y) * kSide + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  EditorViewMappingDouble view;

 private:
  std::optional<TestPhotoEditor> m_editor;
  std::optional<RenderTarget> m_target;
};

}  // namespace mendora_test
