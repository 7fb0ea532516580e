// GL error logging and the pending-error check.
#include "algotest/algotest/MyGLErrors.h"

#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

namespace algotest {
namespace MyGL {

// The five standard GL error codes are logged by name, and any other code is logged as hex.
// GL_NO_ERROR returns before anything is logged.
void dumpGLError(const char* file, int line, const char* text, GLenum error) {
  const char* name = nullptr;
  switch (error) {
    case GL_NO_ERROR:
      return;
    case GL_INVALID_ENUM:
      name = "GL_INVALID_ENUM";
      break;
    case GL_INVALID_VALUE:
      name = "GL_INVALID_VALUE";
      break;
    case GL_INVALID_OPERATION:
      name = "GL_INVALID_OPERATION";
      break;
    case GL_OUT_OF_MEMORY:
      name = "GL_OUT_OF_MEMORY";
      break;
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      name = "GL_INVALID_FRAMEBUFFER_OPERATION";
      break;
  }
  if (name) {
    logError(__FILE__, __LINE__, "dumpGLError", "GL:%s:%d:%s() %s", file, line, text, name);
  } else {
    logError(__FILE__, __LINE__, "dumpGLError", "GL:%s:%d:%s() glError (0x%x)\n", file, line, text, error);
  }
}

GLenum checkGLError(const char* file, int line, const char* text) {
  GLenum last = GL_NO_ERROR;
  // Each glGetError call returns one pending flag, so the loop keeps reading until none is left.
  // For example, INVALID_ENUM followed by INVALID_VALUE logs both and returns INVALID_VALUE.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    dumpGLError(file, line, text, error);
    last = error;
  }
  return last;
}

void checkUnhandledGLErrors() {
  // Every pending error is logged by checkGLError before the abort.
  if (checkGLError(__FILE__, __LINE__, "MyGL::checkUnhandledGLErrors") != GL_NO_ERROR) std::abort();
}

}  // namespace MyGL
}  // namespace algotest
