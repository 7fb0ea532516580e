// The program scope guard.
#include "algotest/algotest/PushProgram.h"

#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/MyGLPrograms.h"

namespace algotest {
namespace MyGL {
namespace {

// Keeps the layer's current-program slot and the GL program in step; null makes program 0 current
// in GL.
void use(Program* program) {
  setCurrentProgram(program);
  glUseProgram(program ? program->getProgramId() : 0);
  MYGL_CHECK("glUseProgram( program ? program->getProgramId() : 0)");
}

}  // namespace

// The current program is saved before use() overwrites the slot, and the destructor makes it
// current again, null included.
PushProgram::PushProgram(Program* program) : m_saved(getCurrentProgram()) { use(program); }

PushProgram::~PushProgram() { use(m_saved); }

}  // namespace MyGL
}  // namespace algotest
