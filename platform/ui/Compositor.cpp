// The compositor's frame: finding what changed, then drawing the tree where it did.
#include "platform/ui/Compositor.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {
namespace {

// How many past frames' damage is kept for framebuffers that are a few frames old.
constexpr size_t kDamageHistoryLength = 4;
// Beyond any window's pixels, and well inside int's range.
constexpr double kFarthestPixel = 1 << 24;

}  // namespace

// When the boxes are disjoint the width or height clamps to zero, giving an empty box at the
// corner x0,y0. Example: x spans 0..10 and 15..20 give x0 15 and width 0.
Compositor::PixelBox Compositor::PixelBox::intersection(const PixelBox& other) const {
  const int x0 = std::max(x, other.x), y0 = std::max(y, other.y);
  const int x1 = std::min(x + width, other.x + other.width), y1 = std::min(y + height, other.y + other.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The result is the smallest box holding both. An empty side adds nothing, so damage can start
// from a default box and be united into.
Compositor::PixelBox Compositor::PixelBox::unite(const PixelBox& other) const {
  if (other.empty()) return *this;
  if (empty()) return other;
  const int x0 = std::min(x, other.x), y0 = std::min(y, other.y);
  const int x1 = std::max(x + width, other.x + other.width), y1 = std::max(y + height, other.y + other.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

Compositor::Compositor() = default;

Compositor::~Compositor() {
  if (m_backdropTexture != 0) glDeleteTextures(1, &m_backdropTexture);
  if (m_keptFrameTexture != 0) glDeleteTextures(1, &m_keptFrameTexture);
  if (m_keptFramebuffer != 0) glDeleteFramebuffers(1, &m_keptFramebuffer);
  for (Offscreen& offscreen : m_offscreens) {
    glDeleteFramebuffers(1, &offscreen.framebuffer);
    glDeleteTextures(1, &offscreen.texture);
  }
}

bool Compositor::render(Layer& root, Size points, double scale, double now, const Color& clearColor, int bufferAge) {
  // Destroyed layers' boxes are damaged below, as any layer's that is no longer shown.
  for (uint64_t identifier : Layer::takeDestroyedIdentifiers()) m_textures.forget(identifier);
  // Pixels are points times scale, rounded. Example: 375.5 points at scale 2 give 751.
  const int width = static_cast<int>(std::lround(points.width * scale));
  const int height = static_cast<int>(std::lround(points.height * scale));
  // A new scale counts even at the same pixel size, because every pixel box depends on m_scale.
  const bool resized = width != m_viewportWidth || height != m_viewportHeight || scale != m_scale;
  // A new size or clear colour makes every pixel stale, so this frame draws the whole window.
  if (resized || clearColor != m_clearColor) m_drawWhole = true;
  // Not for the first frame: the framebuffer starts at the window's size.
  if (resized && m_viewportWidth > 0) m_drawWholeAgain = true;
  m_viewportPoints = points;
  m_viewportWidth = width, m_viewportHeight = height;
  m_scale = scale;
  m_now = now;
  m_clearColor = clearColor;
  // Nothing is drawn when no layer changed since the last frame, nothing animates and no whole
  // redraw is pending. The viewport state above is still updated.
  if (!m_drawWhole && Layer::changeCount() == m_lastChangeCount && !Animator::shared().isAnimating()) return false;

  // m_frame stamps each shown layer reached in findDamage, so older stamps mark layers no longer
  // shown.
  ++m_frame;
  m_damage = {};
  m_backdrops.clear();
  const PixelBox window{0, 0, width, height};
  findDamage(root, AffineTransform::identity(), 1.0, window);
  // Layers not reached this frame lose their entry and damage the box they last covered. This
  // covers hidden, transparent, removed or destroyed layers, and sublayers under an empty clip.
  std::erase_if(m_shown, [&](const auto& entry) {
    if (entry.second.frame == m_frame) return false;
    m_damage = m_damage.unite(entry.second.box);
    return true;
  });
  // A backdrop blurs what lies behind all of its box: drawn again, it needs all of it.
  for (bool grown = true; grown;) {
    // The loop repeats until nothing grows, since damage grown for one backdrop may come to touch
    // another.
    grown = false;
    for (const PixelBox& backdrop : m_backdrops) {
      // A backdrop is skipped when the damage misses it or already covers all of it.
      if (m_damage.intersection(backdrop).empty() || m_damage.unite(backdrop) == m_damage) continue;
      m_damage = m_damage.unite(backdrop);
      grown = true;
    }
  }
  if (m_drawWhole) m_damage = window;
  m_damage = m_damage.intersection(window);
  // The newest damage goes at the front, before repaintArea reads it, so index 0 is always this
  // frame.
  m_damageHistory.push_front(m_damage);
  if (m_damageHistory.size() > kDamageHistoryLength) m_damageHistory.pop_back();
  // This frame's flag is spent. After a resize, m_drawWholeAgain makes the next frame whole as
  // well.
  m_drawWhole = std::exchange(m_drawWholeAgain, false);
  m_lastChangeCount = Layer::changeCount();

  // With an unknown buffer age, drawing goes into a kept framebuffer that still holds the last
  // frame. Only this frame's damage is repainted there, then all of it is copied to the window.
  const bool keptFrame = bufferAge == kUnknownBufferAge;
  m_repaint = keptFrame ? m_damage : repaintArea(bufferAge);
  if (m_repaint.empty()) {
    m_textures.endFrame();
    return false;
  }

  // The window's framebuffer is read before useKeptFrame binds its own, so the kept frame can be
  // copied back to it.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  const unsigned windowTarget = static_cast<unsigned>(target);
  if (keptFrame) useKeptFrame(width, height);
  // Read again: this is the kept framebuffer when one is used, otherwise the window's.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  m_framebuffer = static_cast<unsigned>(target);
  // A zero origin means drawing in window pixels; groups shift the origin while they draw
  // offscreen.
  m_originX = m_originY = 0;
  setViewport();
  glDisable(GL_DEPTH_TEST);
  // The scissor limits the clear and every draw to the repaint area, so pixels outside keep the
  // earlier frame.
  scissor(m_repaint);
  // The clear colour is premultiplied, as are all colours under this blend: the result is source
  // plus destination times one minus source alpha.
  glClearColor(clearColor.red * clearColor.alpha, clearColor.green * clearColor.alpha, clearColor.blue * clearColor.alpha,
               clearColor.alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The textured program is the default in use; drawQuad relies on it, and the other programs
  // switch back to it after drawing.
  glUseProgram(m_programs.textured().program);
  m_programs.bindQuad();
  glActiveTexture(GL_TEXTURE0);

  // Drawing uses the same placement as findDamage and the repaint area as its clip.
  drawLayer(root, AffineTransform::identity(), 1.0, m_repaint);
  if (keptFrame) copyKeptFrameToTarget(windowTarget);

  glDisable(GL_SCISSOR_TEST);
  m_programs.unbindQuad();
  m_textures.endFrame();
  return true;
}

// Index 0 is this frame's damage. Age 1 needs only that; age 2 adds the previous frame's. Age 0, a
// negative age or an age older than the kept history repaints the whole window.
Compositor::PixelBox Compositor::repaintArea(int bufferAge) const {
  // The framebuffer holds the frame drawn bufferAge frames ago: what changed since then.
  if (bufferAge < 1 || static_cast<size_t>(bufferAge) > m_damageHistory.size()) {
    return {0, 0, m_viewportWidth, m_viewportHeight};
  }
  PixelBox area;
  for (int i = 0; i < bufferAge; ++i) area = area.unite(m_damageHistory[static_cast<size_t>(i)]);
  return area;
}

bool Compositor::place(Layer& layer, const AffineTransform& superToWindow, double superOpacity, Placement& placement) const {
  // A hidden layer, or one whose combined opacity is zero or less, is skipped along with all its
  // sublayers.
  if (layer.isHidden()) return false;
  const Layer::Presentation shown = layer.presentation(m_now);
  placement.ownOpacity = shown.opacity;
  placement.opacity = superOpacity * shown.opacity;
  if (placement.opacity <= 0) return false;
  // The origin comes from the model bounds, while the size comes from the presentation, so an
  // animated size is used while it runs.
  placement.bounds = {layer.bounds().origin, shown.boundsSize};
  placement.toWindow = shown.transformToSuperlayer(layer.bounds().origin).concat(superToWindow);
  return true;
}

Rect Compositor::ownArea(const Layer& layer, const Rect& bounds) {
  // A layer with a contents texture covers only its bounds. Others grow by the shadow inset on
  // each side, since a negative inset widens.
  const double inset = layer.contentsTexture() != 0 ? 0 : layer.shadowInset();
  return bounds.insetBy(-inset, -inset);
}

void Compositor::findDamage(Layer& layer, const AffineTransform& superToWindow, double superOpacity, const PixelBox& clip) {
  Placement placement;
  if (!place(layer, superToWindow, superOpacity, placement)) return;
  layer.prepareToComposite(m_now);
  // Only layers with their own contents get an entry in m_shown; plain containers pass their
  // placement down.
  if (layer.hasOwnContents()) {
    const PixelBox box = pixelBox(ownArea(layer, placement.bounds), placement.toWindow, clip);
    auto [entry, added] = m_shown.try_emplace(layer.identifier());
    ShownLayer& shown = entry->second;
    if (added || layer.changes() != 0 || shown.box != box || shown.toWindow != placement.toWindow ||
        shown.opacity != placement.opacity) {
      // The old box is damaged too, because whatever it showed must be repainted. A new entry's
      // box is default and adds nothing.
      m_damage = m_damage.unite(shown.box).unite(box);
    }
    shown = {box, placement.toWindow, placement.opacity, m_frame};
    // Backdrops are kept by their bounds' box for render's growth loop.
    if (layer.backdropBlurRadius() > 0) m_backdrops.push_back(pixelBox(placement.bounds, placement.toWindow, clip));
  }
  // Changes are cleared once read, so the next frame sees only newer ones.
  layer.clearChanges();
  const PixelBox sublayerClip = layer.masksToBounds() ? pixelBox(placement.bounds, placement.toWindow, clip) : clip;
  // When the clip is empty, sublayers are not visited; their entries go stale and damage their old
  // boxes.
  if (sublayerClip.empty()) return;
  for (Layer* sublayer : layer.sublayers()) findDamage(*sublayer, placement.toWindow, placement.opacity, sublayerClip);
}

void Compositor::drawLayer(Layer& layer, const AffineTransform& superToWindow, double superOpacity, const PixelBox& clip) {
  Placement placement;
  if (!place(layer, superToWindow, superOpacity, placement)) return;
  // Groups draw offscreen first; other layers draw straight into the current target.
  if (isGroup(layer, placement.ownOpacity)) {
    drawGroup(layer, placement, clip);
  } else {
    drawContentsAndSublayers(layer, placement, clip);
  }
}

bool Compositor::masksToRoundedBounds(const Layer& layer) { return layer.masksToBounds() && layer.cornerRadius() > 0; }

bool Compositor::isGroup(const Layer& layer, double ownOpacity) {
  // A layer with sublayers draws as a group when its own opacity is below 1 or when it masks to
  // rounded bounds. The layer and its sublayers are drawn opaque offscreen, then faded or cut as
  // one.
  return !layer.sublayers().empty() && (ownOpacity < 1 || masksToRoundedBounds(layer));
}

void Compositor::drawGroup(Layer& layer, const Placement& placement, const PixelBox& clip) {
  const bool masked = masksToRoundedBounds(layer);
  // A masked group needs only its bounds' box; an unmasked one uses the whole clip.
  const PixelBox box = masked ? pixelBox(placement.bounds, placement.toWindow, clip) : clip;
  if (box.empty()) return;
  // Held by index: a nested group may grow the vector while this one draws.
  const size_t depth = m_groupDepth;
  drawGroupApart(layer, placement, box, depth);
  putGroupBack(layer, placement, box, m_offscreens[depth], masked);
}

// Each nesting depth has one offscreen target, reused across groups and frames.
Compositor::Offscreen& Compositor::bindOffscreen(size_t depth, const PixelBox& box) {
  // At most one is added, because depths grow by one and every shallower depth was bound first.
  if (m_offscreens.size() <= depth) m_offscreens.emplace_back();
  Offscreen& offscreen = m_offscreens[depth];
  if (offscreen.framebuffer == 0) {
    glGenFramebuffers(1, &offscreen.framebuffer);
    glGenTextures(1, &offscreen.texture);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer);
  if (offscreen.width < box.width || offscreen.height < box.height) {
    // Grown to the largest group seen at this depth, and kept.
    offscreen.width = std::max(offscreen.width, box.width);
    offscreen.height = std::max(offscreen.height, box.height);
    glBindTexture(GL_TEXTURE_2D, offscreen.texture);
    setSmoothEdgeClamped();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Reallocation leaves the contents undefined, but drawGroupApart clears the box before
    // drawing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, offscreen.width, offscreen.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offscreen.texture, 0);
  }
  return offscreen;
}

void Compositor::drawGroupApart(Layer& layer, const Placement& placement, const PixelBox& box, size_t depth) {
  // The outer target and origin are saved and restored, so nested groups return to their parent's
  // target.
  const unsigned outerFramebuffer = m_framebuffer;
  const int outerX = m_originX, outerY = m_originY;
  m_framebuffer = bindOffscreen(depth, box).framebuffer;
  // Offscreen pixel 0,0 stands for window pixel box.x,box.y. Example: a box at 100,50 gives a
  // viewport at -100,-50.
  m_originX = box.x, m_originY = box.y;
  ++m_groupDepth;
  setViewport();
  scissor(box);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Within the group the layer is opaque; the group takes its opacity as a whole.
  Placement inside = placement;
  inside.opacity = 1;
  drawContentsAndSublayers(layer, inside, box);
  --m_groupDepth;
  m_framebuffer = outerFramebuffer;
  m_originX = outerX, m_originY = outerY;
  // The outer framebuffer is rebound, and its viewport and scissor reset, before putGroupBack
  // draws the group into it.
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  setViewport();
  scissor(box);
}

// Through the layer's bounds (cut to the rounded outline), or over the box.
void Compositor::putGroupBack(const Layer& layer, const Placement& placement, const PixelBox& box,
                              const Offscreen& offscreen, bool masked) {
  const Rect& bounds = placement.bounds;
  // A masked group draws through the layer's transform, over its bounds plus a one-pixel margin.
  // An unmasked group draws its box back with the identity transform.
  const AffineTransform& t = masked ? placement.toWindow : AffineTransform::identity();
  // Pixels per point are the scale times the square root of the transform's absolute determinant.
  // The identity gives m_scale.
  const double pixels = m_scale * std::sqrt(std::abs(t.a * t.d - t.b * t.c));
  // A layer squeezed to nothing draws nothing, which also keeps the margin finite.
  if (pixels <= 0) return;
  const double margin = 1 / pixels;
  const Rect area = masked ? bounds.insetBy(-margin, -margin)
                           : Rect{box.x / m_scale, (m_viewportHeight - box.y - box.height) / m_scale, box.width / m_scale,
                                  box.height / m_scale};
  const CompositorPrograms::Group& group = m_programs.group();
  glUseProgram(group.program);
  setQuadMatrix(group.matrix, area, t);
  glUniform4f(group.area, float(area.origin.x - bounds.origin.x), float(area.origin.y - bounds.origin.y),
              float(area.size.width), float(area.size.height));
  // The box is made relative to the outer target's origin, which is restored by now, and given
  // with the offscreen's allocated size.
  glUniform4f(group.box, float(box.x - m_originX), float(box.y - m_originY), float(offscreen.width), float(offscreen.height));
  glUniform2f(group.size, float(bounds.size.width), float(bounds.size.height));
  // The corner radius is clamped to half the shorter side, as in drawColour.
  glUniform1f(group.radius, float(std::clamp(layer.cornerRadius(), 0.0, std::min(bounds.size.width, bounds.size.height) / 2)));
  glUniform1f(group.pixels, float(pixels));
  glUniform1f(group.opacity, float(placement.opacity));
  glUniform1f(group.masked, masked ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, offscreen.texture);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // The default textured program is restored for the draws that follow.
  glUseProgram(m_programs.textured().program);
}

void Compositor::setViewport() {
  // The viewport always has the window's size, shifted by the origin, so window pixel coordinates
  // work in any target.
  glViewport(-m_originX, -m_originY, m_viewportWidth, m_viewportHeight);
}

void Compositor::drawContentsAndSublayers(Layer& layer, const Placement& placement, const PixelBox& clip) {
  // Own contents are drawn only when their area, shadow included, reaches into the clip.
  if (layer.hasOwnContents() && !pixelBox(ownArea(layer, placement.bounds), placement.toWindow, clip).empty()) {
    drawOwnContents(layer, placement, clip);
  }
  const PixelBox sublayerClip = layer.masksToBounds() ? pixelBox(placement.bounds, placement.toWindow, clip) : clip;
  if (sublayerClip.empty()) return;
  // By index: a draw function may change the list while the tree is drawn.
  for (size_t i = 0; i < layer.sublayers().size(); ++i) {
    drawLayer(*layer.sublayers()[i], placement.toWindow, placement.opacity, sublayerClip);
  }
}

void Compositor::drawOwnContents(Layer& layer, const Placement& placement, const PixelBox& clip) {
  // The scissor is set to the clip, because quads and backing tiles may reach beyond it.
  scissor(clip);
  const Rect& bounds = placement.bounds;
  // The blur comes first, so the contents are drawn over the blurred background.
  if (layer.backdropBlurRadius() > 0) blurBackdrop(pixelBox(bounds, placement.toWindow, clip), layer.backdropBlurRadius());
  // A contents texture takes precedence over colour and backing image.
  if (layer.contentsTexture() != 0) {
    drawQuad(layer.contentsTexture(), bounds, placement.toWindow, placement.opacity, false, layer.contentsTextureFlipped());
    return;
  }
  if (layer.isColourOnly()) {
    drawColour(layer, placement);
    return;
  }
  const Layer::BackingImage& backing = layer.backingImage(m_scale);
  if (backing.empty()) return;
  // While the bounds' size animates, the backing image drawn for the final size is stretched.
  const Size& model = layer.bounds().size;
  // The stretch is the presented size over the model size. Example: a model 100 wide shown at 150
  // gives 1.5; a zero model size gives 1.
  const double stretchX = model.width > 0 ? bounds.size.width / model.width : 1;
  const double stretchY = model.height > 0 ? bounds.size.height / model.height : 1;
  // The backing image starts inset points before the bounds on each axis, and that inset is
  // stretched too.
  const double left = bounds.origin.x - backing.inset * stretchX, top = bounds.origin.y - backing.inset * stretchY;
  const double pointsPerPixelX = stretchX / m_scale, pointsPerPixelY = stretchY / m_scale;
  for (const CompositorTextures::Tile& tile : m_textures.tiles(layer.identifier(), layer.backingVersion(), *backing.picture)) {
    const Rect area{left + tile.x * pointsPerPixelX, top + tile.y * pointsPerPixelY, tile.width * pointsPerPixelX,
                    tile.height * pointsPerPixelY};
    // Tiles outside the clip are skipped before drawing.
    if (pixelBox(area, placement.toWindow, clip).empty()) continue;
    drawQuad(tile.name, area, placement.toWindow, placement.opacity, true, false);
  }
}

Compositor::PixelBox Compositor::pixelBox(const Rect& rect, const AffineTransform& toWindow, const PixelBox& clip) const {
  // The box of the rectangle on screen, in GL's bottom-up pixel rows.
  const Rect box = applyTransform(toWindow, rect);
  // A layer squeezed to nothing (a zero scale in an animation) maps to NaN and covers no pixel; one
  // reaching far beyond the window is cut to pixels int can hold before the clip cuts it again.
  const auto pixel = [this](double edge, bool roundUp) {
    // Min edges round down and max edges round up, so any partly covered pixel is included.
    const double scaled = roundUp ? std::ceil(edge * m_scale) : std::floor(edge * m_scale);
    return static_cast<int>(std::clamp(scaled, -kFarthestPixel, kFarthestPixel));
  };
  // A NaN on any edge makes the sum NaN, so a single check covers all four.
  if (std::isnan(box.minX() + box.maxX() + box.minY() + box.maxY())) return PixelBox{};
  const int x0 = pixel(box.minX(), false);
  const int x1 = pixel(box.maxX(), true);
  const int top = pixel(box.minY(), false);
  const int bottom = pixel(box.maxY(), true);
  // Rows are flipped. Example: viewport height 100 and a rect from 10 to 30 points at scale 1 give
  // y 70 and height 20.
  return PixelBox{x0, m_viewportHeight - bottom, x1 - x0, bottom - top}.intersection(clip);
}

void Compositor::scissor(const PixelBox& box) {
  // The box is in window pixels, shifted by the origin when the target is an offscreen group.
  glScissor(box.x - m_originX, box.y - m_originY, box.width, box.height);
  glEnable(GL_SCISSOR_TEST);
}

void Compositor::blurBackdrop(const PixelBox& box, double radius) {
  if (box.empty()) return;
  if (m_backdropTexture == 0) {
    glGenTextures(1, &m_backdropTexture);
    glBindTexture(GL_TEXTURE_2D, m_backdropTexture);
    setSmoothEdgeClamped();
  }
  glBindTexture(GL_TEXTURE_2D, m_backdropTexture);
  // RGB: a window's framebuffer may have no alpha, and what lies behind is shown opaque.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, box.x - m_originX, box.y - m_originY, box.width, box.height, 0);

  const float viewportWidth = static_cast<float>(m_viewportWidth);
  const float viewportHeight = static_cast<float>(m_viewportHeight);
  // The samples span two standard deviations each way, nine per axis; the standard deviation is
  // half the radius, as a shadow's.
  const float step = static_cast<float>(radius * m_scale / 2 / 2);
  const CompositorPrograms::Blur& blur = m_programs.blur();
  glUseProgram(blur.program);
  // The box is turned into clip coordinates. Example: x 0 maps to -1, and the full viewport width
  // spans 2.
  glUniform4f(blur.box, box.x / viewportWidth * 2 - 1, box.y / viewportHeight * 2 - 1, box.width / viewportWidth * 2,
              box.height / viewportHeight * 2);
  // The step is divided by the box size, because the texture covers only the box.
  glUniform2f(blur.step, step / box.width, step / box.height);
  // Blending is off, so the blurred pixels replace what was under the box.
  glDisable(GL_BLEND);
  scissor(box);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glEnable(GL_BLEND);
  glUseProgram(m_programs.textured().program);
}

void Compositor::setQuadMatrix(int location, const Rect& rect, const AffineTransform& toWindow) const {
  // Unit square → rect in layer space → window points → clip space.
  const AffineTransform toClip = AffineTransform{rect.size.width, 0, 0, rect.size.height, rect.origin.x, rect.origin.y}
                                     .concat(toWindow)
                                     .concat(AffineTransform{2 / m_viewportPoints.width, 0, 0, -2 / m_viewportPoints.height, -1, 1});
  // The matrix is column-major, with the translation in the third column, as glUniformMatrix3fv
  // expects without transposing.
  const float matrix[9] = {float(toClip.a), float(toClip.b), 0, float(toClip.c), float(toClip.d), 0,
                           float(toClip.tx), float(toClip.ty), 1};
  glUniformMatrix3fv(location, 1, GL_FALSE, matrix);
}

void Compositor::drawColour(const Layer& layer, const Placement& placement) {
  const Color& fill = layer.shownBackgroundColor();
  const double border = layer.borderWidth();
  // Nothing is drawn when the fill is clear and the border is absent or clear.
  if (fill.isClear() && (border <= 0 || layer.borderColor().isClear())) return;
  const Rect& bounds = placement.bounds;
  // Pixels per point along the layer, for the width of the edges' shading; the quad reaches a
  // pixel beyond the bounds so that edges between pixels are shaded.
  const AffineTransform& t = placement.toWindow;
  const double pixels = m_scale * std::sqrt(std::abs(t.a * t.d - t.b * t.c));
  if (pixels <= 0) return;
  const double margin = 1 / pixels;
  const Rect area = bounds.insetBy(-margin, -margin);
  const CompositorPrograms::Colour& colour = m_programs.colour();
  glUseProgram(colour.program);
  setQuadMatrix(colour.matrix, area, placement.toWindow);
  // The area's offset is relative to the bounds' origin, one margin before it on each axis.
  glUniform4f(colour.area, float(-margin), float(-margin), float(area.size.width), float(area.size.height));
  glUniform2f(colour.size, float(bounds.size.width), float(bounds.size.height));
  glUniform1f(colour.radius, float(std::clamp(layer.cornerRadius(), 0.0, std::min(bounds.size.width, bounds.size.height) / 2)));
  glUniform1f(colour.border, float(std::max(border, 0.0)));
  auto premultiplied = [](int location, const Color& c) {
    glUniform4f(location, float(c.red * c.alpha), float(c.green * c.alpha), float(c.blue * c.alpha), float(c.alpha));
  };
  premultiplied(colour.fill, fill);
  premultiplied(colour.borderColour, layer.borderColor());
  glUniform1f(colour.pixels, float(pixels));
  glUniform1f(colour.opacity, float(placement.opacity));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glUseProgram(m_programs.textured().program);
}

void Compositor::drawQuad(unsigned texture, const Rect& rect, const AffineTransform& toWindow, double opacity,
                          bool swizzle, bool flipped) {
  // There is no glUseProgram here: the textured program must already be in use, which every other
  // draw restores.
  const CompositorPrograms::Textured& textured = m_programs.textured();
  setQuadMatrix(textured.matrix, rect, toWindow);
  glUniform1f(textured.opacity, static_cast<float>(opacity));
  glUniform1f(textured.swizzle, swizzle ? 1.0f : 0.0f);
  glUniform1f(textured.flip, flipped ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Compositor::useKeptFrame(int width, int height) {
  if (m_keptFramebuffer == 0) {
    glGenFramebuffers(1, &m_keptFramebuffer);
    glGenTextures(1, &m_keptFrameTexture);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_keptFramebuffer);
  // The texture is reallocated only when the size changes, and its old contents are lost then.
  if (width == m_keptWidth && height == m_keptHeight) return;
  glBindTexture(GL_TEXTURE_2D, m_keptFrameTexture);
  setSmoothEdgeClamped();
  // Copied pixel for pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_keptFrameTexture, 0);
  m_keptWidth = width, m_keptHeight = height;
}

void Compositor::copyKeptFrameToTarget(unsigned target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // With scissor and blending off, the whole kept frame replaces every pixel of the window.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  drawQuad(m_keptFrameTexture, {{0, 0}, m_viewportPoints}, AffineTransform::identity(), 1.0, false, true);
  glEnable(GL_BLEND);
}

}  // namespace ui
