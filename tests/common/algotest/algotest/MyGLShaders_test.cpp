// The GLSL version adaptation and the generated pass-through vertex shader.
#include "algotest/algotest/MyGLShaders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using algotest::MyGL::adaptShaderSources;
using algotest::MyGL::generateVertexShaderWithTexCoords;

// Checks how adaptShaderSources rewrites a vertex and fragment text pair whose GLSL versions
// differ. It also checks the exact pass-through vertex shader that
// generateVertexShaderWithTexCoords makes for zero to three coordinate sets, and the abort for
// more. The two prefixes are what a GLSL 1 text gets when its partner is an ES 3 or 330 text.
// Macros map the old keywords to their version 3 forms, and the fragment side also declares its
// output variable.
const std::string KVertexPrefix = "#version 300 es\n#define attribute in \n#define varying out \n";
const std::string KFragmentPrefix =
    "#version 300 es\n#define varying in \n#define texture2D texture \n#define gl_FragColor fragmentColor \n"
    "out mediump vec4 fragmentColor; \n";

struct AdaptationCase {
  const char* what;
  std::string vertex, fragment;
  std::string expectedVertex, expectedFragment;
};

TEST(ShaderAdaptation, PairsOfVersions) {
  const std::string glsl1 = "attribute vec4 xc;\nvoid main() {}\n";
  const std::string es3 = "#version 300 es\nout vec4 c;\nvoid main() {}\n";
  const std::string desktop3 = "#version 330\nvoid main() {}\n";
  // The cases pin down the matching by example: only the GLSL 1 side is prefixed, a 330 directive
  // is replaced with 300 es wherever it stands, a version written with wide spacing is not
  // recognised, and texts too short for a directive count as GLSL 1.
  const AdaptationCase cases[] = {
      {"GLSL 1 vertex with an ES 3 fragment", glsl1, es3, KVertexPrefix + glsl1, es3},
      {"GLSL 1 fragment with an ES 3 vertex", es3, glsl1, es3, KFragmentPrefix + glsl1},
      {"GLSL 1 fragment with a 330 vertex", desktop3, glsl1, "#version 300 es\nvoid main() {}\n",
       KFragmentPrefix + glsl1},
      {"two GLSL 1 texts", glsl1, glsl1, glsl1, glsl1},
      {"another version is never prefixed", glsl1, "#version 100\nvoid main() {}\n", glsl1,
       "#version 100\nvoid main() {}\n"},
      {"a 330 directive anywhere is replaced, every time", "#version 330\n", "#version 330\n#version 330\n",
       "#version 300 es\n", "#version 300 es\n#version 300 es\n"},
      {"the version number must follow closely", glsl1, "#version            300 es\n", glsl1,
       "#version            300 es\n"},
      {"a later 300 es hides a close 330", glsl1, "#version 330 // 300 es\n", glsl1, "#version 300 es // 300 es\n"},
      {"texts shorter than 8 characters are GLSL 1", "x", es3, KVertexPrefix + "x", es3},
      {"empty texts", "", "", "", ""},
  };
  for (const AdaptationCase& c : cases) {
    // Adapted in place on copies, so each case's inputs stay intact.
    std::string vertex = c.vertex, fragment = c.fragment;
    adaptShaderSources(vertex, fragment);
    EXPECT_EQ(vertex, c.expectedVertex) << c.what;
    EXPECT_EQ(fragment, c.expectedFragment) << c.what;
  }
}

TEST(GeneratedVertexShader, PassesPositionsAndCoordinateSetsThrough) {
  // With zero sets only xc reaches gl_Position; each set adds one attribute, one varying with a
  // fixed name and one copy in main, in order.
  EXPECT_EQ(generateVertexShaderWithTexCoords(0), "attribute vec4 xc;\n\nvoid main()\n{\n\tgl_Position = xc;\n}\n");
  EXPECT_EQ(generateVertexShaderWithTexCoords(3),
            "attribute vec4 xc;\nattribute vec2 yc;\nattribute vec2 Ac;\nattribute vec2 Bc;\n"
            "varying vec2 m;\nvarying vec2 Lb;\nvarying vec2 Mb;\n"
            "\nvoid main()\n{\n\tgl_Position = xc;\n\tm = yc;\n\tLb = Ac;\n\tMb = Bc;\n}\n");
}

TEST(GeneratedVertexShaderDeathTest, MoreThanThreeSetsEndTheProcess) {
  // A fourth set has no names, so the call aborts with a message giving the count.
  EXPECT_EXIT(generateVertexShaderWithTexCoords(4), testing::KilledBySignal(SIGABRT), "4 texture coordinate sets");
}

}  // namespace
