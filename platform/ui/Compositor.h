// Draws a layer tree with OpenGL ES 2 into the current framebuffer.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ui {

class Layer;

// Uploads each layer's backing image to a texture (again only when it was redrawn), then draws
// the tree back to front with each layer's transform and inherited opacity; a layer that masks
// to bounds clips its sublayers to its bounds' box on screen, and a backdrop layer blurs what
// lies behind its box. Runs with the window's context
// current on the main thread; never touches the engine's context, whose textures it shows.
class Compositor {
 public:
  Compositor();
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Clears the framebuffer to clearColor and draws root and its sublayers as shown at the time
  // (animations); the viewport is the size in points times scale, with root's superlayer space
  // at the top left.
  void render(Layer& root, Size points, double scale, double now, const Color& clearColor = Color::black());

 private:
  struct CachedTexture {
    unsigned name = 0;
    uint64_t version = 0;
    bool seen = false;
  };
  struct Clip {
    int x, y, width, height;
  };

  void drawLayer(Layer& layer, const AffineTransform& toWindow, double opacity, const Clip& clip);
  void drawQuad(unsigned texture, const Rect& rect, const AffineTransform& toWindow, double opacity, bool swizzle,
                bool flipped);
  unsigned uploadBacking(Layer& layer);
  // The box of bounds on screen in GL's bottom-up pixels, cut to clip.
  Clip pixelBox(const Rect& bounds, const AffineTransform& toWindow, const Clip& clip) const;
  // Blurs what has been drawn in the box so far.
  void blurBackdrop(const Clip& box, double radius);
  void forgetUnseenTextures();

  unsigned m_program = 0;
  int m_matrixLocation = -1, m_opacityLocation = -1, m_swizzleLocation = -1, m_flipLocation = -1;
  unsigned m_quadBuffer = 0;
  unsigned m_blurProgram = 0;
  int m_blurBoxLocation = -1, m_blurStepLocation = -1;
  unsigned m_backdropTexture = 0;
  Size m_viewportPoints;
  double m_now = 0;
  double m_scale = 1;
  std::unordered_map<uint64_t, CachedTexture> m_textures;
};

}  // namespace ui
