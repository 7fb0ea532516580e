// Shader sources that GL tests put into the process-wide shader-source manager.
#pragma once

#include <map>
#include <string>

namespace mendora_test {

// Adds the sources under their file names to the process-wide manager (through its index form).
void installShaderSources(const std::map<std::string, std::string>& sources);

// GLSL 1 sources of the default programs ("no_tex" colour, "single_tex" texture), written with
// the engine's attribute and uniform names: position xc, coordinates yc, sampler Nb, colour S.
const std::map<std::string, std::string>& defaultProgramSources();

}  // namespace mendora_test
