// File-name helpers of the engine.
#include "algotest/sysutils/FileUtils.h"

namespace sysutils {

std::string FileUtils::getExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

}  // namespace sysutils
