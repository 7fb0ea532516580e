// File-name helpers of the engine.
#pragma once

#include <string>

namespace sysutils {

struct FileUtils {
  // The text after the last "." anywhere in path (folder names included), case unchanged;
  // empty when there is no ".".
  static std::string getExtension(const std::string& path);
};

}  // namespace sysutils
