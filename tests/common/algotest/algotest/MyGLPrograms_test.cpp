// Program compilation, program holders across GL contexts, default programs and the program guard.
#include "algotest/algotest/MyGLPrograms.h"
#include "algotest/algotest/MyGLResources.h"
#include "algotest/algotest/MyGLShaders.h"
#include "algotest/algotest/MyGLTextures.h"
#include "algotest/algotest/PushProgram.h"

#include "tests/support/GLTest.h"
#include "tests/support/TestShaderSources.h"

#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace algotest;
using namespace algotest::MyGL;

// Exercises shader compilation and linking, lazily compiled programs, the default colour and
// texture programs, the PushProgram guard and releaseResources against a live GL context. The
// fixture installs the default program sources before each test and calls releaseResources in
// TearDown. That keeps cached default programs and the current program from carrying into the next
// test. compileProgram returns a raw GL id that the tests delete themselves, while
// createLazyProgram holders compile on first use and give up their program through release.
const std::string KColourVertex = "attribute vec4 xc;\nvoid main() { gl_Position = xc; }\n";
const std::string KColourFragment = "precision mediump float;\nuniform vec4 S;\nvoid main() { gl_FragColor = S; }\n";
// The fragment reads a varying the vertex shader does not write: compiles, does not link.
const std::string KUnlinkableFragment =
    "precision mediump float;\nvarying vec3 q;\nvoid main() { gl_FragColor = vec4(q, 1.0); }\n";

class Programs : public mendora_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // createProgramFromResources in the failure test reads no_tex.vsh from these installed
    // sources, with only broken.fsh added on top.
    mendora_test::installShaderSources(mendora_test::defaultProgramSources());
  }
  void TearDown() override {
    // Runs before the base teardown so the cached default programs, font texture and current
    // program are dropped after every test.
    releaseResources();
    GLTest::TearDown();
  }
};

GLuint currentGLProgram() {
  GLint id = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &id);
  return static_cast<GLuint>(id);
}

TEST_F(Programs, CompilesAndLinksGLSL1AndMixedPairs) {
  const GLuint plain = compileProgram(KColourVertex, KColourFragment);
  EXPECT_NE(plain, 0u);
  // Mixed-version pairs must link in either order; a GLSL 3 fragment writes its own out variable
  // instead of gl_FragColor.
  const GLuint mixed = compileProgram(
      KColourVertex, "#version 300 es\nprecision mediump float;\nuniform vec4 S;\nout vec4 c;\nvoid main() { c = S; }\n");
  EXPECT_NE(mixed, 0u) << "a GLSL 1 vertex shader links with a GLSL 3 fragment shader";
  const GLuint reversed = compileProgram("#version 300 es\nin vec4 xc;\nvoid main() { gl_Position = xc; }\n", KColourFragment);
  EXPECT_NE(reversed, 0u) << "a GLSL 1 fragment shader links with a GLSL 3 vertex shader";
  glDeleteProgram(plain);
  glDeleteProgram(mixed);
  glDeleteProgram(reversed);
}

TEST_F(Programs, LinkFailureIsLoggedAndGivesNoProgram) {
  testing::internal::CaptureStderr();
  // A link failure only logs and returns 0; unlike the compile failure below, the process
  // continues.
  EXPECT_EQ(compileProgram(KColourVertex, KUnlinkableFragment), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("compileProgram: GL:Could not link program:\n"),
            std::string::npos);
}

TEST_F(Programs, CompileErrorEndsTheProcessWithAFailureStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fragment that does not compile ends the process with SIGABRT after the compile errors are
  // logged.
  EXPECT_EXIT(compileProgram(KColourVertex, "void main() { not glsl }\n"), testing::KilledBySignal(SIGABRT),
              "loadShader: GL:Get compile errors...\n.*loadShader: GL:Could not compile shader 35632:\n");
}

TEST_F(Programs, ProgramFromResourcesThatFailsEndsTheProcessWithAFailureStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  mendora_test::installShaderSources({{"broken.fsh", KUnlinkableFragment}});
  // Built from resources, a link failure ends the process, and the message names both source
  // files.
  EXPECT_EXIT(createProgramFromResources("no_tex.vsh", "broken.fsh"), testing::KilledBySignal(SIGABRT),
              "createProgramFromResources: GL: can't compile program \\(no_tex.vsh\\)-\\(broken.fsh\\)s");
}

TEST_F(Programs, DefaultProgramsAreMadeOnceWithTheirLocations) {
  Program* colour = getDefaultColorProgram();
  ASSERT_NE(colour, nullptr);
  const GLuint id = colour->getProgramId();
  EXPECT_NE(id, 0u);
  // The second call returns the same object with the same id, so the program is made once and
  // cached.
  EXPECT_EQ(getDefaultColorProgram(), colour);
  EXPECT_EQ(colour->getProgramId(), id) << "compiled once";
  EXPECT_GE(colour->getVertexLoc1(), 0);
  EXPECT_GE(colour->getColorLoc1(), 0);
  // -1 marks a location the program lacks: the colour program has no texture inputs, and the
  // texture program has only the first coordinate set and sampler.
  EXPECT_EQ(colour->getTexCoordLoc1(), -1);
  EXPECT_EQ(colour->getTexSamplerLoc1(), -1);

  Program* texture = getDefaultTextureProgram();
  ASSERT_NE(texture, nullptr);
  EXPECT_GE(texture->getVertexLoc1(), 0);
  EXPECT_GE(texture->getTexCoordLoc1(), 0);
  EXPECT_GE(texture->getTexSamplerLoc1(), 0);
  EXPECT_EQ(texture->getTexCoordLoc2(), -1);
  EXPECT_EQ(texture->getTexSamplerLoc3(), -1);
}

// Mesa gives the first program of a new context the name an old context's program had: a holder
// that deleted its stale id would delete somebody else's program.
TEST_F(Programs, ANewContextMakesHoldersForgetTheirIdsWithoutDeletingThem) {
  const GLuint oldId = getDefaultColorProgram()->getProgramId();
  auto lazy = createLazyProgram(KColourVertex, KColourFragment);
  const GLuint oldLazyId = lazy->getProgramId();
  ASSERT_NE(oldLazyId, 0u);

  // From here the ids held for the old context name nothing of their own in the new one.
  replaceContext();
  std::vector<GLuint> made;
  // Compiles programs until a name reaches the old default program's id, capped at 1024; without
  // that reuse the case cannot be shown.
  while (made.size() < 1024 && (made.empty() || made.back() < oldId)) {
    made.push_back(compileProgram(KColourVertex, KColourFragment));
  }
  ASSERT_EQ(made.back(), oldId) << "the new context did not reuse the old name; the case cannot be shown";
  const GLuint reused = made.back();

  // The holder must notice the new context and compile afresh instead of returning or deleting its
  // stale id.
  const GLuint newId = getDefaultColorProgram()->getProgramId();
  EXPECT_NE(newId, 0u);
  EXPECT_NE(newId, oldId);
  // The reused name now belongs to one of the programs compiled above, so it surviving shows no
  // holder deleted its stale id.
  EXPECT_TRUE(glIsProgram(reused)) << "the stale id named a program of the new context and must survive";

  const GLuint newLazyId = lazy->getProgramId();
  EXPECT_NE(newLazyId, 0u) << "a lazy program compiles again in the new context";
  GLint linked = 0;
  glGetProgramiv(newLazyId, GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, GL_TRUE);
  // Destroying the lazy holder after the switch must not delete the reused name either.
  lazy.reset();
  EXPECT_TRUE(glIsProgram(reused));
  for (GLuint id : made) glDeleteProgram(id);
}

TEST_F(Programs, LazyProgramCompilesOnFirstUseAndRetriesAfterAFailure) {
  auto good = createLazyProgram(KColourVertex, KColourFragment);
  // Locations stay -1 until compilation; the getProgramId call below is what compiles the program.
  EXPECT_EQ(good->getVertexLoc1(), -1) << "nothing is compiled before first use";
  const GLuint id = good->getProgramId();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(good->getProgramId(), id);
  EXPECT_GE(good->getColorLoc1(), 0);

  auto bad = createLazyProgram(KColourVertex, KUnlinkableFragment);
  // Two rounds show a failed lazy program keeps no record of the failure: each call tries again,
  // logs again and still returns 0 with -1 locations.
  for (int attempt = 0; attempt < 2; ++attempt) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(bad->getProgramId(), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("GL:Could not link program"), std::string::npos)
        << "attempt " << attempt;
    EXPECT_EQ(bad->getVertexLoc1(), -1);
    EXPECT_EQ(bad->getColorLoc1(), -1);
  }
  good->release();
  // release deletes the GL program, so its id no longer names one.
  EXPECT_FALSE(glIsProgram(id));
}

TEST_F(Programs, LazyProgramWithoutASourceIsABrokenInvariant) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // An empty vertex source fails the assert as soon as the holder is created, not at first use.
  EXPECT_DEATH(createLazyProgram("", KColourFragment), "Assertion failed: vertex_src.size\\(\\)>0 && fragment_src.size\\(\\)>0");
}

TEST_F(Programs, PushProgramRestoresThePreviousProgram) {
  auto lazy = createLazyProgram(KColourVertex, KColourFragment);
  Program* colour = getDefaultColorProgram();
  {
    // Each guard restores, when it goes out of scope, whatever was current when it was made;
    // pushing null makes GL program 0 current.
    PushProgram outer(colour);
    EXPECT_EQ(getCurrentProgram(), colour);
    EXPECT_EQ(currentGLProgram(), colour->getProgramId());
    {
      PushProgram none(nullptr);
      EXPECT_EQ(getCurrentProgram(), nullptr);
      EXPECT_EQ(currentGLProgram(), 0u);
      {
        PushProgram inner(lazy.get());
        EXPECT_NE(currentGLProgram(), 0u) << "a lazy program is compiled when it is pushed";
        EXPECT_EQ(currentGLProgram(), lazy->getProgramId());
      }
      EXPECT_EQ(currentGLProgram(), 0u);
    }
    EXPECT_EQ(getCurrentProgram(), colour);
    EXPECT_EQ(currentGLProgram(), colour->getProgramId());
  }
  EXPECT_EQ(getCurrentProgram(), nullptr);
  EXPECT_EQ(currentGLProgram(), 0u);
}

TEST_F(Programs, ReleaseResourcesDropsTheLayersProgramsAndFontTexture) {
  const GLuint colourId = getDefaultColorProgram()->getProgramId();
  const GLuint textureId = getDefaultTextureProgram()->getProgramId();
  // Assigns a texture to g_font_texture so that releaseResources can be shown to delete it and
  // zero the global.
  g_font_texture = createRGBATexture(16, 16, nullptr);
  const GLuint font = g_font_texture;
  setCurrentProgram(getDefaultColorProgram());

  releaseResources();
  EXPECT_EQ(getCurrentProgram(), nullptr);
  EXPECT_FALSE(glIsProgram(colourId));
  EXPECT_FALSE(glIsProgram(textureId));
  EXPECT_EQ(g_font_texture, 0u);
  EXPECT_FALSE(glIsTexture(font));
  // After the release the default program is made again on its next use.
  EXPECT_NE(getDefaultColorProgram()->getProgramId(), 0u) << "the next use makes the program again";
}

}  // namespace
