// The platform side of the services the engine calls.
#include "OpenGL/GLUtils/PlatformServices.h"

#include "OpenGL/ToolsUtil/DynamicShadersManager.h"
#include "platform/AppFolders.h"
#include "platform/GLContext.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

void checkOpenGLContext() {
  const platform::GLContext* context = platform::GLContext::engineContext();
  if (context && context->isCurrent()) return;
  std::fprintf(stderr, "gl context error!\n");
  std::abort();
}

int getOpenGLVersion() { return platform::GLContext::engineContext() ? 2 : 0; }

std::string getPlatformShaderSource(const std::string& name) { return DynamicShadersManager::getShaderData(name); }

std::string getPlatformDocumentRootFolder(const std::string&) { return platform::documentsFolder(); }

std::string readResourceFileToString(const std::string& name) {
  std::ifstream file(platform::bundleFolder() + "/" + name, std::ios::binary);
  if (!file) return {};
  std::ostringstream contents;
  contents << file.rdbuf();
  return file.bad() ? std::string() : contents.str();
}

unsigned getGLContextGeneration() { return platform::GLContext::currentGeneration(); }
