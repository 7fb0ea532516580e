// The process-wide shader-source manager.
#pragma once

#include "OpenGL/ToolsUtil/ShadersManager.h"

#include <string>

// The shader sources every part of the engine finds by file name (the platform's shader-source
// service answers from it). Created empty on first use and kept until the process ends.
class DynamicShadersManager {
 public:
  static ShadersManager* getDynamicShadersManager();

  // Reads and deciphers the two named bundle resources into the process-wide manager; nothing
  // changes when either is missing or empty.
  static void init(const std::string& dataName, const std::string& indexName);

  // The source text of a shader file, or an empty text (logged) for an unknown name.
  static std::string getShaderData(const std::string& name);

  static ShadersManager* m_dynamic_shaders_manager_obj;
};
