// The desktop entry: actions in the given order, Exec lines that hand the action over, values
// escaped for desktop readers, and the user's copy replaced as a whole.
#include "platform/DesktopShortcuts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::DesktopAction;

// Each brace list gives an action's type, title and icon; the expected texts below show them as
// the section name "[Desktop Action type]", the Name key and the Icon key.
const DesktopAction KContinue{"last-edited", "Continue editing photo", "shortcut_continue"};
const DesktopAction KOpen{"new-work", "Open new photo", "shortcut_open"};

// Every generated entry starts with this exact text. Its Exec line carries the program path, so it
// matches only entries built for the same path as the tests below.
constexpr char KEntryHead[] =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Mendora\n"
    "GenericName=Photo retouching\n"
    "Comment=Remove objects, wires and blemishes from photos\n"
    "Icon=mendora\n"
    "Exec=/usr/bin/mendora %f\n"
    "Terminal=false\n"
    "MimeType=image/jpeg;image/png;image/tiff;\n"
    "Categories=Graphics;2DGraphics;RasterGraphics;Photography;\n";

// Sections follow the order of the vector passed in. The Actions key lists the types in that same
// order, each ended by a semicolon: {KContinue, KOpen} gives "last-edited;new-work;".
TEST(DesktopEntry, ActionsAreWrittenInTheGivenOrder) {
  EXPECT_EQ(platform::desktopEntryText("/usr/bin/mendora", {KOpen}).value(),
            std::string(KEntryHead) +
                "Actions=new-work;\n"
                "\n[Desktop Action new-work]\nName=Open new photo\nIcon=shortcut_open\n"
                "Exec=/usr/bin/mendora --action new-work\n");
  EXPECT_EQ(platform::desktopEntryText("/usr/bin/mendora", {KContinue, KOpen}).value(),
            std::string(KEntryHead) +
                "Actions=last-edited;new-work;\n"
                "\n[Desktop Action last-edited]\nName=Continue editing photo\nIcon=shortcut_continue\n"
                "Exec=/usr/bin/mendora --action last-edited\n"
                "\n[Desktop Action new-work]\nName=Open new photo\nIcon=shortcut_open\n"
                "Exec=/usr/bin/mendora --action new-work\n");
  // With an empty list the text equals the head exactly, so no Actions key and no trailing blank
  // line are added.
  EXPECT_EQ(platform::desktopEntryText("/usr/bin/mendora", {}).value(), KEntryHead) << "no actions, no Actions key";
}

TEST(DesktopEntry, TheInstalledEntryIsTheOneWrittenForTheProgramOnThePath) {
  // The shipped resource file must equal, byte for byte, the text generated for a bare program
  // name and one action with an empty icon. Any change to the generator's output also has to be
  // made in that file.
  const auto installed = platform::readWholeFile(MENDORA_RESOURCES_DIR "/mendora.desktop");
  ASSERT_TRUE(installed.has_value());
  EXPECT_EQ(platform::desktopEntryText("mendora", {{"new-work", "Open new photo", ""}}).value(), *installed);
}

// Each odd character in the program path exercises one rule. The space forces quoting, '$', '"',
// '\' and '`' get a backslash inside the quotes, and '%' is doubled.
TEST(DesktopEntry, ValuesAndExecArgumentsAreEscaped) {
  const auto text = platform::desktopEntryText("/opt/My Apps/$HOME/a\"b\\c`d%e",
                                               {{"new-work", " Öffnen\tneu\nC:\\Fotos", "/icons/a b.png"}});
  ASSERT_TRUE(text.has_value());
  // Quoted for the Exec rules ('"', '`', '$', '\' behind a backslash, '%' doubled), then every
  // backslash doubled again as in any string value.
  EXPECT_NE(text->find("Exec=\"/opt/My Apps/\\\\$HOME/a\\\\\"b\\\\\\\\c\\\\`d%%e\" %f\n"), std::string::npos) << *text;
  // Each action's Exec line starts with the same quoted program, followed by "--action" and the
  // type instead of %f.
  EXPECT_NE(text->find("Exec=\"/opt/My Apps/\\\\$HOME/a\\\\\"b\\\\\\\\c\\\\`d%%e\" --action new-work\n"),
            std::string::npos);
  // In the Name value the leading space becomes \s, the tab \t, the newline \n and the backslash
  // \\. Non-ASCII letters pass through unchanged.
  EXPECT_NE(text->find("Name=\\sÖffnen\\tneu\\nC:\\\\Fotos\n"), std::string::npos);
  // The icon path keeps its inner space as it is; only the leading space of the Name is shown
  // turned into \s.
  EXPECT_NE(text->find("Icon=/icons/a b.png\n"), std::string::npos);
}

TEST(DesktopEntry, AnActionTypeThatIsNoIdentifierIsRefused) {
  // The type becomes both a section name and an item of the semicolon-separated Actions list. So
  // an empty type, or one holding a space, ']', ';' or a newline, makes the whole entry come back
  // without a value.
  for (const std::string type : {"", "new work", "a]b", "x;y", "new\nwork"}) {
    EXPECT_FALSE(platform::desktopEntryText("mendora", {{type, "Title", ""}}).has_value()) << type;
  }
}

TEST(DesktopEntry, TheUsersEntryIsReplacedWholeInTheDataFolder) {
  testsupport::TemporaryFolder folder;
  // With XDG_DATA_HOME pointed at the temporary folder, the user's entry lands in its applications
  // subfolder, as the path check confirms. The scoped variable is restored when the test ends.
  testsupport::ScopedEnvironment data("XDG_DATA_HOME", folder.path().c_str());
  const std::string path = folder.file("applications/mendora.desktop");
  EXPECT_EQ(platform::userDesktopEntryPath(), path);
  // This test program stands for an installed one: the prefix is its own folder.
  const std::string prefix = std::filesystem::path(platform::executablePath()).parent_path().string();

  // The prefix is the test program's own folder, so the program counts as installed and the write
  // goes through.
  ASSERT_TRUE(platform::writeUserDesktopEntry({KContinue, KOpen}, prefix));
  const std::string twoActions = testsupport::readFileText(path);
  EXPECT_NE(twoActions.find("Actions=last-edited;new-work;\n"), std::string::npos);
  EXPECT_NE(twoActions.find(" --action last-edited\n"), std::string::npos);

  // A write with no actions replaces the file whole rather than editing it, so none of the first
  // write's action sections remain.
  ASSERT_TRUE(platform::writeUserDesktopEntry({}, prefix));
  const std::string none = testsupport::readFileText(path);
  EXPECT_EQ(none.find("Actions="), std::string::npos);
  EXPECT_EQ(none.find("[Desktop Action"), std::string::npos);
  EXPECT_NE(none.find("Exec="), std::string::npos);
  // The data folder holds only applications, and that folder holds only the entry, so writing
  // leaves no temporary file beside it.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"applications"});
  const auto written = std::filesystem::directory_iterator(folder.path() / "applications");
  EXPECT_EQ(std::distance(begin(written), end(written)), 1) << "nothing left beside the entry";

  // Run from outside the prefix (a build tree): the user's entry stays as it was.
  EXPECT_FALSE(platform::writeUserDesktopEntry({KContinue, KOpen}, folder.file("elsewhere")));
  // A refused write returns false and leaves the earlier content byte for byte.
  EXPECT_EQ(testsupport::readFileText(path), none);
}

TEST(DesktopEntry, AProgramIsInstalledOnlyInsideThePrefix) {
  struct Case {
    const char* program;
    const char* prefix;
    bool installed;
  };
  // A program is installed only when its path lies strictly below the prefix. A trailing slash on
  // the prefix changes nothing, and a bare string prefix such as "/usr/loc" does not count. A path
  // leaving the prefix through "..", the prefix itself, and any path under an empty prefix are all
  // outside.
  const Case cases[] = {
      {"/usr/local/lib/mendora/mendora", "/usr/local", true},
      {"/usr/local/lib/mendora/mendora", "/usr/local/", true},
      {"/usr/local/lib/mendora/mendora", "/usr/loc", false},
      {"/home/me/src/mendora/build/mendora", "/usr/local", false},
      {"/usr/local/../home/me/build/mendora", "/usr/local", false},
      {"/usr/local", "/usr/local", false},
      {"/usr/local/lib/mendora/mendora", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::isInstalledProgram(c.program, c.prefix), c.installed) << c.program << " in " << c.prefix;
}

}  // namespace
