// The scripted driver under sendalix-host: the application's own commands fail at once, the editing screen's work on the plug-in's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace sendalix_host_driver_commands_test {
namespace {

using testsupport::DrivenProcess;

// Far shorter than a wait that never ends, far longer than a refusal takes.
constexpr std::chrono::seconds KSendalixHostRefusalWait{20};
// Also used to place the brush stroke, so these must match the size of the JPEG that SetUp writes.
constexpr int KSendalixHostPhotoWidth = 640;
constexpr int KSendalixHostPhotoHeight = 480;

// Each test gets a fresh host on a smooth 640 by 480 JPEG, already loaded and idle; TearDown
// presses Cancel and expects exit status 1, and when that click is not carried out it checks no
// exit status.
class SendalixHostDriverCommands : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, KSendalixHostPhotoWidth, KSendalixHostPhotoHeight));
    child = std::make_unique<DrivenProcess>(SENDALIX_HOST_PROGRAM, std::vector<std::string>{photo, output, adjustment},
                                            testsupport::offscreenProgramEnvironment(folder.path()));
    ASSERT_TRUE(child->started());
    ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  }
  void TearDown() override {
    if (child && child->perform("click-text Cancel")) {
      EXPECT_EQ(child->waitForExit(), 1) << child->transcript();
    }
  }
  // Whether the removal tool has marks to remove: engine action 32.
  std::string hasWork() {
    // Returns the whole answer line, such as "action 32 = 1", or "no answer" when the command
    // cannot be sent or no such line comes, so the comparisons below fail showing what was seen.
    if (!child->send("action 32")) return "no answer";
    return child->waitForLine("action 32 = ").value_or("no answer");
  }
  // A brush stroke across the middle third of the photo.
  bool brushAcrossThePhoto() {
    // In photo pixels the stroke runs from (213.3, 240) to (426.7, 240); imagePoint turns each
    // into a window point, and the stroke is not drawn when either fails.
    const auto from = testsupport::imagePoint(*child, KSendalixHostPhotoWidth / 3.0f, KSendalixHostPhotoHeight / 2.0f);
    const auto to = testsupport::imagePoint(*child, KSendalixHostPhotoWidth * 2 / 3.0f, KSendalixHostPhotoHeight / 2.0f);
    if (!from || !to) return false;
    char drag[128];
    std::snprintf(drag, sizeof drag, "drag %.1f %.1f %.1f %.1f 12", from->x, from->y, to->x, to->y);
    return child->perform(drag) && child->perform("wait-idle");
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
  const std::string output = folder.file("edited.jpg");
  const std::string adjustment = folder.file("edited.plist");
  std::unique_ptr<DrivenProcess> child;
};

TEST_F(SendalixHostDriverCommands, OpeningAFileOrRestoringASessionFailsAtOnceAndTheDriverGoesOn) {
  for (const std::string& command : {"open " + photo, std::string("restore-session")}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(child->send(command));
    // The driver's word is the text before the first space: "open" for the open command, and all
    // of "restore-session", since find returns npos and substr then takes the whole string.
    const std::string word = command.substr(0, command.find(' '));
    EXPECT_TRUE(child->waitForLine("driver error: " + word + " needs the application's editing screen",
                                   KSendalixHostRefusalWait))
        << child->transcript();
    // Any command would do: one that ends by itself a frame later.
    EXPECT_TRUE(child->perform("wait-frames 1", KSendalixHostRefusalWait)) << "the next command runs";
  }
}

TEST_F(SendalixHostDriverCommands, UndoRedoAndTheRemovalRunWorkOnThePlugInsScreen) {
  ASSERT_TRUE(child->perform("click-text Object Removal") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(brushAcrossThePhoto()) << child->transcript();
  // The answers read 1, 0 and 1 across the stroke, undo and redo, which shows both commands
  // reached the plug-in's removal tool before process-image runs the removal.
  ASSERT_EQ(hasWork(), "action 32 = 1");
  ASSERT_TRUE(child->perform("undo", KSendalixHostRefusalWait)) << child->transcript();
  EXPECT_EQ(hasWork(), "action 32 = 0") << "the stroke is taken back";
  ASSERT_TRUE(child->perform("redo", KSendalixHostRefusalWait)) << child->transcript();
  EXPECT_EQ(hasWork(), "action 32 = 1") << "and made again";
  ASSERT_TRUE(child->perform("process-image", KSendalixHostRefusalWait)) << child->transcript();
  EXPECT_TRUE(child->waitForMarker("removal done")) << child->transcript();
}

}  // namespace
}  // namespace sendalix_host_driver_commands_test
