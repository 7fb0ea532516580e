// Compiling and linking the compositor's shaders.
#include "platform/ui/CompositorPrograms.h"

#include "algotest/algotest/algotest_log.h"

#include <GLES2/gl2.h>

namespace ui {
namespace {

const char* kVertexShader = R"(
attribute vec2 a_corner;
uniform mat3 u_matrix;
uniform float u_flip;
varying vec2 v_texCoord;
void main() {
  v_texCoord = vec2(a_corner.x, mix(a_corner.y, 1.0 - a_corner.y, u_flip));
  gl_Position = vec4((u_matrix * vec3(a_corner, 1.0)).xy, 0.0, 1.0);
})";

// Backing images are cairo's premultiplied ARGB words, which are BGRA bytes in memory on a
// little-endian machine: swizzled here, since OpenGL ES 2 has no BGRA upload without extensions.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_opacity;
uniform float u_swizzle;
varying vec2 v_texCoord;
void main() {
  vec4 colour = texture2D(u_texture, v_texCoord);
  gl_FragColor = mix(colour, colour.bgra, u_swizzle) * u_opacity;
})";

// The unit square placed over u_area, the layer's bounds grown by a pixel for the edges' shading
// (in points from the bounds' origin).
const char* kColourVertexShader = R"(
attribute vec2 a_corner;
uniform mat3 u_matrix;
uniform vec4 u_area;
varying vec2 v_point;
void main() {
  v_point = u_area.xy + a_corner * u_area.zw;
  gl_Position = vec4((u_matrix * vec3(a_corner, 1.0)).xy, 0.0, 1.0);
})";

// Coverage of the rounded outline from its signed distance (u_pixels pixels per point, a ramp one
// pixel wide, which is the covered area for straight edges); the border a ring inside the
// outline, over the fill, as cairo strokes it inside the bounds. Premultiplied colours.
// The coverage of a rounded outline, which the colour and group shaders begin with.
const char* kOutlineCoverage = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform vec2 u_size;
uniform float u_radius;
uniform float u_pixels;
uniform float u_opacity;
varying vec2 v_point;
float outside(vec2 p, vec2 size, float radius) {
  vec2 q = abs(p - size * 0.5) - (size * 0.5 - vec2(radius));
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
float coverage(vec2 p, vec2 size, float radius) {
  return clamp(0.5 - outside(p, size, radius) * u_pixels, 0.0, 1.0);
}
)";

const char* kColourFragmentShader = R"(
uniform float u_border;
uniform vec4 u_fill;
uniform vec4 u_borderColour;
void main() {
  float shape = coverage(v_point, u_size, u_radius);
  vec4 colour = u_fill * shape;
  if (u_border > 0.0) {
    vec2 innerSize = max(u_size - vec2(2.0 * u_border), vec2(0.0));
    float inner = coverage(v_point - vec2(u_border), innerSize, max(u_radius - u_border, 0.0));
    vec4 ring = u_borderColour * max(shape - inner, 0.0);
    colour = ring + colour * (1.0 - ring.a);
  }
  gl_FragColor = colour * u_opacity;
})";

// The group's texture covers u_box (origin and size in the target framebuffer's pixels); the
// quad is the layer's bounds (masked) or the box itself. The mask reaches a pixel beyond the
// outline: sublayers that shade their own edge along it (a round picture in a round view) keep
// that edge instead of having it shaded twice.
const char* kGroupFragmentShader = R"(
uniform sampler2D u_texture;
uniform vec4 u_box;
uniform float u_masked;
void main() {
  vec4 colour = texture2D(u_texture, (gl_FragCoord.xy - u_box.xy) / u_box.zw);
  float mask = u_masked > 0.5 ? clamp(1.5 - outside(v_point, u_size, u_radius) * u_pixels, 0.0, 1.0) : 1.0;
  gl_FragColor = colour * (mask * u_opacity);
})";

// What lies behind a backdrop, copied into a texture, drawn back blurred: 9 x 9 Gaussian-weighted
// samples u_step apart (in texture coordinates), the standard deviation 2 steps.
const char* kBlurVertexShader = R"(
attribute vec2 a_corner;
uniform vec4 u_box;
varying vec2 v_texCoord;
void main() {
  v_texCoord = a_corner;
  gl_Position = vec4(u_box.xy + a_corner * u_box.zw, 0.0, 1.0);
})";

const char* kBlurFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec2 u_step;
varying vec2 v_texCoord;
void main() {
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int i = -4; i <= 4; ++i) {
    for (int j = -4; j <= 4; ++j) {
      float weight = exp(-float(i * i + j * j) / 8.0);
      sum += texture2D(u_texture, v_texCoord + vec2(float(i), float(j)) * u_step) * weight;
      total += weight;
    }
  }
  gl_FragColor = sum / total;
})";

// The source is the prefix followed by the body.
unsigned compileShader(GLenum type, const char* prefix, const char* body) {
  GLuint shader = glCreateShader(type);
  const char* sources[] = {prefix, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    ALGOTEST_LOG_ERROR("The compositor's shader does not compile: %s", log);
  }
  return shader;
}

unsigned linkProgram(const char* vertexSource, const char* fragmentSource, const char* fragmentPrefix = "") {
  const GLuint vertex = compileShader(GL_VERTEX_SHADER, "", vertexSource);
  const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentPrefix, fragmentSource);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, 0, "a_corner");
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return program;
}

}  // namespace

void setSmoothEdgeClamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

CompositorPrograms::CompositorPrograms() {
  m_textured.program = linkProgram(kVertexShader, kFragmentShader);
  m_textured.matrix = glGetUniformLocation(m_textured.program, "u_matrix");
  m_textured.opacity = glGetUniformLocation(m_textured.program, "u_opacity");
  m_textured.swizzle = glGetUniformLocation(m_textured.program, "u_swizzle");
  m_textured.flip = glGetUniformLocation(m_textured.program, "u_flip");
  m_colour.program = linkProgram(kColourVertexShader, kColourFragmentShader, kOutlineCoverage);
  m_colour.matrix = glGetUniformLocation(m_colour.program, "u_matrix");
  m_colour.area = glGetUniformLocation(m_colour.program, "u_area");
  m_colour.size = glGetUniformLocation(m_colour.program, "u_size");
  m_colour.radius = glGetUniformLocation(m_colour.program, "u_radius");
  m_colour.border = glGetUniformLocation(m_colour.program, "u_border");
  m_colour.fill = glGetUniformLocation(m_colour.program, "u_fill");
  m_colour.borderColour = glGetUniformLocation(m_colour.program, "u_borderColour");
  m_colour.pixels = glGetUniformLocation(m_colour.program, "u_pixels");
  m_colour.opacity = glGetUniformLocation(m_colour.program, "u_opacity");
  m_group.program = linkProgram(kColourVertexShader, kGroupFragmentShader, kOutlineCoverage);
  m_group.matrix = glGetUniformLocation(m_group.program, "u_matrix");
  m_group.area = glGetUniformLocation(m_group.program, "u_area");
  m_group.box = glGetUniformLocation(m_group.program, "u_box");
  m_group.size = glGetUniformLocation(m_group.program, "u_size");
  m_group.radius = glGetUniformLocation(m_group.program, "u_radius");
  m_group.pixels = glGetUniformLocation(m_group.program, "u_pixels");
  m_group.opacity = glGetUniformLocation(m_group.program, "u_opacity");
  m_group.masked = glGetUniformLocation(m_group.program, "u_masked");
  m_blur.program = linkProgram(kBlurVertexShader, kBlurFragmentShader);
  m_blur.box = glGetUniformLocation(m_blur.program, "u_box");
  m_blur.step = glGetUniformLocation(m_blur.program, "u_step");
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenBuffers(1, &m_quadBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

CompositorPrograms::~CompositorPrograms() {
  glDeleteBuffers(1, &m_quadBuffer);
  glDeleteProgram(m_textured.program);
  glDeleteProgram(m_colour.program);
  glDeleteProgram(m_group.program);
  glDeleteProgram(m_blur.program);
}

void CompositorPrograms::bindQuad() const {
  glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void CompositorPrograms::unbindQuad() const {
  glDisableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace ui
