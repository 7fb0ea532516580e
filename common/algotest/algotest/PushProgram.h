// Scope guard that makes a program current for the length of a block.
#pragma once

#include "algotest/algotest/MyGLProgram.h"

namespace algotest {
namespace MyGL {

// Makes the given program (none for null) current, in GL and in the layer's current-program slot,
// and the one it replaced current again at the end. A lazy program is compiled here if needed.
class PushProgram {
 public:
  explicit PushProgram(Program* program);
  ~PushProgram();
  PushProgram(const PushProgram&) = delete;
  PushProgram& operator=(const PushProgram&) = delete;

 private:
  Program* m_saved;
};

}  // namespace MyGL
}  // namespace algotest
