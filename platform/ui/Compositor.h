// Draws a layer tree with OpenGL ES 2 into the current framebuffer, only where it changed.
#pragma once

#include "platform/ui/CompositorPrograms.h"
#include "platform/ui/CompositorTextures.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace ui {

class Layer;

// Draws the tree back to front with each layer's transform and inherited opacity; a layer that
// masks to bounds clips its sublayers to its bounds' box on screen (to its rounded outline with a
// corner radius), and a backdrop layer blurs what lies behind its box. A translucent layer with
// sublayers fades as one picture (group opacity): it and its sublayers are drawn apart first. Runs with the window's context current on the main thread; never
// touches the engine's context, whose textures it shows.
//
// Each frame compares where every visible layer lands on screen (and its change marks) with the
// last frame, and recomposites only the box around what changed, scissored; a frame where nothing
// changed draws nothing. Layers outside the window or a clipping ancestor, or hidden, are neither
// rasterised nor uploaded nor drawn.
class Compositor {
 public:
  // The framebuffer cannot tell how old its pixels are: the compositor then draws into a copy of
  // the last frame it keeps and copies that whole to the framebuffer.
  static constexpr int kUnknownBufferAge = -1;

  Compositor();
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Draws root and its sublayers as shown at the time (animations) where they changed, over
  // clearColor; the viewport is the size in points times scale, with root's superlayer space at
  // the top left. bufferAge: how many frames ago the framebuffer's pixels were drawn by this
  // compositor (1: the last frame), 0 when they are undefined, or kUnknownBufferAge. Returns
  // whether it drew anything (nothing to show otherwise).
  bool render(Layer& root, Size points, double scale, double now, const Color& clearColor = Color::black(),
              int bufferAge = kUnknownBufferAge);
  // The next frame is drawn whole (the system lost the window's pixels), without drawing any
  // layer's backing again.
  void invalidate() { m_drawWhole = true; }
  // Whether the next render would draw even though no layer changed (also the frame after the
  // one that first drew a new size).
  bool isInvalid() const { return m_drawWhole; }

  // The most bytes of textures kept for layers not shown in the current frame.
  void setTextureBudget(size_t bytes) { m_textures.setBudget(bytes); }

 private:
  friend class CompositorTestApi;

  // A box of pixels in GL's bottom-up rows.
  struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    PixelBox intersection(const PixelBox& other) const;
    PixelBox unite(const PixelBox& other) const;
    bool operator==(const PixelBox&) const = default;
  };
  // Where a layer's own look was drawn in a frame.
  struct ShownLayer {
    PixelBox box;
    AffineTransform toWindow;
    double opacity = 1;
    uint64_t frame = 0;
  };
  // A layer as placed in one frame.
  struct Placement {
    AffineTransform toWindow;
    double opacity = 1;
    // The layer's own shown opacity, without its superlayers'.
    double ownOpacity = 1;
    Rect bounds;
  };
  // A framebuffer a group is drawn into, kept for the next frames.
  struct Offscreen {
    unsigned framebuffer = 0, texture = 0;
    int width = 0, height = 0;
  };

  // Fills m_damage with what changed since the last frame; records where each layer lies.
  void findDamage(Layer& layer, const AffineTransform& superToWindow, double superOpacity, const PixelBox& clip);
  void drawLayer(Layer& layer, const AffineTransform& superToWindow, double superOpacity, const PixelBox& clip);
  void drawContentsAndSublayers(Layer& layer, const Placement& placement, const PixelBox& clip);
  // Whether the layer is drawn apart first: translucent with sublayers, or clipping them to a
  // rounded outline.
  static bool isGroup(const Layer& layer, double ownOpacity);
  static bool masksToRoundedBounds(const Layer& layer);
  // A group: drawn apart into an offscreen framebuffer over its box, then put back as one picture.
  void drawGroup(Layer& layer, const Placement& placement, const PixelBox& clip);
  // The offscreen framebuffer of groups at that depth, bound, at least as large as the box.
  Offscreen& bindOffscreen(size_t depth, const PixelBox& box);
  // The layer and its sublayers drawn opaque into the depth's offscreen framebuffer; the framebuffer
  // drawn into before is bound again afterwards.
  void drawGroupApart(Layer& layer, const Placement& placement, const PixelBox& box, size_t depth);
  // The offscreen picture over the frame with the layer's opacity, cut to its rounded outline when
  // masked.
  void putGroupBack(const Layer& layer, const Placement& placement, const PixelBox& box, const Offscreen& offscreen,
                    bool masked);
  // Placement of a layer shown at the time under its superlayer; false when it shows nothing
  // (hidden or transparent), sublayers included.
  bool place(Layer& layer, const AffineTransform& superToWindow, double superOpacity, Placement& placement) const;
  // The area the layer's own look covers, in its space: the bounds, with room for the shadow.
  static Rect ownArea(const Layer& layer, const Rect& bounds);
  void drawOwnContents(Layer& layer, const Placement& placement, const PixelBox& clip);
  // A colour-only layer: its background and border over its rounded outline.
  void drawColour(const Layer& layer, const Placement& placement);
  // Sets the program's matrix uniform that places the unit square over rect.
  void setQuadMatrix(int location, const Rect& rect, const AffineTransform& toWindow) const;
  void drawQuad(unsigned texture, const Rect& rect, const AffineTransform& toWindow, double opacity, bool swizzle,
                bool flipped);
  // The box of a rectangle on screen, cut to clip.
  PixelBox pixelBox(const Rect& rect, const AffineTransform& toWindow, const PixelBox& clip) const;
  // Blurs what has been drawn in the box so far.
  void blurBackdrop(const PixelBox& box, double radius);
  // The area to draw this frame, with the damage of the frames the framebuffer missed.
  PixelBox repaintArea(int bufferAge) const;
  void useKeptFrame(int width, int height);
  void copyKeptFrameToTarget(unsigned target);
  void scissor(const PixelBox& box);
  // Where the framebuffer being drawn lies in the window, in pixels.
  void setViewport();

  CompositorPrograms m_programs;
  CompositorTextures m_textures;
  unsigned m_backdropTexture = 0;
  Size m_viewportPoints;
  int m_viewportWidth = 0, m_viewportHeight = 0;
  double m_now = 0;
  double m_scale = 1;
  Color m_clearColor;

  std::unordered_map<uint64_t, ShownLayer> m_shown;
  uint64_t m_frame = 0;
  uint64_t m_lastChangeCount = ~uint64_t(0);
  bool m_drawWhole = true;
  // The frame after a size change's is drawn whole as well: a window system may hand the first
  // frame at a new size buffers of the old size (a software driver looks up the window's size
  // only after a swap), so that frame shows part of the window only.
  bool m_drawWholeAgain = false;
  PixelBox m_damage;
  // Boxes of backdrop layers: a change under one redraws all of it, as its blur reads all of it.
  std::vector<PixelBox> m_backdrops;
  // The damage of the last frames, newest first, for framebuffers a few frames old.
  std::deque<PixelBox> m_damageHistory;
  // Where the area being drawn lies this frame.
  PixelBox m_repaint;

  // Groups being drawn, innermost last; the framebuffer drawn into and its place in the window.
  std::vector<Offscreen> m_offscreens;
  size_t m_groupDepth = 0;
  unsigned m_framebuffer = 0;
  int m_originX = 0, m_originY = 0;

  // The copy of the last frame, for framebuffers that cannot tell their age.
  unsigned m_keptFrameTexture = 0, m_keptFramebuffer = 0;
  int m_keptWidth = 0, m_keptHeight = 0;
};

}  // namespace ui
