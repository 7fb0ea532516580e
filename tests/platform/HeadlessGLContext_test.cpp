// The headless context: generations, scoped ownership, one thread at a time.
#include "platform/HeadlessGLContext.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using platform::GLContext;
using platform::HeadlessGLContext;

bool currentOnAnotherThread(GLContext& context) {
  bool current = false;
  std::thread([&] {
    GLContext::CurrentScope scope(context);
    current = scope.isCurrent();
  }).join();
  return current;
}

TEST(HeadlessGLContext, OnlyReplacingTheEngineContextStartsAGeneration) {
  auto first = HeadlessGLContext::create();
  ASSERT_TRUE(first);
  const unsigned before = GLContext::currentGeneration();
  EXPECT_EQ(first->generation(), 0u) << "not the engine's yet";
  GLContext::setEngineContext(first.get());
  const unsigned firstGeneration = GLContext::currentGeneration();
  EXPECT_NE(firstGeneration, before);
  EXPECT_EQ(first->generation(), firstGeneration);

  auto shared = HeadlessGLContext::create(first.get());
  auto other = HeadlessGLContext::create();
  ASSERT_TRUE(shared && other);
  EXPECT_EQ(GLContext::currentGeneration(), firstGeneration) << "other contexts start no generation";
  GLContext::setEngineContext(nullptr);
  GLContext::setEngineContext(first.get());
  EXPECT_EQ(GLContext::currentGeneration(), firstGeneration) << "the same context registered again";

  GLContext::setEngineContext(other.get());
  EXPECT_NE(GLContext::currentGeneration(), firstGeneration) << "a replaced engine context";
  EXPECT_EQ(other->generation(), GLContext::currentGeneration());
  other.reset();
  EXPECT_EQ(GLContext::engineContext(), nullptr);
  EXPECT_NE(GLContext::currentGeneration(), firstGeneration) << "destroying a context starts no generation";
  first.reset();
}

// The interface's context shares the engine's names: a texture of one is the texture of the other.
TEST(HeadlessGLContext, AContextInTheShareGroupSeesTheOthersTextures) {
  auto engine = HeadlessGLContext::create();
  ASSERT_TRUE(engine);
  auto interface = HeadlessGLContext::create(engine.get());
  ASSERT_TRUE(interface);
  GLuint texture = 0;
  {
    GLContext::CurrentScope scope(*engine);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFinish();
  }
  bool seen = false;
  std::thread([&] {
    GLContext::CurrentScope scope(*interface);
    seen = scope.isCurrent() && glIsTexture(texture);
  }).join();
  EXPECT_TRUE(seen);
  auto unshared = HeadlessGLContext::create();
  ASSERT_TRUE(unshared);
  GLContext::CurrentScope scope(*unshared);
  EXPECT_FALSE(glIsTexture(texture)) << "a context outside the group";
}

TEST(HeadlessGLContext, ScopeMakesCurrentAndReleasesAtItsEnd) {
  auto context = HeadlessGLContext::create();
  ASSERT_TRUE(context);
  EXPECT_FALSE(context->isCurrent());
  {
    GLContext::CurrentScope outer(*context);
    ASSERT_TRUE(outer.isCurrent());
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    {
      GLContext::CurrentScope inner(*context);
      EXPECT_TRUE(inner.isCurrent());
    }
    EXPECT_TRUE(context->isCurrent()) << "a nested scope must not release what it did not make current";
  }
  EXPECT_FALSE(context->isCurrent());
}

TEST(HeadlessGLContext, IsCurrentOnOneThreadAtATime) {
  auto context = HeadlessGLContext::create();
  ASSERT_TRUE(context);
  {
    GLContext::CurrentScope scope(*context);
    ASSERT_TRUE(scope.isCurrent());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(currentOnAnotherThread(*context));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot make the context current"), std::string::npos);
  }
  EXPECT_TRUE(currentOnAnotherThread(*context)) << "a background job takes the context once the scope released it";
  EXPECT_TRUE(currentOnAnotherThread(*context)) << "and gives it back when its own scope ends";
}

TEST(HeadlessGLContext, AWaitingThreadGetsTheContextWhenItsHolderGivesItBack) {
  auto context = HeadlessGLContext::create();
  ASSERT_TRUE(context);
  ASSERT_TRUE(context->makeCurrent());
  EXPECT_FALSE(std::async(std::launch::async, [&] {
                 return context->makeCurrentWhenFree(std::chrono::milliseconds(50));
               }).get())
      << "the holder kept it: the wait ran out";

  std::promise<void> waiting;
  auto taken = std::async(std::launch::async, [&] {
    waiting.set_value();
    const bool current = context->makeCurrentWhenFree(std::chrono::seconds(60));
    if (current) context->releaseCurrent();
    return current;
  });
  waiting.get_future().wait();
  context->releaseCurrent();
  EXPECT_TRUE(taken.get());
  EXPECT_TRUE(context->makeCurrentWhenFree(std::chrono::seconds(60))) << "given back again";
  EXPECT_TRUE(context->makeCurrentWhenFree(std::chrono::milliseconds(0))) << "already current here";
  context->releaseCurrent();
}

TEST(HeadlessGLContext, DrawsIntoAFramebufferWithoutAWindow) {
  auto context = HeadlessGLContext::create();
  ASSERT_TRUE(context);
  GLContext::CurrentScope scope(*context);
  GLuint texture = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[3], 255);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
}

}  // namespace
