// The platform side of the services the engine calls.
#include "OpenGL/GLUtils/PlatformServices.h"

#include "OpenGL/ToolsUtil/DynamicShadersManager.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/GLContext.h"
#include "platform/TestMarkers.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

void checkOpenGLContext() {
  const platform::GLContext* context = platform::GLContext::engineContext();
  if (context && context->isCurrent()) return;
  std::fprintf(stderr, "gl context error!\n");
  std::abort();
}

int getOpenGLVersion() { return platform::GLContext::engineContext() ? 2 : 0; }

std::string getPlatformShaderSource(const std::string& name) { return DynamicShadersManager::getShaderData(name); }

void printPlatformTestMarker(const char* marker) { platform::printTestMarker(marker); }

std::string getPlatformDocumentRootFolder(const std::string&) { return platform::documentsFolder(); }

std::string readResourceFileToString(const std::string& name) {
  // The look-up takes the base name and the extension apart, as the bundle stores them.
  const std::string extension = std::filesystem::path(name).extension().string();
  const std::string base = name.substr(0, name.size() - extension.size());
  const std::string type = extension.empty() ? extension : extension.substr(1);
  const std::string path = platform::Bundle::mainBundle().pathForResource(base, type);
  if (path.empty()) return {};
  return platform::readWholeFile(path).value_or(std::string());
}

unsigned getGLContextGeneration() { return platform::GLContext::currentGeneration(); }

bool acquireOpenGLContext() {
  // Long enough for any holder that gives the context back; a holder that never does is a fault.
  constexpr std::chrono::seconds KPatience(60);
  platform::GLContext* context = platform::GLContext::engineContext();
  if (context == nullptr || context->isCurrent()) return false;
  return context->makeCurrentWhenFree(KPatience);
}

void releaseOpenGLContext() {
  platform::GLContext* context = platform::GLContext::engineContext();
  if (context != nullptr && context->isCurrent()) context->releaseCurrent();
}

bool isOpenGLContextCurrent() {
  const platform::GLContext* context = platform::GLContext::engineContext();
  return context != nullptr && context->isCurrent();
}
