// The framebuffer, render-to-texture and vertex-state scope guards restore what they saved.
#include "algotest/algotest/MyGLShaders.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/PushFramebuffer.h"
#include "algotest/algotest/PushTextureRender.h"
#include "algotest/algotest/PushVertexBuffers.h"

#include "tests/support/GLReadBack.h"
#include "tests/support/GLTest.h"

#include <GLES3/gl3.h>

namespace {

using namespace algotest;
using namespace algotest::MyGL;
using mendora_test::regionIs;
using mendora_test::RenderTarget;
using mendora_test::Rgba;
using ScopeGuards = mendora_test::GLTest;

// Reads a GL binding and returns it as an unsigned object name.
GLuint bound(GLenum binding) {
  GLint name = 0;
  glGetIntegerv(binding, &name);
  return static_cast<GLuint>(name);
}

TEST_F(ScopeGuards, TemporaryFramebufferIsDeletedAndThePreviousOneBoundAgain) {
  GLuint mine = 0;
  glGenFramebuffers(1, &mine);
  glBindFramebuffer(GL_FRAMEBUFFER, mine);
  GLuint temporary = 0;
  {
    // Given 0, the guard creates its own framebuffer, binds it while in scope, then deletes it and
    // binds mine again.
    PushFramebuffer guard(0);
    temporary = bound(GL_FRAMEBUFFER_BINDING);
    EXPECT_NE(temporary, 0u);
    EXPECT_NE(temporary, mine);
  }
  EXPECT_EQ(bound(GL_FRAMEBUFFER_BINDING), mine);
  EXPECT_FALSE(glIsFramebuffer(temporary));

  GLuint given = 0;
  glGenFramebuffers(1, &given);
  {
    // Given a non-zero name, the guard binds that framebuffer but leaves it alive on exit.
    PushFramebuffer guard(given);
    EXPECT_EQ(bound(GL_FRAMEBUFFER_BINDING), given);
  }
  EXPECT_EQ(bound(GL_FRAMEBUFFER_BINDING), mine);
  EXPECT_TRUE(glIsFramebuffer(given)) << "the caller's framebuffer is not deleted";
  // Unbinds first so the test ends with the default framebuffer bound and does not delete a
  // framebuffer that is still bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &given);
  glDeleteFramebuffers(1, &mine);
}

TEST_F(ScopeGuards, TextureRenderSetsPixelSpaceAndRestoresEverything) {
  // outer provides a non-default framebuffer, so restoring the previous binding is visible.
  RenderTarget outer(8, 8);
  const GLuint before = bound(GL_FRAMEBUFFER_BINDING);
  // A viewport unlike the texture's size shows whether the guard puts it back.
  glViewport(1, 2, 3, 4);
  const matr4 view = shiftMatrix(5, 6, 7), texture = scaleMatrix(3), projection = scaleMatrix(0.5f);
  g_view_matrix = view;
  g_texture_matrix = texture;
  g_projection_matrix = projection;
  // Grey 0.5 comes back as 127/255, one 1/255 step below it, as the check after the scope shows.
  g_color = {0.5f, 0.5f, 0.5f, 1};

  GLuint target = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  {
    PushTextureRender guard(target, 256, 128, framebuffer, PushTextureRender::KSetViewport | PushTextureRender::KSetPixelProjection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 256);
    EXPECT_EQ(viewport[3], 128);
    EXPECT_TRUE(g_view_matrix == identityMatrix());
    EXPECT_TRUE(g_texture_matrix == identityMatrix());
    // The pixel projection maps (0, 0) to (-1, -1) and (256, 128) to (1, 1), so x' = 2x / 256 - 1.
    const vect3<float> corner = vect3<float>{256, 128, 0} * g_projection_matrix;
    const vect3<float> origin = vect3<float>{0, 0, 0} * g_projection_matrix;
    EXPECT_FLOAT_EQ(corner.x, 1);
    EXPECT_FLOAT_EQ(corner.y, 1);
    EXPECT_FLOAT_EQ(origin.x, -1);
    EXPECT_FLOAT_EQ(origin.y, -1);
    // Inside the guard the colour is opaque white, with x and w both 1.
    EXPECT_EQ(g_color.x, 1);
    EXPECT_EQ(g_color.w, 1);
    EXPECT_EQ(bound(GL_FRAMEBUFFER_BINDING), framebuffer);
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &attached);
    EXPECT_EQ(static_cast<GLuint>(attached), target);
  }
  EXPECT_EQ(bound(GL_FRAMEBUFFER_BINDING), before);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 1);
  EXPECT_EQ(viewport[1], 2);
  EXPECT_EQ(viewport[2], 3);
  EXPECT_EQ(viewport[3], 4);
  EXPECT_TRUE(g_view_matrix == view);
  EXPECT_TRUE(g_texture_matrix == texture);
  EXPECT_TRUE(g_projection_matrix == projection);
  EXPECT_EQ(g_color.x, 127 / 255.0f) << "the colour comes back in 1/255 steps";
  EXPECT_EQ(g_color.w, 1);

  // The framebuffer is bound again only to confirm that the texture was detached when the guard
  // ended.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  GLint attached = -1;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                        &attached);
  EXPECT_EQ(attached, 0) << "the texture is detached at the end";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &target);
}

TEST_F(ScopeGuards, TextureRenderPutsTheCallersFramebufferBack) {
  RenderTarget outer(4, 4);
  const GLuint before = bound(GL_FRAMEBUFFER_BINDING);
  GLuint target = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  {
    // Framebuffer 0 and no flags: the guard makes its own framebuffer, and the texture attached to
    // it must give a complete status.
    PushTextureRender guard(target, 16, 16, 0, 0);
    EXPECT_NE(bound(GL_FRAMEBUFFER_BINDING), before);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  }
  EXPECT_EQ(bound(GL_FRAMEBUFFER_BINDING), before);
  glDeleteTextures(1, &target);
}

// A pass-through program of the engine's kind: positions arrive transformed, colour in S.
class ClientArrayDrawing : public mendora_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // Positions arrive already in clip space and no matrix is applied, so pixel results depend
    // only on the vertex data.
    m_colour = compileProgram("attribute vec4 xc;\nvoid main() { gl_Position = xc; }\n",
                    "precision mediump float;\nuniform vec4 S;\nvoid main() { gl_FragColor = S; }\n");
    m_textured = compileProgram(
        "attribute vec4 xc;\nattribute vec2 yc;\nvarying vec2 m;\nvoid main() { gl_Position = xc; m = yc; }\n",
        "precision mediump float;\nuniform sampler2D Nb;\nvarying vec2 m;\n"
        "void main() { gl_FragColor = texture2D(Nb, m); }\n");
    ASSERT_NE(m_colour, 0u);
    ASSERT_NE(m_textured, 0u);
  }
  void TearDown() override {
    glDeleteProgram(m_colour);
    glDeleteProgram(m_textured);
    GLTest::TearDown();
  }

  // Something else left a vertex array object and buffers bound, as GL code of other parts may.
  void bindForeignVertexState() {
    // A vertex array object and bound buffers would make the client-memory pointers below be read
    // as offsets or refused, so the guard must switch away from them.
    glGenVertexArrays(1, &m_foreignArray);
    glBindVertexArray(m_foreignArray);
    glGenBuffers(2, m_foreignBuffers);
    glBindBuffer(GL_ARRAY_BUFFER, m_foreignBuffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_foreignBuffers[1]);
  }
  // Checks the three bindings came back, then unbinds the array before deleting it so no deleted
  // object stays bound.
  void expectForeignVertexStateBack() {
    EXPECT_EQ(bound(GL_VERTEX_ARRAY_BINDING), m_foreignArray);
    EXPECT_EQ(bound(GL_ARRAY_BUFFER_BINDING), m_foreignBuffers[0]);
    EXPECT_EQ(bound(GL_ELEMENT_ARRAY_BUFFER_BINDING), m_foreignBuffers[1]);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &m_foreignArray);
    glDeleteBuffers(2, m_foreignBuffers);
  }

  GLuint m_colour = 0, m_textured = 0;
  GLuint m_foreignArray = 0, m_foreignBuffers[2] = {0, 0};
};

// Two triangles sharing the 0-2 diagonal cover the four corners of a quad.
const GLubyte KQuadIndices[] = {0, 1, 2, 0, 2, 3};

TEST_F(ClientArrayDrawing, MesaGivesAShadingLanguage3Context) {
  // True on this context, so the guard's GL 3 branch is the one the drawing tests exercise.
  EXPECT_TRUE(PushVertexBuffers::isGlVersionGreaterEqual3()) << "the guard's active path is the one these tests prove";
}

TEST_F(ClientArrayDrawing, ColouredRectangleFromClientMemory) {
  RenderTarget target(16, 16);
  target.clear({0, 0, 0, 255});
  bindForeignVertexState();
  {
    PushVertexBuffers guard;
    // The rectangle (4, 4)-(12, 12) of a 16 x 16 target, in clip space.
    const GLfloat positions[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    glUseProgram(m_colour);
    const GLint xc = glGetAttribLocation(m_colour, "xc");
    // The colour 1, 0.5, 0 is read back as 255, 128, 0.
    glUniform4f(glGetUniformLocation(m_colour, "S"), 1, 0.5f, 0, 1);
    glEnableVertexAttribArray(xc);
    glVertexAttribPointer(xc, 3, GL_FLOAT, GL_FALSE, 0, positions);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, KQuadIndices);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The attribute array is disabled while the guard is still in scope.
    glDisableVertexAttribArray(xc);
  }
  expectForeignVertexStateBack();
  const std::vector<uint8_t> pixels = target.read();
  EXPECT_TRUE(regionIs(pixels, 16, 4, 4, 12, 12, {255, 128, 0, 255}));
  EXPECT_TRUE(regionIs(pixels, 16, 0, 0, 16, 4, {0, 0, 0, 255}));
  EXPECT_TRUE(regionIs(pixels, 16, 0, 12, 16, 16, {0, 0, 0, 255}));
  EXPECT_TRUE(regionIs(pixels, 16, 0, 4, 4, 12, {0, 0, 0, 255}));
}

TEST_F(ClientArrayDrawing, TexturedQuadFromClientMemory) {
  // A 2 x 2 texture: red, green on the first row, blue, white on the second.
  const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Nearest filtering keeps each quadrant a single texel colour, and without mipmaps the default
  // minifying filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

  RenderTarget target(8, 8);
  target.clear({0, 0, 0, 0});
  bindForeignVertexState();
  {
    PushVertexBuffers guard;
    const GLfloat positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const GLfloat coordinates[] = {0, 0, 1, 0, 1, 1, 0, 1};
    glUseProgram(m_textured);
    const GLint xc = glGetAttribLocation(m_textured, "xc"), yc = glGetAttribLocation(m_textured, "yc");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(m_textured, "Nb"), 0);
    glEnableVertexAttribArray(xc);
    glEnableVertexAttribArray(yc);
    glVertexAttribPointer(xc, 3, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(yc, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, KQuadIndices);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDisableVertexAttribArray(xc);
    glDisableVertexAttribArray(yc);
  }
  expectForeignVertexStateBack();
  const std::vector<uint8_t> pixels = target.read();
  // Each of the four texels fills one 4 x 4 quadrant of the 8 x 8 target.
  EXPECT_TRUE(regionIs(pixels, 8, 0, 0, 4, 4, {255, 0, 0, 255}));
  EXPECT_TRUE(regionIs(pixels, 8, 4, 0, 8, 4, {0, 255, 0, 255}));
  EXPECT_TRUE(regionIs(pixels, 8, 0, 4, 4, 8, {0, 0, 255, 255}));
  EXPECT_TRUE(regionIs(pixels, 8, 4, 4, 8, 8, {255, 255, 255, 255}));
  glDeleteTextures(1, &texture);
}

}  // namespace
