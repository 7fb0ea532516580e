// The shader resource key: one setting, overridden by the environment.
#include "OpenGL/ToolsUtil/ShaderResourceKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Restores the variable as the test found it.
class KeyVariable {
 public:
  KeyVariable() {
    if (const char* value = std::getenv("MENDORA_SHADER_KEY")) m_saved = value;
  }
  ~KeyVariable() {
    if (m_saved) setenv("MENDORA_SHADER_KEY", m_saved->c_str(), 1);
    else unsetenv("MENDORA_SHADER_KEY");
  }

 private:
  std::optional<std::string> m_saved;
};

TEST(ShaderResourceKey, EnvironmentOverridesTheConfiguredKeyUnlessEmpty) {
  KeyVariable restore;
  unsetenv("MENDORA_SHADER_KEY");
  const std::string configured = shaderResourceKey();
  EXPECT_EQ(configured.size(), 32u);

  setenv("MENDORA_SHADER_KEY", "0123456789abcdef0123456789abcdef", 1);
  EXPECT_EQ(shaderResourceKey(), "0123456789abcdef0123456789abcdef");

  setenv("MENDORA_SHADER_KEY", "", 1);
  EXPECT_EQ(shaderResourceKey(), configured);
}

}  // namespace
