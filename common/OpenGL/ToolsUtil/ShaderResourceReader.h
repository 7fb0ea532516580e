// Reading one enciphered shader resource of the bundle.
#pragma once

#include <string>

// The named bundle resource ("programs_data.bin") deciphered with the shader resource key; empty
// when the resource is missing or empty. The deciphered text keeps the cipher's block padding.
std::string readShaderResource(const std::string& name);
