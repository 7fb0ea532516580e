// The delegate's desktop services: the quick actions in the user's desktop entry, the store created by the save at termination.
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

TEST(DesktopServices, QuickActionsAreWrittenIntoTheUsersEntryInTheirOrder) {
  desktopServices().installQuickActions(createShortcuts(true));
  const std::string entry = readAll(platform::userDesktopEntryPath());
  const size_t continueAt = entry.find("Continue editing photo");
  const size_t openAt = entry.find("Open new photo");
  ASSERT_NE(continueAt, std::string::npos) << entry;
  ASSERT_NE(openAt, std::string::npos) << entry;
  EXPECT_LT(continueAt, openAt) << "last-edited first";
  EXPECT_NE(entry.find("shortcut_continue"), std::string::npos);

  desktopServices().installQuickActions(createShortcuts(false));
  const std::string rewritten = readAll(platform::userDesktopEntryPath());
  EXPECT_EQ(rewritten.find("Continue editing photo"), std::string::npos) << "the old actions were replaced";
  EXPECT_NE(rewritten.find("Open new photo"), std::string::npos);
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
