// The process-wide shader-source manager.
#include "OpenGL/ToolsUtil/DynamicShadersManager.h"

ShadersManager* DynamicShadersManager::m_dynamic_shaders_manager_obj = nullptr;

ShadersManager* DynamicShadersManager::getDynamicShadersManager() {
  if (!m_dynamic_shaders_manager_obj) m_dynamic_shaders_manager_obj = new ShadersManager();
  return m_dynamic_shaders_manager_obj;
}

std::string DynamicShadersManager::getShaderData(const std::string& name) {
  return getDynamicShadersManager()->getShaderData(name);
}
