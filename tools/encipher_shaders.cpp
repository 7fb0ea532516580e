// Build tool: enciphers the shader sources of a folder into the two bundle resources the engine reads.
//
// Usage: encipher_shaders <shader-source-folder> <bundle-folder>
// Writes "programs_data.bin" (every .vsh and .fsh text, one after another, in name order) and
// "programs_inf.bin" (one line "name start end" per file, end exclusive), both zero-padded to
// whole cipher blocks and enciphered with the shader resource key.
#include "OpenGL/ToolsUtil/ShaderResourceCipher.h"
#include "OpenGL/ToolsUtil/ShaderResourceKey.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isShaderSource(const fs::path& path) { return path.extension() == ".vsh" || path.extension() == ".fsh"; }

// The index reads names as white-space-separated tokens.
bool isIndexableName(const std::string& name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) || c == 0; });
}

bool readFile(const fs::path& path, std::string& contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream stream;
  stream << file.rdbuf();
  contents = stream.str();
  return !file.bad();
}

bool writeFile(const fs::path& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <shader-source-folder> <bundle-folder>\n", argv[0]);
    return 2;
  }
  const fs::path sourceFolder = argv[1];
  const fs::path bundleFolder = argv[2];

  std::error_code error;
  std::vector<fs::path> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(sourceFolder, error)) {
    if (entry.is_regular_file() && isShaderSource(entry.path())) sources.push_back(entry.path());
  }
  if (error || sources.empty()) {
    std::fprintf(stderr, "encipher_shaders: no shader sources in %s\n", sourceFolder.c_str());
    return 1;
  }
  std::sort(sources.begin(), sources.end());

  std::string data;
  std::string index;
  for (const fs::path& source : sources) {
    const std::string name = source.filename().string();
    std::string text;
    if (!isIndexableName(name) || !readFile(source, text)) {
      std::fprintf(stderr, "encipher_shaders: cannot take %s\n", source.c_str());
      return 1;
    }
    index += name + " " + std::to_string(data.size()) + " " + std::to_string(data.size() + text.size()) + "\n";
    data += text;
  }

  const std::string key = shaderResourceKey();
  fs::create_directories(bundleFolder, error);
  if (!writeFile(bundleFolder / "programs_data.bin", encryptString(data, key)) ||
      !writeFile(bundleFolder / "programs_inf.bin", encryptString(index, key))) {
    std::fprintf(stderr, "encipher_shaders: cannot write the resources into %s\n", bundleFolder.c_str());
    return 1;
  }
  return 0;
}
