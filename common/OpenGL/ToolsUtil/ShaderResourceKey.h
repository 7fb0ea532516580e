// The key of the shader resources, one setting for the build's resource tool and the engine.
#pragma once

#include <string>

// $MENDORA_SHADER_KEY when it is set and not empty, else the key the build was configured with
// (the CMake setting MENDORA_SHADER_KEY). Never print or log it.
std::string shaderResourceKey();
