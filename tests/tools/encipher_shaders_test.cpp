// The build's shader encipherer: its output is what the engine deciphers and slices.
#include "OpenGL/ToolsUtil/ShaderResourceCipher.h"
#include "OpenGL/ToolsUtil/ShaderResourceReader.h"
#include "OpenGL/ToolsUtil/ShadersManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFileText;

// Put into MENDORA_SHADER_KEY for the tool and used again to decipher what it writes.
const char* const KTestKey = "0123456789abcdef0123456789abcdef";

void writeFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// A fresh folder of shader sources and an output folder under the system's temporary folder.
class EncipherShaders : public testing::Test {
 protected:
  // mkdtemp rewrites the XXXXXX in the string itself, so the folder's name is read back from
  // pattern afterwards.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "encipher_shaders_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    fs::create_directory(sources());
    // Any key already set is saved first, so that TearDown can put the environment back as later
    // tests expect it.
    if (const char* key = std::getenv("MENDORA_SHADER_KEY")) m_saved_key = key;
    setenv("MENDORA_SHADER_KEY", KTestKey, 1);
  }
  void TearDown() override {
    if (m_saved_key) setenv("MENDORA_SHADER_KEY", m_saved_key->c_str(), 1);
    else unsetenv("MENDORA_SHADER_KEY");
    fs::remove_all(m_root);
  }

  fs::path sources() const { return m_root / "shaders"; }
  fs::path bundle() const { return m_root / "bundle"; }
  // Paths are single-quoted for the shell, and the tool's messages are dropped; the answer is
  // std::system's status, 0 only when the tool succeeded.
  int runTool() const {
    const std::string command = std::string("'") + ENCIPHER_SHADERS_PATH + "' '" + sources().string() + "' '" +
                                bundle().string() + "' 2>/dev/null";
    return std::system(command.c_str());
  }

 private:
  fs::path m_root;
  std::optional<std::string> m_saved_key;
};

// Written out of name order, next to a file that is no shader: the tool sorts, so a.vsh (53 bytes)
// comes first at 0 to 53 and b.fsh (42) at 53 to 95. The data is then padded to 96 bytes and the
// 23-byte index to 32, whose zero padding is cut at the first NUL before comparing.
TEST_F(EncipherShaders, WritesBlockPaddedResourcesThatSliceBackIntoTheSources) {
  const std::string vertex = "attribute vec4 xc;\nvoid main() { gl_Position = xc; }\n";
  const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
  writeFile(sources() / "b.fsh", fragment);
  writeFile(sources() / "a.vsh", vertex);
  writeFile(sources() / "notes.txt", "not a shader");
  ASSERT_EQ(runTool(), 0);

  const std::string data = readFileText(bundle() / "programs_data.bin");
  const std::string index = readFileText(bundle() / "programs_inf.bin");
  EXPECT_EQ(data.size() % 16, 0u);
  EXPECT_EQ(index.size() % 16, 0u);

  const std::string plainIndex = decryptString(index, KTestKey);
  EXPECT_EQ(plainIndex.substr(0, plainIndex.find('\0')),
            "a.vsh 0 " + std::to_string(vertex.size()) + "\nb.fsh " + std::to_string(vertex.size()) + " " +
                std::to_string(vertex.size() + fragment.size()) + "\n");

  const ShadersManager manager(plainIndex, decryptString(data, KTestKey));
  EXPECT_EQ(manager.getShaderData("a.vsh"), vertex);
  EXPECT_EQ(manager.getShaderData("b.fsh"), fragment);
}

// The space would split the name into two index tokens, so the tool must fail before it writes any
// index.
TEST_F(EncipherShaders, RefusesNamesTheIndexCannotHold) {
  writeFile(sources() / "two words.fsh", "void main() {}\n");
  EXPECT_NE(runTool(), 0);
  EXPECT_FALSE(fs::exists(bundle() / "programs_inf.bin"));
}

// The build's own bundle, read the way the engine reads it.
TEST(ShaderBundle, HoldsEverySourceOfTheTreeUnchanged) {
  // Reads the build's real bundle; every .vsh and .fsh in the source folder must come back byte
  // for byte, and count above zero keeps an empty folder from passing unnoticed.
  const ShadersManager manager(readShaderResource("programs_inf.bin"), readShaderResource("programs_data.bin"));
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(SHADER_SOURCE_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".vsh" && extension != ".fsh") continue;
    const std::string name = entry.path().filename().string();
    // Names the file in any failure within this pass of the loop.
    SCOPED_TRACE(name);
    EXPECT_EQ(manager.getShaderData(name), readFileText(entry.path()));
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
