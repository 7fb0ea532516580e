// Shader compilation of the engine GL layer and the adaptation of GLSL 1 texts to GLSL 3 partners.
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace algotest {
namespace MyGL {

// Lets a GLSL 1 shader link with a "#version 300 es" (or "#version 330") partner: the GLSL 1
// text gets "#version 300 es" and defines that map its keywords; "#version 330" becomes
// "#version 300 es" in both texts. Any other pairing is left alone.
void adaptShaderSources(std::string& vertexSource, std::string& fragmentSource);

// Adapts, compiles and links; the program id, or 0 when a shader could not be created or the
// link failed (logged). A compile error with a log ends the process: the engine's own shaders
// are broken.
GLuint compileProgram(const std::string& vertexSource, const std::string& fragmentSource);

// A pass-through vertex shader for positions that arrive transformed, with n (0..3) texture
// coordinate sets; more than 3 ends the process.
std::string generateVertexShaderWithTexCoords(int n);

}  // namespace MyGL
}  // namespace algotest
