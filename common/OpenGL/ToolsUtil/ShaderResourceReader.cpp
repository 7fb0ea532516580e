// The bundle's shader resources through the platform's resource reader and the cipher.
#include "OpenGL/ToolsUtil/ShaderResourceReader.h"

#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/ToolsUtil/ShaderResourceCipher.h"
#include "OpenGL/ToolsUtil/ShaderResourceKey.h"

std::string readShaderResource(const std::string& name) {
  return decryptString(readResourceFileToString(name), shaderResourceKey());
}
