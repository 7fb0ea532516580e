// Test shader sources.
#include "tests/support/TestShaderSources.h"

#include "OpenGL/ToolsUtil/DynamicShadersManager.h"

namespace mendora_test {

// Each index line is "name start end": the byte offsets of that text within the concatenated data.
// The sources go in the map's key order. For example, texts of 10 and 5 bytes under "a" and "b"
// give "a 0 10\nb 10 15\n".
void installShaderSources(const std::map<std::string, std::string>& sources) {
  std::string index, data;
  for (const auto& [name, text] : sources) {
    index += name + " " + std::to_string(data.size()) + " " + std::to_string(data.size() + text.size()) + "\n";
    data += text;
  }
  DynamicShadersManager::getDynamicShadersManager()->init(index, data);
}

// The map is built once, on the first call, and the returned reference stays valid for the rest of
// the process.
const std::map<std::string, std::string>& defaultProgramSources() {
  static const std::map<std::string, std::string> sources = {
      {"no_tex.vsh", "attribute vec4 xc;\nvoid main() { gl_Position = xc; }\n"},
      {"no_tex.fsh", "precision mediump float;\nuniform vec4 S;\nvoid main() { gl_FragColor = S; }\n"},
      {"single_tex.vsh",
       "attribute vec4 xc;\nattribute vec2 yc;\nvarying vec2 m;\nvoid main() { gl_Position = xc; m = yc; }\n"},
      {"single_tex.fsh",
       "precision mediump float;\nuniform sampler2D Nb;\nuniform vec4 S;\nvarying vec2 m;\n"
       "void main() { gl_FragColor = texture2D(Nb, m) * S; }\n"},
  };
  return sources;
}

}  // namespace mendora_test
