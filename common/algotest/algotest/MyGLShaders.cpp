// Compiling and linking shaders, with the GLSL version adaptation.
#include "algotest/algotest/MyGLShaders.h"

#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace algotest {
namespace MyGL {
namespace {

// This is put in front of a GLSL 1 text whose partner is GLSL 3.
const std::string KVersion300 = "#version 300 es\n";
// These defines turn GLSL 1 keywords into GLSL 3 ones: attributes become vertex inputs and
// varyings become vertex outputs.
const std::string KVertexPrefix = std::string("#define attribute in \n") + "#define varying out \n";
// The output carries its own precision: it is declared before the shader's precision statement,
// and a GLSL 3 fragment shader has no default float precision, so "out vec4" would not compile.
const std::string KFragmentPrefix = std::string("#define varying in \n") + "#define texture2D texture \n" +
                                    "#define gl_FragColor fragmentColor \n" + "out mediump vec4 fragmentColor; \n";

// 1: GLSL 1 (no "#version"); 3: "#version 300 es" or "#version 330"; 0: another version.
int versionKind(const std::string& text) {
  // A text shorter than 8 characters cannot hold "#version", so it counts as GLSL 1. "#version 300
  // es" has "300 es" at offset 9, which is under 10, so it gives 3. "#version 100" matches neither
  // number and gives 0.
  const size_t version = text.size() < 8 ? std::string::npos : text.find("#version");
  if (version == std::string::npos) return 1;
  size_t number = text.find("300 es", version);
  if (number == std::string::npos) number = text.find("330", version);
  return number != std::string::npos && number - version < 10 ? 3 : 0;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // scanned again. For example, "#version 330" becomes "#version 300 es" and the search continues
  // past it.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

GLuint loadShader(GLenum type, const std::string& text) {
  const GLuint shader = glCreateShader(type);
  // This returns 0 when the GL cannot create a shader object; compileProgram then gives up without
  // creating a program.
  if (!shader) return 0;
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;

  logError(__FILE__, __LINE__, "loadShader", "GL:Get compile errors...");
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return shader;  // the link reports the failure
  // The buffer has one extra zero byte, so the log stays terminated even when the GL fills all
  // `length` characters.
  std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  logError(__FILE__, __LINE__, "loadShader", "GL:Could not compile shader %d:\n%s\n", type, log.data());
  glDeleteShader(shader);
  std::abort();
}

}  // namespace

void adaptShaderSources(std::string& vertexSource, std::string& fragmentSource) {
  const int vertexKind = versionKind(vertexSource);
  const int fragmentKind = versionKind(fragmentSource);
  // Only a GLSL 1 text whose partner is GLSL 3 gets a prefix. A kind of 0 on either side, or two
  // texts of the same kind, leaves both texts unchanged here.
  if (vertexKind == 1 && fragmentKind == 3) vertexSource.insert(0, KVersion300 + KVertexPrefix);
  if (fragmentKind == 1 && vertexKind == 3) fragmentSource.insert(0, KVersion300 + KFragmentPrefix);
  // This runs after the prefixes and rewrites every "#version 330" in each text. The inserted
  // prefixes already say "300 es", so they are not affected.
  replaceAll(vertexSource, "#version 330", "#version 300 es");
  replaceAll(fragmentSource, "#version 330", "#version 300 es");
}

GLuint compileProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  // The adaptation works on copies, so the caller's sources stay unchanged.
  std::string vertexText = vertexSource, fragmentText = fragmentSource;
  adaptShaderSources(vertexText, fragmentText);

  const GLuint vertex_shader = loadShader(GL_VERTEX_SHADER, vertexText);
  if (!vertex_shader) return 0;
  const GLuint pixel_shader = loadShader(GL_FRAGMENT_SHADER, fragmentText);
  if (!pixel_shader) {
    glDeleteShader(vertex_shader);
    return 0;
  }
  GLuint program = glCreateProgram();
  if (!program) {
    glDeleteShader(vertex_shader);
    glDeleteShader(pixel_shader);
    return 0;
  }
  glAttachShader(program, vertex_shader);
  // MYGL_CHECK only logs, so a failed attach still goes on to the link, and the link status
  // decides the result.
  MYGL_CHECK("glAttachShader(program, vertex_shader)");
  glAttachShader(program, pixel_shader);
  MYGL_CHECK("glAttachShader(program, pixel_shader)");
  glLinkProgram(program);
  MYGL_CHECK("glLinkProgram(program)");

  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
      // The log buffer uses nothrow allocation; if it fails, the message is skipped but the
      // program is still deleted.
      if (char* log = new (std::nothrow) char[length]) {
        glGetProgramInfoLog(program, length, nullptr, log);
        logError(__FILE__, __LINE__, "compileProgram", "GL:Could not link program:\n%s\n", log);
        delete[] log;
      }
    }
    glDeleteProgram(program);
    program = 0;
  }
  // The shaders are deleted on success and on failure alike. A shader still attached to a live
  // program is only flagged for deletion by the GL and stays usable with it.
  glDeleteShader(vertex_shader);
  glDeleteShader(pixel_shader);
  return program;
}

std::string generateVertexShaderWithTexCoords(int n) {
  // An n of 0 or less adds no coordinate sets, which leaves a shader that only passes the
  // position.
  if (n > 3) {
    logError(__FILE__, __LINE__, "generateVertexShaderWithTexCoords", "%d texture coordinate sets, at most 3", n);
    std::abort();
  }
  // Entry i of each of the three tables belongs to coordinate set i: its attribute, its varying
  // and the assignment that joins them.
  static const char* const KAttributes[] = {"attribute vec2 yc;\n", "attribute vec2 Ac;\n", "attribute vec2 Bc;\n"};
  static const char* const KVaryings[] = {"varying vec2 m;\n", "varying vec2 Lb;\n", "varying vec2 Mb;\n"};
  static const char* const KAssignments[] = {"\tm = yc;\n", "\tLb = Ac;\n", "\tMb = Bc;\n"};
  std::string text = "attribute vec4 xc;\n";
  for (int i = 0; i < n; ++i) text += KAttributes[i];
  for (int i = 0; i < n; ++i) text += KVaryings[i];
  // The position is passed through untouched because vertices arrive already transformed.
  text += "\nvoid main()\n{\n\tgl_Position = xc;\n";
  for (int i = 0; i < n; ++i) text += KAssignments[i];
  return text + "}\n";
}

}  // namespace MyGL
}  // namespace algotest
