// The plug-in's controller closed by its host while the messages of its engine still wait on the main run loop.
#include <chrono>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "SendalixViewControllerEditFixture.h"

namespace sendalix_view_controller_test {
namespace {

class SendalixViewControllerClosing : public SendalixViewControllerEditTest {
 protected:
  // Hands a photo over and lets the opening's jobs run to their end without turning the main run
  // loop, as on a busy machine whose main thread lost the processor: what the load job told the
  // screen (the switch to the idle tool, the picture's new scale) waits in the run loop's queue
  // when the host closes the plug-in, which it may do at any time.
  void closeWhileTheOpeningsMessagesWait() {
    const std::string photo = folder.file("photo.jpg");
    ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 640, 480));
    controller->startContentEditingWithInput(inputFor(photo));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (controller->runningJobs() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(controller->runningJobs(), 0) << "the opening's jobs end without the main thread";
    controller.reset();
  }
};

TEST_F(SendalixViewControllerClosing, TheOpeningsMessagesToAClosedScreenAreDropped) {
  closeWhileTheOpeningsMessagesWait();
  mainLoop.advance(1);
  // A message delivered to the closed screen would have asked it for its root menu again.
  EXPECT_EQ(SendalixRecordingRootMenu::alive, 0);
}

// The host opens the plug-in again at once: the new screen, often at the old one's address, hears
// nothing of the old engine and waits on the start screen's menu for its own photo.
TEST_F(SendalixViewControllerClosing, TheNextScreenDoesNotHearTheClosedOnesMessages) {
  closeWhileTheOpeningsMessagesWait();
  loadController();
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(controller->activeMenu(), KMenuStartScreen);
  EXPECT_EQ(SendalixRecordingRootMenu::alive, 1);
}

// A pinch's zoom notice is shown a moment after the zoom: a host that closes the plug-in within
// that moment leaves no notice behind for the gone screen.
TEST_F(SendalixViewControllerClosing, AZoomNoticeDueAfterTheCloseIsDropped) {
  controller->glView()->performInScope([] { getPhotoEditor()->getUserInterface()->onZoomChanged(); });
  controller.reset();
  mainLoop.advance(1);
  EXPECT_EQ(SendalixRecordingRootMenu::alive, 0);
}

}  // namespace
}  // namespace sendalix_view_controller_test
