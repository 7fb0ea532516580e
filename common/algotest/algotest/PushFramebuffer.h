// Scope guard that binds a framebuffer for the length of a block.
#pragma once

#include <GLES2/gl2.h>

namespace algotest {
namespace MyGL {

// Binds the given framebuffer, or a temporary one for 0, and binds the previous one again at the
// end of the block; a temporary framebuffer is deleted then.
class PushFramebuffer {
 public:
  explicit PushFramebuffer(GLuint framebuffer);
  ~PushFramebuffer();
  PushFramebuffer(const PushFramebuffer&) = delete;
  PushFramebuffer& operator=(const PushFramebuffer&) = delete;

 private:
  GLuint m_old_framebuffer = 0;
  GLuint m_created_framebuffer = 0;  // 0 when the caller's framebuffer is used
};

}  // namespace MyGL
}  // namespace algotest
