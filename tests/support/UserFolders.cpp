// Test executables' user folders: settings, the undo store, the temporary folder, data and caches in
// a folder of their own, so that no test reads or writes the user's real ones; and a stand-in
// xdg-open first on PATH, so that no test opens this machine's browser or file manager. The folders
// take the program's name, fixed before any test runs. Every test executable gets this source (see
// mendora_test_area).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ProgramName.h"
#include "tests/support/ProgramNameTestApi.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XdgOpenStandIn.h"

namespace {

class UserFoldersEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    platform::ProgramName::fix(ProgramNameTestApi::KTestsProgramName);
    keepCaches();
    m_folder = std::make_unique<testsupport::TemporaryFolder>();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      setenv(name, m_folder->file(name).c_str(), 1);
    const std::string standIns = m_folder->file("stand-ins");
    testsupport::writeXdgOpenStandIn(standIns);
    const char* path = std::getenv("PATH");
    setenv("PATH", (path && path[0] ? standIns + ":" + path : standIns).c_str(), 1);
  }
  void TearDown() override { m_folder.reset(); }

 private:
  // Mesa's compiled shaders and GStreamer's list of plug-ins stay below the caches folder they were
  // in, or every test process would compile the shaders again and have GStreamer load every plug-in
  // to list them (seconds of CPU in each process that plays a video). Child processes inherit both.
  static void keepCaches() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string caches;
    if (cacheHome && cacheHome[0] == '/') {
      caches = cacheHome;
    } else if (home && home[0]) {
      caches = std::string(home) + "/.cache";
    } else {
      return;
    }
    setenv("MESA_SHADER_CACHE_DIR", (caches + "/mesa_shader_cache").c_str(), 0);
    // GStreamer writes the list to a file of its own beside it and renames it into place, so
    // processes running side by side read either the old list or the new one.
    if (!std::getenv("GST_REGISTRY"))
      setenv("GST_REGISTRY_1_0", (caches + "/gstreamer-1.0/mendora-tests-registry.bin").c_str(), 0);
  }

  std::unique_ptr<testsupport::TemporaryFolder> m_folder;
};

testing::Environment* const g_userFolders = testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);

}  // namespace
