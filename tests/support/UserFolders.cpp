// Test executables' user folders: settings, the undo store and the temporary folder in a folder of their own (add this source to an executable).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/TemporaryFolder.h"

namespace {

class UserFoldersEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    m_folder = std::make_unique<testsupport::TemporaryFolder>();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      setenv(name, m_folder->file(name).c_str(), 1);
  }
  void TearDown() override { m_folder.reset(); }

 private:
  std::unique_ptr<testsupport::TemporaryFolder> m_folder;
};

testing::Environment* const g_userFolders = testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);

}  // namespace
