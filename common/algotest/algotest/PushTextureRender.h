// Scope guard for drawing into a texture.
#pragma once

#include "algotest/algotest/PushFramebuffer.h"
#include "algotest/mathutils/matr4.h"
#include "algotest/mathutils/vect.h"

#include <GLES2/gl2.h>

namespace algotest {
namespace MyGL {

// The standard way to draw into a texture: attaches it to a framebuffer (a temporary one for 0)
// and, by flags, sets the viewport to the texture (1) and a pixel projection with identity view
// and texture matrices (2). The colour becomes opaque white. Everything is put back at the end of
// the block, the colour quantised to 1/255 steps.
class PushTextureRender {
 public:
  PushTextureRender(GLuint texture, int width, int height, GLuint framebuffer, int flags);
  ~PushTextureRender();
  PushTextureRender(const PushTextureRender&) = delete;
  PushTextureRender& operator=(const PushTextureRender&) = delete;

  static constexpr int KSetViewport = 1;
  static constexpr int KSetPixelProjection = 2;

 private:
  // What the guard changes besides the framebuffer; restored by its own destructor so that a
  // construction stopped half-way puts it back too.
  struct SavedState {
    SavedState();
    ~SavedState();
    matr4 view, texture, projection;
    GLint viewport[4] = {0, 0, 0, 0};
    vect4<float> colour255;
  };

  SavedState m_saved;
  PushFramebuffer m_framebuffer;
};

}  // namespace MyGL
}  // namespace algotest
