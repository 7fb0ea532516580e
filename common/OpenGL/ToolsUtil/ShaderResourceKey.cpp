// The shader resource key: the environment overrides the configured default.
#include "OpenGL/ToolsUtil/ShaderResourceKey.h"

#include "ShaderResourceKeyDefault.h"

#include <cstdlib>

std::string shaderResourceKey() {
  if (const char* key = std::getenv("MENDORA_SHADER_KEY"); key && key[0]) return key;
  return KShaderResourceKeyDefault;
}
