// Textures of the engine GL layer.
#include "algotest/algotest/MyGLTextures.h"

#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/PushFramebuffer.h"
#include "algotest/algotest/SharedTexturesManager.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

namespace algotest {
namespace MyGL {
namespace {

// These settings act on whatever texture is bound at GL_TEXTURE_2D, so callers bind first.
void setClampedLinear() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Pending flags are drained here so that the check after glTexImage2D sees only the upload's own
// error.
void clearGLErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

void genTextures(int n, GLuint* ids) {
  // An error left by earlier code aborts before any names are generated, so the check after
  // glGenTextures can only see that call's error.
  checkUnhandledGLErrors();
  glGenTextures(n, ids);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    logError(__FILE__, __LINE__, "genTextures", "gl error %d\n", error);
    std::abort();
  }
}

void deleteTextures(int n, const GLuint* ids) {
  // Without shared-texture support, all names go to the GL in one call; otherwise each name is
  // checked and routed on its own.
  if (!SharedTexturesManager::hasSharedTextureSupport()) {
    glDeleteTextures(n, ids);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (SharedTexturesManager::isSharedTexture(ids[i])) {
      glFinish();  // the GL may still read the pixel buffer
      SharedTexturesManager::deleteSharedTexture(ids[i]);
    } else {
      glDeleteTextures(1, &ids[i]);
    }
  }
}

// The name is taken by reference so that the caller's variable ends up as 0.
void releaseTexture(GLuint& id) {
  deleteTextures(1, &id);
  id = 0;
}

void bindTexture(GLenum target, GLuint id) { glBindTexture(target, id); }

GLuint createTexture(GLenum format, GLenum type, const void* pixels, int width, int height, int alignment) {
  checkUnhandledGLErrors();
  // A shared texture gets the same clamped linear parameters but is unbound before returning. When
  // the manager returns 0, creation falls through to the ordinary path below.
  if (SharedTexturesManager::hasSharedTextureSupport()) {
    const GLuint shared = SharedTexturesManager::createTexture(format, type, pixels, width, height, alignment);
    if (shared) {
      logError(__FILE__, __LINE__, "createTexture", "TODO: (%d %d) create with SharedTexturesManager", width, height);
      glBindTexture(GL_TEXTURE_2D, shared);
      setClampedLinear();
      glBindTexture(GL_TEXTURE_2D, 0);
      checkUnhandledGLErrors();
      return shared;
    }
    logError(__FILE__, __LINE__, "createTexture", "TODO: (%d %d) created without SharedTexturesManager", width,
             height);
  }
  // This sets the row alignment of the uploaded pixel data, and the setting stays in GL state
  // after the function returns.
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  GLuint texture = 0;
  genTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  setClampedLinear();
  clearGLErrors();
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, type, pixels);
  if (glGetError() != GL_NO_ERROR) {
    logError(__FILE__, __LINE__, "createTexture", "Can't create texture");
    glDeleteTextures(1, &texture);  // the caller gets no name, so nobody would delete it
    return 0;
  }
  return texture;
}

GLuint createRGBATexture(int width, int height, const void* pixels, ETexFilter filter) {
  const GLuint texture = createTexture(GL_RGBA, GL_UNSIGNED_BYTE, pixels, width, height, 4);
  // A filter of 0 keeps the linear filters set by createTexture, and a failed creation skips the
  // rebinding. When a filter is applied, the texture is left unbound at the end.
  if (texture && filter) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  return texture;
}

void readRGBATexture(GLuint texture, int width, int height, uint8_t* dst) {
  readRGBATexturePart(texture, 0, 0, width, height, dst);
}

void readRGBATexturePart(GLuint texture, int x, int y, int width, int height, uint8_t* dst) {
  checkUnhandledGLErrors();
  // Shared textures are read through their manager; any other texture is attached to a framebuffer
  // and read with glReadPixels.
  if (SharedTexturesManager::isSharedTexture(texture)) {
    SharedTexturesManager::readSharedTextureData(texture, dst, x, y, width, height);
    return;
  }
  PushFramebuffer framebuffer(0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  MYGL_CHECK("glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_id, 0)");
  // An alignment of 4 matches RGBA rows of 4 bytes per pixel, so no padding is added between rows
  // in dst.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, dst);
  MYGL_CHECK("glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, dst)");
  logError(__FILE__, __LINE__, "readRGBATexturePart", "TODO: Optimize reading %d x %d data from texture", width,
           height);
  // The texture is detached again before the framebuffer scope ends.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  MYGL_CHECK("glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0)");
}

}  // namespace MyGL
}  // namespace algotest
