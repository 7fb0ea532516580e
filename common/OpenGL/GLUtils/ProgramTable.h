// The vertex and fragment shader file of every numbered program.
#pragma once

#include "OpenGL/GLUtils/EProgramsId.h"

struct ProgramFiles {
  const char* vertex;
  const char* fragment;
};

// Indexed by EProgramsId.
extern const ProgramFiles KProgramFiles[KProgramsCount];
