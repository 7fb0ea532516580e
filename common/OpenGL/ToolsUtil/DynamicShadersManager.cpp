// The process-wide shader-source manager.
#include "OpenGL/ToolsUtil/DynamicShadersManager.h"

#include "OpenGL/ToolsUtil/ShaderResourceReader.h"

ShadersManager* DynamicShadersManager::m_dynamic_shaders_manager_obj = nullptr;

ShadersManager* DynamicShadersManager::getDynamicShadersManager() {
  // Created on the first call and never deleted, so the pointer stays valid for the rest of the
  // process.
  if (!m_dynamic_shaders_manager_obj) m_dynamic_shaders_manager_obj = new ShadersManager();
  return m_dynamic_shaders_manager_obj;
}

void DynamicShadersManager::init(const std::string& dataName, const std::string& indexName) {
  // The index resource is passed first and the data second, the reverse of this function's
  // parameter order.
  getDynamicShadersManager()->init(readShaderResource(indexName), readShaderResource(dataName));
}

std::string DynamicShadersManager::getShaderData(const std::string& name) {
  return getDynamicShadersManager()->getShaderData(name);
}
