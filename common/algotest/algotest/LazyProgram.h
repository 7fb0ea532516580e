// A program compiled from its sources on first use.
#pragma once

#include "algotest/algotest/DefaultProgram.h"

#include <string>

namespace algotest {

// Keeps its vertex and fragment texts and compiles them when its id is first asked for, again
// after a failed compilation, and again in a new GL context.
class LazyProgram : public DefaultProgram {
 public:
  // Both texts must be non-empty (a fatal assertion).
  LazyProgram(std::string vertexSource, std::string fragmentSource);

  GLuint getProgramId() override;

 private:
  std::string m_vertex_source;
  std::string m_fragment_source;
};

}  // namespace algotest
