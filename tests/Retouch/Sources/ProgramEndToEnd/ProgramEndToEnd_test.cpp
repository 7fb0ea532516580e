// The mendora program as a user runs it, in child processes under SDL's offscreen driver and the scripted driver: a photo opened from the command line, an object removed, the window closed and the session continued; and a program killed during a removal comes back with the session before or after it.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"

namespace program_end_to_end_test {
namespace {

using testsupport::AtObjectCentre;
using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

class ProgramEndToEnd : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo)); }

  // mendora with this test's user folders, so that a later start finds the earlier one's session.
  std::unique_ptr<DrivenProcess> startMendora(const std::vector<std::string>& arguments) {
    auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, arguments, testsupport::offscreenProgramEnvironment(folder.path()));
    EXPECT_TRUE(child->started());
    return child;
  }

  // Opens the photo from the command line, brushes over the object and starts its removal; null,
  // a failure recorded, when a step did not happen.
  std::unique_ptr<DrivenProcess> startRemovingTheObject() {
    std::unique_ptr<DrivenProcess> child = startMendora({photo});
    const bool removing = child->waitForMarker("loaded") && child->perform("wait-idle") &&
                          testsupport::brushOverObject(*child) && child->send("process-image") &&
                          child->waitForMarker("removal started");
    if (removing) return child;
    ADD_FAILURE() << "the removal did not start:\n" << child->transcript();
    return nullptr;
  }

  // Starts mendora without a file and presses Continue on its start screen; null, a failure
  // recorded, when the session was not restored.
  std::unique_ptr<DrivenProcess> continueLastSession() {
    std::unique_ptr<DrivenProcess> child = startMendora({});
    if (child->perform("click-text Continue") && child->waitForMarker("loaded") && child->perform("wait-idle")) return child;
    ADD_FAILURE() << "the last session was not continued:\n" << child->transcript();
    return nullptr;
  }

  void closeWindow(DrivenProcess& child) {
    ASSERT_TRUE(child.send("quit"));
    EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
  }

  std::string screenshotPath(const std::string& name) const {
    return testsupport::screenshotPath(folder.path(), "program_" + name);
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_F(ProgramEndToEnd, ARemovalBeforeTheWindowClosedIsThereAfterContinueAndCanBeUndone) {
  {
    std::unique_ptr<DrivenProcess> child = startRemovingTheObject();
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->waitForMarker("removal done")) << child->transcript();
    ASSERT_TRUE(child->perform("wait-idle"));
    closeWindow(*child);
  }
  std::unique_ptr<DrivenProcess> child = continueLastSession();
  ASSERT_TRUE(child);
  EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Removal, screenshotPath("continued.png")))
      << "the continued session shows the removal";
  ASSERT_TRUE(child->perform("undo") && child->perform("wait-idle"));
  EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Object, screenshotPath("continued_undone.png")))
      << "undo brings the object back";
  closeWindow(*child);
}

// A person's road through the editing screen, with the mouse only: the tool from the bottom bar,
// its lasso from the tool's row, a lasso around the object, Go, then the top bar's Undo, Redo and
// Home, and Continue on the start screen.
TEST_F(ProgramEndToEnd, APersonRemovesAnObjectWithTheMouseStepsThroughItAndContinuesIt) {
  std::unique_ptr<DrivenProcess> child = startMendora({photo});
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(child->perform("click-text Object Removal") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(child->perform("click-text Lasso") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(testsupport::lassoAroundObject(*child)) << child->transcript();
  const std::string kGo = "click-tag 13";
  ASSERT_TRUE(child->perform(kGo)) << "Go shows once something is marked:\n" << child->transcript();
  ASSERT_TRUE(child->waitForMarker("removal started")) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("removal done")) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, screenshotPath("road_removed.png")));

  const std::string kUndo = "click-tag 4005", kRedo = "click-tag 4006", kHome = "click-tag 4000";
  ASSERT_TRUE(child->perform(kUndo) && child->perform("wait-idle")) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Object, screenshotPath("road_undone.png")))
      << "Undo brings the object back";
  ASSERT_TRUE(child->perform(kRedo) && child->perform("wait-idle")) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, screenshotPath("road_redone.png")))
      << "Redo removes it again";

  // The photo stays open behind the start screen: Continue only brings the editing screen back.
  ASSERT_TRUE(child->perform(kHome) && child->perform("click-text Continue") && child->perform("wait-idle"))
      << "Home shows the start screen:\n" << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, screenshotPath("road_continued.png")))
      << "Continue brings the photo back with the removal";
  closeWindow(*child);
}

// The desktop's keys step through the removal as the top bar's Undo and Redo do.
TEST_F(ProgramEndToEnd, CtrlZUndoesTheRemovalAndCtrlShiftZOrCtrlYRedoesIt) {
  std::unique_ptr<DrivenProcess> child = startRemovingTheObject();
  ASSERT_TRUE(child);
  ASSERT_TRUE(child->waitForMarker("removal done") && child->perform("wait-idle")) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, screenshotPath("keys_removed.png")));
  struct Step {
    const char* keys;
    AtObjectCentre shows;
  };
  for (const Step& step : {Step{"ctrl+z", AtObjectCentre::Object}, {"ctrl+shift+z", AtObjectCentre::Removal},
                           {"ctrl+z", AtObjectCentre::Object}, {"ctrl+y", AtObjectCentre::Removal}}) {
    ASSERT_TRUE(child->perform(std::string("key ") + step.keys) && child->perform("wait-idle")) << child->transcript();
    EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, step.shows, screenshotPath(std::string("keys_") + step.keys + ".png")))
        << step.keys;
  }
  closeWindow(*child);
}

TEST_F(ProgramEndToEnd, AProgramKilledDuringARemovalComesBackBeforeOrAfterIt) {
  {
    std::unique_ptr<DrivenProcess> child = startRemovingTheObject();
    ASSERT_TRUE(child);
    child->kill(SIGKILL);
    EXPECT_EQ(child->waitForExit(), 128 + SIGKILL);
  }
  std::unique_ptr<DrivenProcess> child = continueLastSession();
  ASSERT_TRUE(child);
  ASSERT_TRUE(child->perform("wait-still"));
  const auto picture = testsupport::screenshot(*child, screenshotPath("after_kill.png"));
  const auto centre = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  const auto quarter = testsupport::imagePoint(*child, ObjectPhoto::KWidth / 4, ObjectPhoto::KHeight / 2);
  ASSERT_TRUE(picture && centre && quarter) << child->transcript();
  const testsupport::Rgb atObject = testsupport::colourAt(*picture, *centre);
  EXPECT_TRUE(testsupport::showsObject(atObject) || testsupport::showsSurroundings(atObject))
      << "the object, or what its removal left: " << atObject.r << " " << atObject.g << " " << atObject.b;
  const testsupport::Rgb atQuarter = testsupport::colourAt(*picture, *quarter);
  EXPECT_NEAR(atQuarter.r, 64, 20) << "the rest of the photo as it was";
  EXPECT_NEAR(atQuarter.b, 128, 12);
  closeWindow(*child);
}

// The share of pixels in which any channel differs by more than a little.
double differingShare(const platform::PlatformImage& a, const platform::PlatformImage& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1;
  long differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const std::array<uint8_t, 4> p = a.pixel(x, y), q = b.pixel(x, y);
      for (size_t channel = 0; channel < p.size(); ++channel) {
        if (std::abs(int(p[channel]) - int(q[channel])) > 24) {
          ++differing;
          break;
        }
      }
    }
  }
  return double(differing) / (double(a.width()) * a.height());
}

// A second start hands over a file that is no photo while a photo is open: the alert says so and,
// once closed, the window shows the photo as before, with no input in between.
TEST_F(ProgramEndToEnd, AFileThatIsNoPhotoHandedOverBySecondStartLeavesThePhotoOnScreen) {
  std::unique_ptr<DrivenProcess> child = startMendora({photo});
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Object, screenshotPath("handed_before.png")));
  const auto before = testsupport::screenshot(*child, screenshotPath("handed_before.png"));
  ASSERT_TRUE(before);

  const std::string text = folder.file("text.jpg");
  std::ofstream(text) << "This is a text, not a photo.\n";
  {
    DrivenProcess second(MENDORA_PROGRAM, {text}, testsupport::offscreenProgramEnvironment(folder.path()));
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitForExit(), 0) << "the second start handed its file over and ended";
  }
  ASSERT_TRUE(child->waitForMarker("opening failed")) << child->transcript();
  ASSERT_TRUE(child->perform("wait-text This file cannot be opened.")) << child->transcript();
  ASSERT_TRUE(child->perform("click-text OK") && child->perform("wait-text-gone This file cannot be opened."))
      << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Object, screenshotPath("handed_after.png")))
      << "the photo is on screen again";
  const auto after = testsupport::screenshot(*child, screenshotPath("handed_after.png"));
  ASSERT_TRUE(after);
  EXPECT_LT(differingShare(*before, *after), 0.01) << "the window as before the hand-over";
  closeWindow(*child);
}

// Files handed over by a second start that are not whole photos: one that is no photo at all is
// refused, one cut short (a download that stopped) opens with what could be read and the person is
// told it is damaged. Escape closes either alert, as its only button does.
TEST_F(ProgramEndToEnd, ADamagedPhotoOpensWithAWarningAndEscapeClosesTheAlertsOfBadFiles) {
  std::unique_ptr<DrivenProcess> child = startMendora({photo});
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  const auto handOver = [this](const std::string& file) {
    DrivenProcess second(MENDORA_PROGRAM, {file}, testsupport::offscreenProgramEnvironment(folder.path()));
    return second.started() && second.waitForExit() == 0;
  };

  const std::string text = folder.file("text.jpg");
  std::ofstream(text) << "This is a text, not a photo.\n";
  ASSERT_TRUE(handOver(text));
  ASSERT_TRUE(child->waitForMarker("opening failed")) << child->transcript();
  ASSERT_TRUE(child->perform("wait-text This file cannot be opened.")) << child->transcript();
  ASSERT_TRUE(child->perform("key escape") && child->perform("wait-text-gone This file cannot be opened."))
      << "Escape closes the alert:\n" << child->transcript();

  // The first quarter of the photo's file: the rows above where it ends decode, the rest is grey.
  std::ifstream whole(photo, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  const std::string cut = folder.file("cut.jpg");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 4);
  ASSERT_TRUE(handOver(cut));
  ASSERT_TRUE(child->waitForMarker("loaded")) << "the damaged photo opens:\n" << child->transcript();
  const std::string kDamaged = "The file is damaged: only part of the photo could be read.";
  ASSERT_TRUE(child->perform("wait-text " + kDamaged)) << child->transcript();
  ASSERT_TRUE(child->perform("wait-still"));
  EXPECT_TRUE(testsupport::screenshot(*child, screenshotPath("damaged_alert.png")));
  ASSERT_TRUE(child->perform("key escape") && child->perform("wait-text-gone " + kDamaged))
      << "Escape closes the alert:\n" << child->transcript();
  closeWindow(*child);
}

}  // namespace
}  // namespace program_end_to_end_test
