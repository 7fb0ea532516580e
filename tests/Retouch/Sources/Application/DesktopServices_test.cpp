// The delegate's desktop services: the quick actions kept out of the user's entry from a build tree, the store created by the save at termination.
#include "Retouch/Sources/Application/DesktopServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DesktopShortcuts.h"

namespace desktop_services_test {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(DesktopServices, QuickActionsFromABuildTreeLeaveTheUsersEntryAlone) {
  // This test runs from the build tree, as a developer's program does: its path must not reach
  // the user's menu.
  std::filesystem::create_directories(std::filesystem::path(platform::userDesktopEntryPath()).parent_path());
  { std::ofstream(platform::userDesktopEntryPath()) << "the installed program's entry\n"; }
  desktopServices().installQuickActions(createShortcuts(true));
  EXPECT_EQ(readAll(platform::userDesktopEntryPath()), "the installed program's entry\n");
  std::filesystem::remove(platform::userDesktopEntryPath());
  desktopServices().installQuickActions(createShortcuts(false));
  EXPECT_FALSE(std::filesystem::exists(platform::userDesktopEntryPath()));
}

TEST(DesktopServices, TheSaveAtTerminationCreatesTheStoreInDocuments) {
  std::filesystem::remove(persistentStorePath());
  std::string error, details;
  EXPECT_TRUE(desktopServices().saveContext(error, details)) << error << " " << details;
  EXPECT_TRUE(std::filesystem::is_regular_file(persistentStorePath()));
  EXPECT_EQ(std::filesystem::path(persistentStorePath()).filename(), "Mendora.sqlite");
  EXPECT_EQ(std::filesystem::path(persistentStorePath()).parent_path().filename(), "Documents");
}

TEST(DesktopServices, AStoreThatCannotBeOpenedAnswersWithItsErrorAndDetails) {
  std::filesystem::remove(persistentStorePath());
  { std::ofstream(persistentStorePath()) << "not a database, long enough to have a header of its own...........................................................";}
  std::string error, details;
  EXPECT_FALSE(desktopServices().saveContext(error, details));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(details.empty());
  std::filesystem::remove(persistentStorePath());
}

}  // namespace
}  // namespace desktop_services_test
