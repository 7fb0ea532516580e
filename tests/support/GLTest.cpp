// The shared headless context of a test binary.
#include "tests/support/GLTest.h"

#include "platform/HeadlessGLContext.h"

#include <memory>

namespace mendora_test {
namespace {

// Shared by every GLTest of the binary: created by the first SetUp and destroyed by the
// environment below.
std::unique_ptr<platform::HeadlessGLContext> g_context;

// create() may give null; only a real context is registered as the engine's.
std::unique_ptr<platform::HeadlessGLContext> createRegisteredContext() {
  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  if (context) platform::GLContext::setEngineContext(context.get());
  return context;
}

// Destroys the context before the driver's own exit handlers run.
class ContextEnvironment : public testing::Environment {
 public:
  void TearDown() override { g_context.reset(); }
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ContextEnvironment);

}  // namespace

// A fatal ASSERT here ends SetUp, and GoogleTest then skips the test body.
void GLTest::SetUp() {
  if (!g_context) g_context = createRegisteredContext();
  ASSERT_TRUE(g_context) << "no headless OpenGL ES context";
  m_scope.emplace(*g_context);
  ASSERT_TRUE(m_scope->isCurrent()) << "the headless context cannot be made current";
}

void GLTest::TearDown() { m_scope.reset(); }

// The old context stops being current before the new one is made. g_context is replaced only once
// the new one exists, and the assignment then destroys the old one.
void GLTest::replaceContext() {
  m_scope.reset();
  std::unique_ptr<platform::HeadlessGLContext> replacement = createRegisteredContext();
  ASSERT_TRUE(replacement) << "no headless OpenGL ES context";
  g_context = std::move(replacement);
  m_scope.emplace(*g_context);
  ASSERT_TRUE(m_scope->isCurrent());
}

// Valid only after SetUp succeeded.
platform::GLContext& GLTest::context() { return *g_context; }

}  // namespace mendora_test
