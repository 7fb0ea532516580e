// Test-only access to the program registry.
#pragma once

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/ToolsUtil/ShadersManager.h"

#include <memory>

class GLProgramManagerTestApi {
 public:
  // Gives the registry its own sources in place of the bundle's.
  static void setShadersManager(GLProgramManager& registry, std::unique_ptr<ShadersManager> manager) {
    delete registry.m_shaders_manager;
    registry.m_shaders_manager = manager.release();
  }
};
