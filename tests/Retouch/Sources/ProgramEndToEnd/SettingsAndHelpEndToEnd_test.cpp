// The start screen's Info from the real program, driven as a person does, with a stand-in desktop
// portal on a session bus of the test's own: the Settings & Help table, the store page handed to the
// browser and the support mail handed to the mail program; and without a portal, the store page
// handed to the stand-in xdg-open, whose failure the person is told.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XdgOpenStandIn.h"

namespace settings_and_help_end_to_end_test {
namespace {

using testsupport::DrivenProcess;

// The start screen's information button.
constexpr int kInfoButtonTag = 2;

class SettingsAndHelpEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PortalTestBus::daemonInstalled()) GTEST_SKIP() << "dbus-daemon is not installed";
    bus = std::make_unique<testsupport::PortalTestBus>(busFolder.path());
    ASSERT_TRUE(bus->started());
    if (withPortal()) {
      ASSERT_TRUE(bus->startStandIn("0"));
    }
    // Not the first start: no welcome over the start screen.
    const std::filesystem::path config = folder.path() / "XDG_CONFIG_HOME" / "mendora";
    std::filesystem::create_directories(config);
    platform::UserDefaults defaults((config / "defaults").string());
    defaults.setObject("firstTimeOpened_4_0", platform::PropertyList::string("NO"));
    ASSERT_TRUE(defaults.synchronize());
  }

  virtual bool withPortal() const { return true; }

  // The program on a phone, its start screen shown.
  std::unique_ptr<DrivenProcess> startAtStartScreen(const std::vector<std::pair<std::string, std::string>>& more = {}) {
    auto environment = testsupport::offscreenProgramEnvironment(folder.path());
    environment.emplace_back("MENDORA_DEVICE_PROFILE", "phone 375x667@2");
    environment.insert(environment.end(), more.begin(), more.end());
    auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{}, environment);
    EXPECT_TRUE(child->started());
    EXPECT_TRUE(child->perform("wait-text Tutorials") && child->perform("wait-still")) << child->transcript();
    return child;
  }

  // The same with its Settings & Help table opened by the information button.
  std::unique_ptr<DrivenProcess> startAtInfo(const std::vector<std::pair<std::string, std::string>>& more = {}) {
    std::unique_ptr<DrivenProcess> child = startAtStartScreen(more);
    EXPECT_TRUE(child->perform("click-tag " + std::to_string(kInfoButtonTag))) << child->transcript();
    EXPECT_TRUE(child->perform("wait-text Support and Feedback") && child->perform("wait-still"))
        << "the table:\n" << child->transcript();
    testsupport::screenshot(*child, testsupport::screenshotPath(folder.path(), "settings_and_help_table.png"));
    return child;
  }

  // The stand-in's calls once count of them have come and been answered (within a limit stretched
  // by the machine's load), and the program has come to rest after them: a second call the same
  // click made would have come by then.
  std::vector<std::string> portalCalls(DrivenProcess& child, size_t count) const {
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    while ((bus->logLines().size() < count || bus->answerLines().size() < count) && !deadline.passed())
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(child.perform("wait-still")) << child.transcript();
    return bus->logLines();
  }

  static void quit(DrivenProcess& child) {
    ASSERT_TRUE(child.send("quit"));
    EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
  }

  testsupport::TemporaryFolder folder;
  testsupport::TemporaryFolder busFolder;
  std::unique_ptr<testsupport::PortalTestBus> bus;
};

// The word beside the information button, out of its span, is what a person reads and clicks.
TEST_F(SettingsAndHelpEndToEnd, AClickOnTheWordInfoOpensTheTable) {
  std::unique_ptr<DrivenProcess> child = startAtStartScreen();
  ASSERT_TRUE(child->perform("click-text info")) << child->transcript();
  ASSERT_TRUE(child->perform("wait-text Support and Feedback")) << "the table:\n" << child->transcript();
  ASSERT_TRUE(child->perform("wait-still"));
  testsupport::screenshot(*child, testsupport::screenshotPath(folder.path(), "settings_and_help_by_the_word.png"));
  quit(*child);
}

TEST_F(SettingsAndHelpEndToEnd, RateAndReviewHandsTheBrowserTheStorePageOnce) {
  std::unique_ptr<DrivenProcess> child = startAtInfo();
  ASSERT_TRUE(child->perform("click-text Rate & Review")) << child->transcript();
  const std::vector<std::string> calls = portalCalls(*child, 1);
  quit(*child);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("OpenURI ('', 'https://apps.mendora.example/mendora', {", 0), 0u) << calls[0];
}

TEST_F(SettingsAndHelpEndToEnd, ReportAProblemHandsTheMailProgramTheSupportMail) {
  std::unique_ptr<DrivenProcess> child = startAtInfo();
  ASSERT_TRUE(child->perform("click-text Report a Problem")) << child->transcript();
  const std::vector<std::string> calls = portalCalls(*child, 1);
  quit(*child);
  ASSERT_EQ(calls.size(), 1u);
  const std::string& mail = calls[0];
  EXPECT_EQ(mail.rfind("ComposeEmail ('', {", 0), 0u) << mail;
  EXPECT_NE(mail.find("'addresses': <['support@mendora.example']>"), std::string::npos) << mail;
  EXPECT_NE(mail.find("'subject': <'Mendora  support'>"), std::string::npos) << mail;
  EXPECT_NE(mail.find("'body': <'\\n\\n\\n\\n========================\\nDevice platform: Linux\\nSystem version: "),
            std::string::npos)
      << mail;
  EXPECT_NE(mail.find("\\nApplication: Mendora \\nApplication version: "), std::string::npos) << mail;
  EXPECT_NE(mail.find("\\n========================'>"), std::string::npos) << mail;
}

// The session bus has no portal on it: links go to the stand-in xdg-open.
class SettingsAndHelpWithoutPortal : public SettingsAndHelpEndToEnd {
 protected:
  bool withPortal() const override { return false; }
};

TEST_F(SettingsAndHelpWithoutPortal, RateAndReviewGoesToXdgOpenAndItsFailureIsTold) {
  constexpr const char* kStorePage = "https://apps.mendora.example/mendora";
  const std::string record = folder.file("xdg-open.log");
  {
    std::unique_ptr<DrivenProcess> child = startAtInfo({{testsupport::KXdgOpenStandInLog, record}});
    ASSERT_TRUE(child->perform("click-text Rate & Review")) << child->transcript();
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(20));
    while (!std::filesystem::exists(record) && !deadline.passed())
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(child->perform(std::string("wait-text ") + kStorePage + " could not be opened.", std::chrono::seconds(3)))
        << "nothing to tell";
    // The window closed; the driver still waits for the alert and takes no other command.
    child->kill(SIGTERM);
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
  std::ifstream recorded(record);
  std::vector<std::string> arguments;
  for (std::string line; std::getline(recorded, line);) arguments.push_back(line);
  EXPECT_EQ(arguments, std::vector<std::string>{kStorePage}) << "xdg-open got the store page alone";

  std::unique_ptr<DrivenProcess> child = startAtInfo({{testsupport::KXdgOpenStandInStatus, "4"}});
  ASSERT_TRUE(child->perform("click-text Rate & Review")) << child->transcript();
  EXPECT_TRUE(child->perform(std::string("wait-text ") + kStorePage + " could not be opened."))
      << "the person is told:\n" << child->transcript();
  // For a person to look at, once the alert has slid in.
  ASSERT_TRUE(child->perform("wait-still"));
  testsupport::screenshot(*child, testsupport::screenshotPath(folder.path(), "settings_and_help_cannot_open.png"));
  quit(*child);
}

}  // namespace
}  // namespace settings_and_help_end_to_end_test
