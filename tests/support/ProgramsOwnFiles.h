// What an edit in the program leaves in a user's folders, written for a test, and whether another program's runs left it as it was.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/UserDefaults.h"
#include "tests/support/TemporaryFolder.h"

namespace testsupport {

// The program's settings, naming the session a restart continues, and that session, in the user
// folders a test gives its children (XDG_CONFIG_HOME and XDG_STATE_HOME inside one folder).
class ProgramsOwnFiles {
 public:
  static constexpr int KSession = 5;

  explicit ProgramsOwnFiles(const std::filesystem::path& userFolders)
      : m_settings(userFolders / "XDG_CONFIG_HOME/mendora/defaults"),
        m_session(userFolders / "XDG_STATE_HOME/mendora/tmp/sessions" / ("session" + std::to_string(KSession))) {
    std::filesystem::create_directories(m_settings.parent_path());
    platform::UserDefaults settings(m_settings.string());
    platform::setLastSessionId(KSession, settings);
    settings.setBool("WelcomeShown", true);
    std::filesystem::create_directories(m_session);
    std::ofstream(m_session / "main.xml") << "<the program's session/>";
    m_settingsBytes = readFileBytes(m_settings.string());
  }

  // The settings byte for byte as written, and the session still there.
  testing::AssertionResult unchanged() const {
    if (m_settingsBytes.empty()) return testing::AssertionFailure() << "no settings were written";
    const std::vector<unsigned char> now = readFileBytes(m_settings.string());
    if (now != m_settingsBytes)
      return testing::AssertionFailure() << "the program's settings changed:\n"
                                         << std::string(now.begin(), now.end());
    if (!std::filesystem::exists(m_session / "main.xml"))
      return testing::AssertionFailure() << "the program's session " << m_session << " is gone";
    return testing::AssertionSuccess();
  }

 private:
  std::filesystem::path m_settings;
  std::filesystem::path m_session;
  std::vector<unsigned char> m_settingsBytes;
};

}  // namespace testsupport
