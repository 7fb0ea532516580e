// The numbered programs: built once from the bundle, link failures remembered, context changes followed.
#include "OpenGL/GLUtils/GLProgramManager.h"

#include "GLProgramManagerTestApi.h"
#include "OpenGL/GLUtils/ProgramTable.h"
#include "OpenGL/ToolsUtil/DynamicShadersManager.h"
#include "algotest/algotest/MyGLShaders.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

using mendora_test::Rgba;

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Fills the whole target with a program: positions in clip space, the colour uniform where the
// program has one.
void drawFullScreen(EProgramsId id, const float colour[4]) {
  static const float corners[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
  glUseProgram(*g_programs[id]);
  const GLint position = g_locators[id][KVertexLoc];
  glEnableVertexAttribArray(position);
  glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 0, corners);
  if (g_locators[id][KColorLoc] != -1) glUniform4fv(g_locators[id][KColorLoc], 1, colour);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableVertexAttribArray(position);
  glUseProgram(0);
}

class GLProgramManagerTest : public mendora_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    g_programs.release();
    g_programs.init();
  }
  void TearDown() override {
    g_programs.release();
    GLTest::TearDown();
  }
};

TEST_F(GLProgramManagerTest, EveryProgramOfTheBundleBuildsOnceWithItsLocations) {
  std::set<GLuint> ids;
  testing::internal::CaptureStderr();
  for (int i = 0; i < KProgramsCount; ++i) {
    const EProgramsId id = static_cast<EProgramsId>(i);
    SCOPED_TRACE(KProgramFiles[id].fragment);
    GLuint* const program = g_programs[id];
    ASSERT_EQ(program, &g_global_programs[id]);
    EXPECT_NE(*program, 0u);
    EXPECT_NE(g_locators[id][KVertexLoc], -1);
    ids.insert(*program);
    const GLuint first = *program;
    EXPECT_EQ(*g_programs[id], first) << "built again";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ids.size(), static_cast<size_t>(KProgramsCount));
  // The slots the drawing code addresses are where the sources put them.
  EXPECT_NE(g_locators[KSingleTextureProgram][KTexCoordLoc], -1);
  EXPECT_NE(g_locators[KSingleTextureProgram][KSamplerLoc], -1);
  EXPECT_NE(g_locators[KSingleTextureProgram][KColorLoc], -1);
  EXPECT_NE(g_locators[KDoubleTexProgram][KSamplerLoc2], -1);
  EXPECT_NE(g_locators[KDoubleTexProgram][KAlphaTestLoc], -1);
  EXPECT_NE(g_locators[KCloneStampModeLightenProgram][KSamplerLoc3], -1);
  EXPECT_NE(g_locators[KMdBrushCircleMaskProgram][KEffParam4Loc], -1);
  EXPECT_EQ(g_locators[KNoTexProgram][KTexCoordLoc], -1);
}

// Programs made by the engine itself pair a generated pass-through vertex stage with a fragment
// source of the bundle ("cs_newest.fsh" for the clone stamp's layer stroke).
TEST_F(GLProgramManagerTest, GeneratedVertexStageLinksWithEveryFragmentSource) {
  std::set<std::string> fragments = {"cs_newest.fsh"};
  for (const ProgramFiles& files : KProgramFiles) fragments.insert(files.fragment);
  const std::string vertex = algotest::MyGL::generateVertexShaderWithTexCoords(3);
  for (const std::string& fragment : fragments) {
    SCOPED_TRACE(fragment);
    const GLuint program = algotest::MyGL::compileProgram(vertex, DynamicShadersManager::getShaderData(fragment));
    EXPECT_NE(program, 0u);
    glDeleteProgram(program);
  }
}

TEST_F(GLProgramManagerTest, LinkFailureIsReportedOnceAndNotRebuiltUntilRelease) {
  // The fragment stage reads a varying that the vertex stage does not write.
  const std::string vertex = "attribute vec4 xc;\nvoid main() { gl_Position = xc; }\n";
  const std::string fragment = "precision mediump float;\nvarying vec2 m;\nvoid main() { gl_FragColor = vec4(m, 0, 1); }\n";
  const std::string index = "no_tex.vsh 0 " + std::to_string(vertex.size()) + " no_tex.fsh " +
                            std::to_string(vertex.size()) + " " + std::to_string(vertex.size() + fragment.size());
  const std::string data = vertex + fragment;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    GLProgramManagerTestApi::setShadersManager(g_programs, std::make_unique<ShadersManager>(index, data));
    testing::internal::CaptureStderr();
    EXPECT_EQ(*g_programs[KNoTexProgram], 0u);
    EXPECT_EQ(*g_programs[KNoTexProgram], 0u);
    EXPECT_EQ(*g_programs[KNoTexProgram], 0u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, "GL:Could not link program"), 1) << log;
    EXPECT_EQ(occurrences(log, "did not link"), 1) << log;
    EXPECT_TRUE(std::all_of(std::begin(g_locators[KNoTexProgram]), std::end(g_locators[KNoTexProgram]),
                            [](GLint location) { return location == -1; }));
    g_programs.release();
  }
}

// Mesa gives the names of an ended context out again, so programs asked for in the other order
// after a context change would find each other's stale ids alive.
TEST_F(GLProgramManagerTest, AfterANewContextProgramsAskedForInTheOtherOrderDrawTheirOwnColour) {
  const float red[4] = {1, 0, 0, 1};
  const Rgba white = {255, 255, 255, 255};
  replaceContext();
  g_programs[KNoTexProgram];
  g_programs[KClearBrushLayerProgram];

  replaceContext();
  g_programs[KClearBrushLayerProgram];
  {
    mendora_test::RenderTarget target(8, 8);
    target.clear(white);
    drawFullScreen(KNoTexProgram, red);
    EXPECT_TRUE(mendora_test::regionIs(target.read(), 8, 0, 0, 8, 8, {255, 0, 0, 255}));
  }
  {
    mendora_test::RenderTarget target(8, 8);
    target.clear(white);
    drawFullScreen(KClearBrushLayerProgram, red);
    EXPECT_TRUE(mendora_test::regionIs(target.read(), 8, 0, 0, 8, 8, {0, 0, 0, 0}));
  }
}

TEST(GLProgramManagerDeathTest, MisuseEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        g_programs.release();
        g_programs[KNoTexProgram];
      },
      "initShader: Shaders manager haven't been initialized");
  EXPECT_DEATH(g_programs[static_cast<EProgramsId>(KProgramsCount)], "Program id 133 is out of range \\[0,133\\)");
}

}  // namespace
