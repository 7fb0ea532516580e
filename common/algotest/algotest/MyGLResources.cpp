// Release of the engine GL layer's resources.
#include "algotest/algotest/MyGLResources.h"

#include "algotest/algotest/MyGLPrograms.h"
#include "algotest/algotest/MyGLTextures.h"
#include "algotest/algotest/SharedTexturesManager.h"

namespace algotest {
namespace MyGL {

GLuint g_font_texture = 0;

void releaseResources() {
  releasePrograms();
  SharedTexturesManager::releaseResources();
  if (g_font_texture) releaseTexture(g_font_texture);
}

}  // namespace MyGL
}  // namespace algotest
