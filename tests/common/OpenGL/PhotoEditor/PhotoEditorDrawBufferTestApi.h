// Test access to the GL names the editor's draw buffer holds.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorDrawBuffer.h"

class PhotoEditorDrawBufferTestApi {
 public:
  static unsigned drawBufferTexture(const PhotoEditorDrawBuffer& buffer) { return buffer.m_draw_buffer_texture; }
  static unsigned drawBufferFramebuffer(const PhotoEditorDrawBuffer& buffer) {
    return buffer.m_draw_buffer_framebuffer;
  }
  static unsigned displayFramebuffer(const PhotoEditorDrawBuffer& buffer) { return buffer.m_display_framebuffer; }
};
