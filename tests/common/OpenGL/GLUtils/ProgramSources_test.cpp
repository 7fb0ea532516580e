// What the programs the engine draws with put on the target, read back.
#include "OpenGL/GLUtils/GLProgramManager.h"

#include "tests/support/GLReadBack.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using mendora_test::Rgba;

constexpr int KSide = 32;

GLuint solidTexture(Rgba colour) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &colour);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// One pixel of the target and the colour expected there.
struct Probe {
  int x, y;
  Rgba expected;
};

struct ProgramCase {
  const char* name;
  EProgramsId program;
  std::vector<Rgba> textures;                // on units 0, 1, 2 for the samplers Nb, Qb, Tb
  std::function<void(const GLint*)> uniforms;  // given the program's row of locations
  std::vector<Probe> probes;
};

void PrintTo(const ProgramCase& test, std::ostream* out) { *out << test.name; }

class ProgramSourcesTest : public mendora_test::GLTest, public testing::WithParamInterface<ProgramCase> {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    g_programs.init();
  }
};

// Draws a quad over the whole target with the coordinates 0..1 in every set, the way the engine's
// primitives hand them over: positions already in clip space.
TEST_P(ProgramSourcesTest, DrawsWhatTheEngineExpects) {
  const ProgramCase& test = GetParam();
  static const float corners[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
  static const float coordinates[] = {0, 0, 1, 0, 0, 1, 1, 1};
  const GLint* row = g_locators[test.program];
  const GLuint program = *g_programs[test.program];
  ASSERT_NE(program, 0u);

  std::vector<GLuint> textures;
  for (const Rgba& colour : test.textures) textures.push_back(solidTexture(colour));
  mendora_test::RenderTarget target(KSide, KSide);
  target.clear({0, 0, 0, 0});

  glUseProgram(program);
  const int samplers[] = {KSamplerLoc, KSamplerLoc2, KSamplerLoc3};
  for (size_t unit = 0; unit < textures.size(); ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, textures[unit]);
    glUniform1i(row[samplers[unit]], static_cast<GLint>(unit));
  }
  glActiveTexture(GL_TEXTURE0);
  test.uniforms(row);
  glEnableVertexAttribArray(row[KVertexLoc]);
  glVertexAttribPointer(row[KVertexLoc], 3, GL_FLOAT, GL_FALSE, 0, corners);
  for (int slot : {KTexCoordLoc, KTexCoordLoc2, KTexCoordLoc3}) {
    if (row[slot] == -1) continue;
    glEnableVertexAttribArray(row[slot]);
    glVertexAttribPointer(row[slot], 2, GL_FLOAT, GL_FALSE, 0, coordinates);
  }
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  for (int slot : {KVertexLoc, KTexCoordLoc, KTexCoordLoc2, KTexCoordLoc3}) {
    if (row[slot] != -1) glDisableVertexAttribArray(row[slot]);
  }
  glUseProgram(0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const std::vector<uint8_t> pixels = target.read();
  for (const Probe& probe : test.probes) {
    EXPECT_TRUE(mendora_test::regionIs(pixels, KSide, probe.x, probe.y, probe.x + 1, probe.y + 1, probe.expected, 2));
  }
  glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

const int KCentre = KSide / 2;
const int KLast = KSide - 1;

INSTANTIATE_TEST_SUITE_P(
    EngineDrawing, ProgramSourcesTest,
    testing::Values(
        ProgramCase{"ColourFill", KNoTexProgram, {}, [](const GLint* row) { glUniform4f(row[KColorLoc], 0, 1, 0, 1); },
                    {{0, 0, {0, 255, 0, 255}}}},
        // Tiles are drawn in the current colour: white shows the texture, a lower alpha fades it.
        ProgramCase{"TextureTimesColour", KSingleTextureProgram, {{200, 100, 50, 255}},
                    [](const GLint* row) { glUniform4f(row[KColorLoc], 1, 0.5f, 1, 0.5f); },
                    {{KCentre, KCentre, {200, 50, 50, 128}}}},
        // Clone-stamp dab: the tile's colour under the brush's alpha.
        ProgramCase{"DabMaskedByBrush", KDoubleTexProgram, {{255, 255, 255, 128}, {10, 20, 30, 255}},
                    [](const GLint* row) { glUniform1f(row[KAlphaTestLoc], 0); },
                    {{KCentre, KCentre, {10, 20, 30, 128}}}},
        // With the alpha test a dab outside the brush leaves the target untouched.
        ProgramCase{"AlphaTestDropsEmptyBrush", KDoubleTexProgram, {{0, 0, 0, 0}, {10, 20, 30, 255}},
                    [](const GLint* row) { glUniform1f(row[KAlphaTestLoc], 1); },
                    {{KCentre, KCentre, {0, 0, 0, 0}}}},
        ProgramCase{"LightenKeepsTheLighterChannels", KCloneStampModeLightenProgram,
                    {{255, 255, 255, 255}, {200, 50, 100, 255}, {100, 150, 100, 255}},
                    [](const GLint* row) { glUniform1f(row[KAlphaTestLoc], 0); },
                    {{KCentre, KCentre, {200, 150, 100, 255}}}},
        ProgramCase{"DarkenKeepsTheDarkerChannels", KCloneStampModeDarkenProgram,
                    {{255, 255, 255, 255}, {200, 50, 100, 255}, {100, 150, 100, 255}},
                    [](const GLint* row) { glUniform1f(row[KAlphaTestLoc], 0); },
                    {{KCentre, KCentre, {100, 50, 100, 255}}}},
        // The brush mask: full inside the inner radius, nothing beyond the outer one.
        ProgramCase{"BrushMaskDisc", KMdBrushCircleMaskProgram, {},
                    [](const GLint* row) {
                      glUniform1f(row[KEffParam0Loc], 0.25f);
                      glUniform1f(row[KEffParam2Loc], 0.45f);
                      glUniform2f(row[KEffParam3Loc], 0.5f, 0.5f);
                      glUniform1f(row[KEffParam4Loc], 1);
                    },
                    {{KCentre, KCentre, {255, 255, 255, 255}}, {0, 0, {0, 0, 0, 0}}, {KLast, KCentre, {0, 0, 0, 0}}}},
        // The clone-source sight over transparent black: the centre and the corners stay clear.
        ProgramCase{"SightLeavesCentreAndCornersClear", KCsCursorProgram, {},
                    [](const GLint* row) {
                      glUniform4f(row[KColorLoc], 1, 1, 1, 1);
                      glUniform1f(row[KEffParam0Loc], KSide);
                    },
                    {{KCentre, KCentre, {0, 0, 0, 0}}, {0, 0, {0, 0, 0, 0}}, {KLast, KLast, {0, 0, 0, 0}},
                     {KCentre, 3, {255, 255, 255, 255}}}},
        // The loupe: the texture inside the circle, transparent outside it.
        ProgramCase{"LoupeCutsACircle", KMGlassTexProgram, {{40, 80, 120, 255}},
                    [](const GLint* row) {
                      glUniform1f(row[KParameter], 0.5f);
                      glUniform2f(row[KEffParam0Loc], 0, 0);
                    },
                    {{KCentre, KCentre, {40, 80, 120, 255}}, {0, 0, {40, 80, 120, 0}}}}),
    [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

}  // namespace
