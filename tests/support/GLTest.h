// The GoogleTest fixture of GL tests: a headless OpenGL ES context current on the test's thread.
#pragma once

#include "platform/GLContext.h"

#include <gtest/gtest.h>

#include <optional>

namespace mendora_test {

// One headless context per test binary, created by the first GL test and registered as the
// engine's context. Each test holds it current on its thread for the length of the test and
// gives it back at the end; a test may replace it by a new one (a new generation).
class GLTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Destroys the context and creates a new one, current for the rest of the test.
  void replaceContext();
  platform::GLContext& context();

 private:
  std::optional<platform::GLContext::CurrentScope> m_scope;
};

}  // namespace mendora_test
