// Two sendalix-host windows at once, as on a desktop without a device profile: each keeps and undoes its own edit, sessions of ended windows go, the program's settings and session stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/DrivenScreen.h"
#include "tests/support/EndedProcess.h"
#include "tests/support/ProgramsOwnFiles.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace sendalix_host_process_sessions_test {
namespace {

namespace fs = std::filesystem;
using testsupport::DrivenProcess;

constexpr std::chrono::seconds KProcessSessionsClickWait{30};
constexpr int KProcessSessionsPhotoWidth = 640;
constexpr int KProcessSessionsPhotoHeight = 480;
class SendalixHostProcessSessions : public testing::Test {
 protected:
  fs::path plugInTemporaryFolder() const { return folder.path() / "XDG_STATE_HOME/sendalix/tmp"; }

  // A host on a photo of its own, its photo shown; no device profile in its environment, as on a
  // person's desktop, so its settings are read for it.
  std::unique_ptr<DrivenProcess> startHost(const std::string& name) {
    const std::string photo = folder.file(name + ".jpg");
    EXPECT_TRUE(testsupport::writeSmoothJpeg(photo, KProcessSessionsPhotoWidth, KProcessSessionsPhotoHeight));
    auto environment = testsupport::offscreenProgramEnvironment(folder.path());
    std::erase_if(environment, [](const auto& variable) { return variable.first == "MENDORA_DEVICE_PROFILE"; });
    auto child = std::make_unique<DrivenProcess>(
        SENDALIX_HOST_PROGRAM,
        std::vector<std::string>{photo, folder.file(name + "-edited.jpg"), folder.file(name + "-edited.plist")},
        environment);
    EXPECT_TRUE(child->started());
    EXPECT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
    return child;
  }
  // Whether the removal tool has marks to remove: engine action 32.
  static std::string hasWork(DrivenProcess& child) {
    if (!child.send("action 32")) return "no answer";
    return child.waitForLine("action 32 = ").value_or("no answer");
  }
  // The removal tool chosen, a stroke across the middle third of the photo and the removal run: its
  // undo reads the tiles back from the window's undo files.
  static bool removeAcrossThePhoto(DrivenProcess& child) {
    if (!child.perform("click-text Object Removal", KProcessSessionsClickWait) || !child.perform("wait-idle")) return false;
    const auto from = testsupport::imagePoint(child, KProcessSessionsPhotoWidth / 3.0f, KProcessSessionsPhotoHeight / 2.0f);
    const auto to = testsupport::imagePoint(child, KProcessSessionsPhotoWidth * 2 / 3.0f, KProcessSessionsPhotoHeight / 2.0f);
    if (!from || !to) return false;
    char drag[128];
    std::snprintf(drag, sizeof drag, "drag %.1f %.1f %.1f %.1f 12", from->x, from->y, to->x, to->y);
    return child.perform(drag) && child.perform("wait-idle") && hasWork(child) == "action 32 = 1" &&
           child.send("process-image") && child.waitForMarker("removal done") && child.perform("wait-idle");
  }
  // The folders of the plug-in's processes' sessions, sorted.
  std::vector<std::string> processSessionFolders() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(plugInTemporaryFolder(), error), end; !error && entry != end; entry.increment(error))
      if (entry->is_directory() && entry->path().filename().string().rfind("process-", 0) == 0)
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TemporaryFolder folder;
  // An edit in the program came first.
  const testsupport::ProgramsOwnFiles programs{folder.path()};
};

TEST_F(SendalixHostProcessSessions, TwoWindowsAtOnceEachUndoTheirOwnEditAndTheProgramsFilesStayAsTheyWere) {
  // A window killed earlier left its session with the photo's tiles.
  const fs::path killedWindow =
      plugInTemporaryFolder() / ("process-" + std::to_string(testsupport::endedProcess()) + "-sessions");
  fs::create_directories(killedWindow / "sessions/session1");
  std::ofstream(killedWindow / "sessions/session1/unodata1") << "tiles";

  std::unique_ptr<DrivenProcess> first = startHost("first");
  ASSERT_TRUE(removeAcrossThePhoto(*first)) << first->transcript();
  ASSERT_EQ(hasWork(*first), "action 32 = 0") << "the removal took the marks";
  EXPECT_FALSE(fs::exists(killedWindow)) << "the ended window's sessions go at the next start";

  // The second window starts while the first is up with its edit: the first's undo files stay.
  std::unique_ptr<DrivenProcess> second = startHost("second");
  ASSERT_TRUE(removeAcrossThePhoto(*second)) << second->transcript();
  ASSERT_EQ(hasWork(*second), "action 32 = 0") << "the removal took the marks";
  EXPECT_EQ(processSessionFolders().size(), 2u) << "one folder of sessions for each window";

  for (DrivenProcess* window : {first.get(), second.get()}) {
    ASSERT_TRUE(window->perform("undo", KProcessSessionsClickWait)) << window->transcript();
    EXPECT_EQ(hasWork(*window), "action 32 = 1") << "each window's own removal is taken back, its marks with it";
  }
  for (DrivenProcess* window : {first.get(), second.get()}) {
    ASSERT_TRUE(window->perform("click-text Cancel", KProcessSessionsClickWait)) << window->transcript();
    EXPECT_EQ(window->waitForExit(), 1) << window->transcript();
  }

  EXPECT_TRUE(programs.unchanged());
}

}  // namespace
}  // namespace sendalix_host_process_sessions_test
