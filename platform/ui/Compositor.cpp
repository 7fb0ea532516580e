// The compositor's shader, texture uploads and the tree walk.
#include "platform/ui/Compositor.h"

#include "platform/ui/Layer.h"

#include "algotest/algotest/algotest_log.h"

#include <GLES2/gl2.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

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

unsigned compileShader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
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

// Linear filtering, edges repeated: for the bound texture, shown scaled.
void setSmoothEdgeClamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned linkProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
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

Compositor::Compositor() {
  m_program = linkProgram(kVertexShader, kFragmentShader);
  m_matrixLocation = glGetUniformLocation(m_program, "u_matrix");
  m_opacityLocation = glGetUniformLocation(m_program, "u_opacity");
  m_swizzleLocation = glGetUniformLocation(m_program, "u_swizzle");
  m_flipLocation = glGetUniformLocation(m_program, "u_flip");
  m_blurProgram = linkProgram(kBlurVertexShader, kBlurFragmentShader);
  m_blurBoxLocation = glGetUniformLocation(m_blurProgram, "u_box");
  m_blurStepLocation = glGetUniformLocation(m_blurProgram, "u_step");
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenBuffers(1, &m_quadBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Compositor::~Compositor() {
  for (auto& [identifier, texture] : m_textures) glDeleteTextures(1, &texture.name);
  glDeleteBuffers(1, &m_quadBuffer);
  glDeleteProgram(m_program);
  glDeleteProgram(m_blurProgram);
  if (m_backdropTexture != 0) glDeleteTextures(1, &m_backdropTexture);
}

void Compositor::render(Layer& root, Size points, double scale, double now, const Color& clearColor) {
  m_viewportPoints = points;
  m_now = now;
  m_scale = scale;
  const int width = static_cast<int>(std::lround(points.width * scale));
  const int height = static_cast<int>(std::lround(points.height * scale));
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clearColor.red * clearColor.alpha, clearColor.green * clearColor.alpha, clearColor.blue * clearColor.alpha,
               clearColor.alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(m_program);
  glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glActiveTexture(GL_TEXTURE0);

  for (auto& [identifier, texture] : m_textures) texture.seen = false;
  drawLayer(root, root.presentation(now).transformToSuperlayer(root.bounds().origin), 1.0, Clip{0, 0, width, height});
  forgetUnseenTextures();

  glDisable(GL_SCISSOR_TEST);
  glDisableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Compositor::drawLayer(Layer& layer, const AffineTransform& toWindow, double opacity, const Clip& clip) {
  if (layer.isHidden()) return;
  const Layer::Presentation shown = layer.presentation(m_now);
  opacity *= shown.opacity;
  if (opacity <= 0) return;
  // While the bounds' size animates, the backing image drawn for the final size is stretched.
  const Rect bounds{layer.bounds().origin, shown.boundsSize};
  const double stretchX = layer.bounds().size.width > 0 ? shown.boundsSize.width / layer.bounds().size.width : 1;
  const double stretchY = layer.bounds().size.height > 0 ? shown.boundsSize.height / layer.bounds().size.height : 1;
  glScissor(clip.x, clip.y, clip.width, clip.height);
  glEnable(GL_SCISSOR_TEST);

  layer.prepareToComposite(m_now);
  if (layer.backdropBlurRadius() > 0) blurBackdrop(pixelBox(bounds, toWindow, clip), layer.backdropBlurRadius());
  if (layer.contentsTexture() != 0) {
    drawQuad(layer.contentsTexture(), bounds, toWindow, opacity, false, layer.contentsTextureFlipped());
  } else if (layer.hasOwnContents()) {
    const unsigned texture = uploadBacking(layer);
    const Layer::BackingImage& backing = layer.backingImage(m_scale);
    if (texture) {
      const Rect area{bounds.origin.x - backing.inset * stretchX, bounds.origin.y - backing.inset * stretchY,
                      backing.width() / m_scale * stretchX, backing.height() / m_scale * stretchY};
      drawQuad(texture, area, toWindow, opacity, true, false);
    }
  }

  Clip sublayerClip = clip;
  if (layer.masksToBounds()) {
    sublayerClip = pixelBox(bounds, toWindow, clip);
    if (sublayerClip.width == 0 || sublayerClip.height == 0) return;
  }
  // The sublayer list may not change while drawing; a copy guards against draw functions that do.
  const std::vector<Layer*> sublayers = layer.sublayers();
  for (Layer* sublayer : sublayers) {
    drawLayer(*sublayer, sublayer->presentation(m_now).transformToSuperlayer(sublayer->bounds().origin).concat(toWindow),
              opacity, sublayerClip);
  }
}

Compositor::Clip Compositor::pixelBox(const Rect& bounds, const AffineTransform& toWindow, const Clip& clip) const {
  // The box of the bounds on screen, in GL's bottom-up pixel rows.
  const Rect box = applyTransform(toWindow, bounds);
  const int x0 = static_cast<int>(std::floor(box.minX() * m_scale));
  const int x1 = static_cast<int>(std::ceil(box.maxX() * m_scale));
  const int top = static_cast<int>(std::floor(box.minY() * m_scale));
  const int bottom = static_cast<int>(std::ceil(box.maxY() * m_scale));
  const int viewportHeight = static_cast<int>(std::lround(m_viewportPoints.height * m_scale));
  const int y0 = viewportHeight - bottom, y1 = viewportHeight - top;
  const int cx0 = std::max(clip.x, x0), cy0 = std::max(clip.y, y0);
  const int cx1 = std::min(clip.x + clip.width, x1), cy1 = std::min(clip.y + clip.height, y1);
  return {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
}

void Compositor::blurBackdrop(const Clip& box, double radius) {
  if (box.width == 0 || box.height == 0) return;
  if (m_backdropTexture == 0) {
    glGenTextures(1, &m_backdropTexture);
    glBindTexture(GL_TEXTURE_2D, m_backdropTexture);
    setSmoothEdgeClamped();
  }
  glBindTexture(GL_TEXTURE_2D, m_backdropTexture);
  // RGB: a window's framebuffer may have no alpha, and what lies behind is shown opaque.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, box.x, box.y, box.width, box.height, 0);

  const float viewportWidth = static_cast<float>(std::lround(m_viewportPoints.width * m_scale));
  const float viewportHeight = static_cast<float>(std::lround(m_viewportPoints.height * m_scale));
  // The samples span two standard deviations each way, nine per axis; the standard deviation is
  // half the radius, as a shadow's.
  const float step = static_cast<float>(radius * m_scale / 2 / 2);
  glUseProgram(m_blurProgram);
  glUniform4f(m_blurBoxLocation, box.x / viewportWidth * 2 - 1, box.y / viewportHeight * 2 - 1, box.width / viewportWidth * 2,
              box.height / viewportHeight * 2);
  glUniform2f(m_blurStepLocation, step / box.width, step / box.height);
  glDisable(GL_BLEND);
  glScissor(box.x, box.y, box.width, box.height);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glEnable(GL_BLEND);
  glUseProgram(m_program);
}

void Compositor::drawQuad(unsigned texture, const Rect& rect, const AffineTransform& toWindow, double opacity,
                          bool swizzle, bool flipped) {
  // Unit square → rect in layer space → window points → clip space.
  const AffineTransform toClip = AffineTransform{rect.size.width, 0, 0, rect.size.height, rect.origin.x, rect.origin.y}
                                     .concat(toWindow)
                                     .concat(AffineTransform{2 / m_viewportPoints.width, 0, 0, -2 / m_viewportPoints.height, -1, 1});
  const float matrix[9] = {float(toClip.a), float(toClip.b), 0, float(toClip.c), float(toClip.d), 0,
                           float(toClip.tx), float(toClip.ty), 1};
  glUniformMatrix3fv(m_matrixLocation, 1, GL_FALSE, matrix);
  glUniform1f(m_opacityLocation, static_cast<float>(opacity));
  glUniform1f(m_swizzleLocation, swizzle ? 1.0f : 0.0f);
  glUniform1f(m_flipLocation, flipped ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

unsigned Compositor::uploadBacking(Layer& layer) {
  const Layer::BackingImage& backing = layer.backingImage(m_scale);
  CachedTexture& cached = m_textures[layer.identifier()];
  cached.seen = true;
  if (backing.empty()) return 0;
  if (cached.name != 0 && cached.version == layer.backingVersion()) return cached.name;
  if (cached.name == 0) glGenTextures(1, &cached.name);
  glBindTexture(GL_TEXTURE_2D, cached.name);
  setSmoothEdgeClamped();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // cairo's rows of native-endian ARGB words are width * 4 bytes, unpadded; the shader swaps the
  // channels back.
  cairo_surface_t* surface = backing.picture->surface();
  cairo_surface_flush(surface);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, backing.width(), backing.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               cairo_image_surface_get_data(surface));
  cached.version = layer.backingVersion();
  return cached.name;
}

void Compositor::forgetUnseenTextures() {
  std::erase_if(m_textures, [](auto& entry) {
    if (entry.second.seen) return false;
    glDeleteTextures(1, &entry.second.name);
    return true;
  });
}

}  // namespace ui
