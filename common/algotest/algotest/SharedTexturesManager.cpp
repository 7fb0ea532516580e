// The shared-texture manager of a build without platform pixel buffers: it holds no textures.
#include "algotest/algotest/SharedTexturesManager.h"

#include "algotest/algotest/algotest_log.h"

namespace SharedTexturesManager {
namespace {

bool notShared(const char* function, GLuint texture) {
  algotest::logError(__FILE__, __LINE__, function, "Shared texture %u does not exist", texture);
  return false;
}

}  // namespace

bool hasSharedTextureSupport() { return false; }

GLuint createTexture(GLenum, GLenum, const void*, int, int, int) { return 0; }

bool readSharedTextureData(GLuint texture, void*, int, int, int, int) {
  return notShared("readSharedTextureData", texture);
}

bool isSharedTexture(GLuint) { return false; }

void deleteSharedTexture(GLuint texture) { notShared("deleteSharedTexture", texture); }

void releaseResources() {}

}  // namespace SharedTexturesManager
