// The frame texture: storage made once per size, each frame written over it.
#include "Retouch/ImagePicker/Camera/CameraVideoTexture.h"

#include <GLES2/gl2.h>

CameraVideoTexture::CameraVideoTexture(int width, int height) : m_width(width), m_height(height) {
  // The caller's binding is saved here and rebound at the end, so making the texture leaves the
  // context's bound texture unchanged.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &m_name);
  glBindTexture(GL_TEXTURE_2D, m_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Null data only allocates width × height storage. The pictures arrive later through upload.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

CameraVideoTexture::~CameraVideoTexture() {
  // A name of 0, after forget, deletes nothing.
  if (m_name) glDeleteTextures(1, &m_name);
}

void CameraVideoTexture::upload(const uint8_t* rgba) {
  GLint previous = 0;
  GLint previousAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
  // An alignment of 4 suits four-byte RGBA pixels for any width. The caller's alignment and
  // binding are restored afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, m_name);
  // This writes over the existing storage without reallocating it. rgba must hold width × height ×
  // 4 bytes.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, GLuint(previous));
  glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}
