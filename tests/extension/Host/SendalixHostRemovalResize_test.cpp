// sendalix-host in a window on an X display, grown or maximised while a removal runs: the removal is done, shown at the new size, and Done writes the edited photo without the object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformImage.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/RemovalWhileResized.h"

namespace sendalix_host_removal_resize_test {
namespace {

using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

// The photo, folder, environment and removal driving come from RemovalWhileResized; this fixture
// only adds the two files the host writes.
class SendalixHostRemovalResize : public testsupport::RemovalWhileResized {
 protected:
  const std::string output = folder.file("edited.jpg");
  const std::string adjustment = folder.file("edited.plist");
};

// Runs once for each resize case, with names from removalResizeCaseName.
TEST_P(SendalixHostRemovalResize, TheWindowResizedWhileTheRemovalRunsShowsItsResultAndDoneWritesIt) {
  auto child = std::make_unique<DrivenProcess>(
      SENDALIX_HOST_PROGRAM, std::vector<std::string>{photo, output, adjustment}, programEnvironment());
  ASSERT_TRUE(child->started());
  // ASSERT_NO_FATAL_FAILURE ends the test if the helper's own assertions failed, so Done is never
  // pressed on a window whose removal did not finish.
  ASSERT_NO_FATAL_FAILURE(removeWhileResizing(*child, "sendalix_host"));
  ASSERT_TRUE(child->perform("click-text Done")) << child->transcript();
  // The "edit finished" marker is awaited before the exit status, so a host that exits without
  // finishing its edit fails here with its transcript.
  ASSERT_TRUE(child->waitForMarker("edit finished")) << child->transcript();
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();

  const auto edited = platform::PlatformImage::fromFile(output);
  ASSERT_TRUE(edited) << "no edited photo at " << output;
  // Resizing the window must not change the written photo, which keeps ObjectPhoto's own
  // dimensions.
  ASSERT_EQ(edited->pixelWidth(), ObjectPhoto::KWidth);
  ASSERT_EQ(edited->pixelHeight(), ObjectPhoto::KHeight);
  // The pixel at the object's centre must now look like its surroundings; the channels are printed
  // as ints so the failure message shows numbers.
  const auto centre = edited->pixel(ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  EXPECT_TRUE(testsupport::showsSurroundings({centre[0], centre[1], centre[2]}))
      << "the object is gone from the edit: " << int(centre[0]) << ", " << int(centre[1]) << ", " << int(centre[2]);
}

INSTANTIATE_TEST_SUITE_P(Case, SendalixHostRemovalResize, testing::ValuesIn(testsupport::removalResizeCases()),
                         testsupport::removalResizeCaseName);

}  // namespace
}  // namespace sendalix_host_removal_resize_test
