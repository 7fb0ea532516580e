// The GL steps of the plug-in's jobs hold the view's scope: the opening's split and each band the finish reads.
#include <chrono>
#include <condition_variable>
#include <future>

#include "SendalixViewControllerEditFixture.h"

namespace sendalix_view_controller_test {
namespace {

class SendalixViewControllerJobScopes : public SendalixViewControllerEditTest {
 protected:
  void SetUp() override {
    SendalixViewControllerEditTest::SetUp();
    SendalixViewController::setGLStepWitness([this](const char* step) {
      // Asked from a thread of its own, the view's scope is busy only when the job's thread holds
      // it: the main thread draws nothing while it waits for the first step.
      const bool held =
          std::async(std::launch::async, [this] { return !controller->glView()->tryScope(); }).get();
      std::lock_guard<std::mutex> lock(m_stepsMutex);
      m_steps.push_back(std::string(step) + (held ? " in the view's scope" : " outside the view's scope"));
      m_stepSeen.notify_all();
    });
  }
  void TearDown() override {
    SendalixViewControllerEditTest::TearDown();
    SendalixViewController::setGLStepWitness(nullptr);
  }

  // Waits, without running the main loop, until a job's first GL step has been seen.
  bool firstStepSeen() {
    std::unique_lock<std::mutex> lock(m_stepsMutex);
    return m_stepSeen.wait_for(lock, std::chrono::seconds(30), [this] { return !m_steps.empty(); });
  }
  std::vector<std::string> takeSteps() {
    std::lock_guard<std::mutex> lock(m_stepsMutex);
    return std::exchange(m_steps, {});
  }

 private:
  std::mutex m_stepsMutex;
  std::condition_variable m_stepSeen;
  std::vector<std::string> m_steps;
};

TEST_F(SendalixViewControllerJobScopes, ThePhotoIsSplitInTheViewsScope) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 640, 480));
  controller->startContentEditingWithInput(inputFor(photo));
  ASSERT_TRUE(firstStepSeen());
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_TRUE(opened());
  EXPECT_EQ(takeSteps(), std::vector<std::string>{"splitting the photo in the view's scope"});
}

TEST_F(SendalixViewControllerJobScopes, EachBandOfTheRenderedPhotoIsReadInTheViewsScope) {
  // Three bands of 512 rows, the last one short.
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 320, 1100));
  ASSERT_TRUE(start(photo) && opened());
  takeSteps();
  const std::shared_ptr<SendalixHandedBack> handedBack = finish();
  ASSERT_TRUE(firstStepSeen());
  ASSERT_TRUE(pumpUntil([&] { return handedBack->received.load(); }));
  ASSERT_TRUE(handedBack->output && handedBack->output->hasRenderedContent());
  EXPECT_EQ(takeSteps(), std::vector<std::string>(3, "reading a band in the view's scope"));
}

}  // namespace
}  // namespace sendalix_view_controller_test
