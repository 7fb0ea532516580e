// Program slots and the default programs.
#include "algotest/algotest/MyGLPrograms.h"

#include "OpenGL/GLUtils/PlatformServices.h"
#include "algotest/algotest/MyGLShaders.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

namespace algotest {
namespace MyGL {
namespace {

// This slot points at a program held elsewhere, and releasePrograms only nulls it.
Program* g_current_program = nullptr;
std::unique_ptr<DefaultProgram> g_default_color_program;
std::unique_ptr<DefaultProgram> g_text_program;
std::unique_ptr<DefaultProgram> g_default_texture_program;

// The slot is rebuilt when it is empty or its program reports id 0; the assignment destroys the
// old object. createProgramFromResources aborts on failure, so the returned pointer is never null.
Program* defaultProgram(std::unique_ptr<DefaultProgram>& slot, const char* vertexName, const char* fragmentName) {
  if (!slot || slot->getProgramId() == 0) slot = createProgramFromResources(vertexName, fragmentName);
  return slot.get();
}

}  // namespace

Program* getCurrentProgram() { return g_current_program; }

void setCurrentProgram(Program* program) { g_current_program = program; }

// Unlike the two default getters below, this creates nothing, so it returns null while the slot
// stays empty.
Program* getTextProgram() { return g_text_program.get(); }

Program* getDefaultTextureProgram() {
  return defaultProgram(g_default_texture_program, "single_tex.vsh", "single_tex.fsh");
}

Program* getDefaultColorProgram() { return defaultProgram(g_default_color_program, "no_tex.vsh", "no_tex.fsh"); }

std::unique_ptr<DefaultProgram> createProgramFromResources(const std::string& vertexName,
                                                           const std::string& fragmentName) {
  // Both sources are fetched by file name before compiling. An id of 0 covers both a shader that
  // could not be created and a failed link.
  const GLuint id = compileProgram(getPlatformShaderSource(vertexName), getPlatformShaderSource(fragmentName));
  if (!id) {
    logError(__FILE__, __LINE__, "createProgramFromResources", "GL: can't compile program (%s)-(%s)s",
             vertexName.c_str(), fragmentName.c_str());
    std::abort();
  }
  return std::make_unique<DefaultProgram>(id);
}

std::unique_ptr<LazyProgram> createLazyProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  return std::make_unique<LazyProgram>(vertexSource, fragmentSource);
}

void releasePrograms() {
  // The current pointer is cleared before the default programs are destroyed, so it cannot be left
  // pointing at one of them.
  g_current_program = nullptr;
  g_default_color_program.reset();
  g_text_program.reset();
  g_default_texture_program.reset();
}

}  // namespace MyGL
}  // namespace algotest
