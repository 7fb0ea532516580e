// The compositor's GLES2 shader programs and the unit square they draw.
#pragma once

namespace ui {

// Compiled once per compositor in the window's context. Every program draws the unit square of
// the shared vertex buffer (attribute 0) through its own placement.
class CompositorPrograms {
 public:
  CompositorPrograms();
  ~CompositorPrograms();
  CompositorPrograms(const CompositorPrograms&) = delete;
  CompositorPrograms& operator=(const CompositorPrograms&) = delete;

  // A texture over a quad: u_matrix places the unit square in clip space.
  struct Textured {
    unsigned program = 0;
    int matrix = -1, opacity = -1, swizzle = -1, flip = -1;
  };
  // A layer's background colour and border over its rounded outline, without a bitmap.
  struct Colour {
    unsigned program = 0;
    int matrix = -1, area = -1, size = -1, radius = -1, border = -1, fill = -1, borderColour = -1, pixels = -1, opacity = -1;
  };
  // A layer drawn apart into a texture (a group), put back faded as one picture and, masking to
  // its rounded bounds, cut to its outline.
  struct Group {
    unsigned program = 0;
    int matrix = -1, area = -1, box = -1, size = -1, radius = -1, pixels = -1, opacity = -1, masked = -1;
  };
  // What lies behind a backdrop, blurred.
  struct Blur {
    unsigned program = 0;
    int box = -1, step = -1;
  };

  const Textured& textured() const { return m_textured; }
  const Colour& colour() const { return m_colour; }
  const Group& group() const { return m_group; }
  const Blur& blur() const { return m_blur; }
  // Binds the unit square to attribute 0.
  void bindQuad() const;
  void unbindQuad() const;

 private:
  Textured m_textured;
  Colour m_colour;
  Group m_group;
  Blur m_blur;
  unsigned m_quadBuffer = 0;
};

// Linear filtering, edges repeated: for the bound texture, shown scaled.
void setSmoothEdgeClamped();

}  // namespace ui
