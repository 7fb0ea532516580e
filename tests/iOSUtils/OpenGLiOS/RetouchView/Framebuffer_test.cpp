// The framebuffer's rebuild rule: a new size builds it (logged), the same size does not, an incomplete one draws nothing until the next size change.
#include "RetouchViewTest.h"

#include <GLES2/gl2.h>

#include <gmock/gmock.h>

#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace mendora_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const std::vector<std::string> kRedrawCalls{"redraw"};

bool viewLockFreeForAnotherThread(OpenGLRetouchView& view) {
  return std::async(std::launch::async, [&] { return view.tryScope().isHeld(); }).get();
}

TEST_F(RetouchViewTest, OnlyASizeChangeRebuildsTheFramebufferAndAnIncompleteOneDrawsNothingUntilTheNext) {
  const unsigned built = view->framebufferTexture();
  EXPECT_TRUE(view->isFramebufferComplete());
  EXPECT_EQ(editor->editor.getDisplay()->getWidth(), 160);
  testing::internal::CaptureStderr();
  view->updateOpenGLContentWithSize({kWidth, kHeight});
  EXPECT_THAT(testing::internal::GetCapturedStderr(), Not(HasSubstr("Framebuffer")));
  EXPECT_EQ(view->framebufferTexture(), built) << "the same size keeps the framebuffer";
  EXPECT_THAT(takeCalls({"recreateGLResources"}), IsEmpty());

  // A texture without pixels cannot be a colour attachment.
  testing::internal::CaptureStderr();
  view->updateOpenGLContentWithSize({0, 0});
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("failed to make complete framebuffer object 1 8cd6"));
  EXPECT_FALSE(view->isFramebufferComplete());
  view->startAnimation();
  tick();
  EXPECT_THAT(takeCalls(kRedrawCalls), IsEmpty());
  EXPECT_TRUE(viewLockFreeForAnotherThread(*view)) << "the tick released the view lock";

  testing::internal::CaptureStderr();
  view->updateOpenGLContentWithSize({100, 80});
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("ES 2.0 Framebuffer 100 x 80 without Z buffer created"));
  EXPECT_TRUE(view->isFramebufferComplete());
  EXPECT_EQ(view->backingWidth(), 100);
  EXPECT_EQ(editor->editor.getDisplay()->getHeight(), 80) << "the display follows the framebuffer";
  EXPECT_THAT(takeCalls({"recreateGLResources"}), ElementsAre("recreateGLResources"));
  tick();
  EXPECT_THAT(takeCalls(kRedrawCalls), ElementsAre("redraw"));
}

TEST_F(RetouchViewTest, ALayoutThatFindsTheLocksHeldWaitsUntilTheyAreFree) {
  HeldScope job(*view);
  view->setFrame({0, 0, 120, 90});
  view->layoutSubviews();
  loop.advance(0.01);
  EXPECT_EQ(view->backingWidth(), 160) << "not rebuilt while the job holds the locks";
  job.release();
  loop.advance(0.01);
  EXPECT_EQ(view->backingWidth(), 120);
  EXPECT_EQ(view->backingHeight(), 90);
}

// A size the locks held back is not applied later than the work asked for after it: the screen's
// margins and the fit of its photo, queued behind the size, meet the framebuffer of that size
// however soon the job lets go, with no time passing.
TEST_F(RetouchViewTest, ASizeTheLocksHeldBackIsAppliedBeforeTheWorkAskedForAfterIt) {
  struct Way {
    const char* name;
    std::function<void(OpenGLRetouchView&, const ui::Size&)> resize;
  };
  const Way ways[] = {
      {"the view laid out at a new frame",
       [](OpenGLRetouchView& v, const ui::Size& size) {
         v.setFrame({0, 0, size.width, size.height});
         v.layoutSubviews();
       }},
      {"the screen asking for a size", [](OpenGLRetouchView& v, const ui::Size& size) { v.updateOpenGLContentWithSize(size); }},
  };
  double side = kWidth;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    side += 40;
    std::optional<int> displayWidthSeen;
    HeldScope job(*view);
    way.resize(*view, {side, side});
    view->performInScope([&] { displayWidthSeen = editor->editor.getDisplay()->getWidth(); });
    EXPECT_FALSE(displayWidthSeen) << "the work waits for the job";
    job.release();
    loop.loop.runPending();
    ASSERT_TRUE(displayWidthSeen) << "the end of the job's scope sent for the waiting work";
    EXPECT_EQ(*displayWidthSeen, side);
    EXPECT_EQ(view->backingHeight(), side);
  }
}

TEST_F(RetouchViewTest, AJobRebuildsTheFramebufferInsideItsOwnScope) {
  std::async(std::launch::async, [&] {
    OpenGLRetouchView::Scope scope = view->blockingScope();
    view->updateOpenGLContentWithSize({64, 48});
    EXPECT_TRUE(view->context().isCurrent()) << "the job's scope is still open";
  }).get();
  EXPECT_EQ(view->backingWidth(), 64);
  loop.loop.runPending();
  EXPECT_EQ(view->layer().contentsTexture(), 0u) << "nothing presented before a frame is drawn";
  view->startAnimation();
  tick();
  EXPECT_NE(view->layer().contentsTexture(), 0u);
}

// A rebuild on a job's thread deletes only the framebuffer's own texture: the layer keeps showing
// the last frame until the render loop hands it a texture of the new size, and the old shown
// texture goes only after the layer names the new one.
TEST_F(RetouchViewTest, ARebuiltFramebufferLeavesTheShownFrameUntilTheNextTickHandsTheLayerItsNewTexture) {
  view->startAnimation();
  tick();
  const unsigned shown = view->layer().contentsTexture();
  const int width = view->backingWidth(), height = view->backingHeight();
  std::vector<uint8_t> frame;
  {
    OpenGLRetouchView::Scope scope = view->tryScope();
    frame = readTexturePixels(shown, width, height);
  }
  std::async(std::launch::async, [&] { view->updateOpenGLContentWithSize({100, 80}); }).get();
  {
    OpenGLRetouchView::Scope scope = view->tryScope();
    EXPECT_EQ(view->layer().contentsTexture(), shown);
    EXPECT_TRUE(glIsTexture(shown)) << "the rebuild left the shown frame alone";
    EXPECT_TRUE(readTexturePixels(shown, width, height) == frame);
  }
  tick();
  const unsigned resized = view->layer().contentsTexture();
  OpenGLRetouchView::Scope scope = view->tryScope();
  EXPECT_NE(resized, shown);
  EXPECT_NE(resized, view->framebufferTexture());
  EXPECT_TRUE(glIsTexture(resized));
  if (resized != shown) {
    EXPECT_FALSE(glIsTexture(shown)) << "the previous shown texture is deleted";
  }
  EXPECT_TRUE(readTexturePixels(resized, 100, 80) == readTexturePixels(view->framebufferTexture(), 100, 80));
}

}  // namespace
}  // namespace mendora_test
