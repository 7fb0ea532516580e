// The addresses table of the bundle's information file: the build's own entries and the entries refused.
#include "platform/AppAddresses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Bundle.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::AppAddress;

// Every address the first test walks; each must have a non-empty value in the build's information
// file, so an address left out of this list is never checked there.
constexpr AppAddress kAppAddressesAll[] = {
    AppAddress::SupportMail,  AppAddress::StorePagePhone, AppAddress::StorePageTablet, AppAddress::MakerApplications,
    AppAddress::ProductPage,  AppAddress::MakerSite,      AppAddress::FacebookPage,    AppAddress::TwitterPage,
    AppAddress::InstagramPage, AppAddress::TutorialVideos,
    AppAddress::NewsEndpoint, AppAddress::OtherProductStorePage};

// The build's information file: every entry present and of its kind.
TEST(AppAddressesTest, TheBuildsTableHasEveryEntryWebPagesOverHttps) {
  // The template Info.plist.in is copied into a fresh folder as Info.plist, so a Bundle rooted
  // there reads the same table the build ships; MENDORA_RESOURCES_DIR is a string literal joined
  // to the file name.
  testsupport::TemporaryFolder copy;
  std::filesystem::copy_file(MENDORA_RESOURCES_DIR "/Info.plist.in", copy.path() / "Info.plist");
  const platform::Bundle built(copy.path().string(), "en");
  for (const AppAddress address : kAppAddressesAll) {
    const std::string text = platform::appAddress(built, address);
    // Names the key in any failure below, since the loop itself would not say which entry failed.
    SCOPED_TRACE(platform::appAddressKey(address));
    // ASSERT stops at the first empty entry, skipping the kind check that could only fail as well.
    ASSERT_FALSE(text.empty());
    if (address == AppAddress::SupportMail)
      EXPECT_NE(text.find('@'), std::string::npos);
    else
      EXPECT_EQ(text.rfind("https://", 0), 0u);
  }
}

// Each case builds a one-entry table and reads one address; an empty expectation means the entry
// was refused.
TEST(AppAddressesTest, EntriesOfTheWrongKindOrMissingAnswerEmpty) {
  struct Case {
    const char* entry;  // the dictionary's entry for the key, as XML
    AppAddress address;
    const char* expected;
  };
  // Only the two well-formed cases give back their text. These all answer empty: plain http,
  // another scheme, https without a host or with a space, a non-string value, the entry under
  // another key, a mailto prefix, no domain, two '@' and a name with an address in escaped angle
  // brackets.
  const Case cases[] = {
      {"<key>MakerSite</key><string>https://www.mendora.example/</string>", AppAddress::MakerSite,
       "https://www.mendora.example/"},
      {"<key>MakerSite</key><string>http://www.mendora.example/</string>", AppAddress::MakerSite, ""},
      {"<key>MakerSite</key><string>itms-apps://mendora.example/</string>", AppAddress::MakerSite, ""},
      {"<key>MakerSite</key><string>https://</string>", AppAddress::MakerSite, ""},
      {"<key>MakerSite</key><string>https://a b</string>", AppAddress::MakerSite, ""},
      {"<key>MakerSite</key><integer>1</integer>", AppAddress::MakerSite, ""},
      {"<key>ProductPage</key><string>https://www.mendora.example/</string>", AppAddress::MakerSite, ""},
      {"<key>SupportMail</key><string>help@mendora.example</string>", AppAddress::SupportMail,
       "help@mendora.example"},
      {"<key>SupportMail</key><string>mailto:help@mendora.example</string>", AppAddress::SupportMail, ""},
      {"<key>SupportMail</key><string>help@</string>", AppAddress::SupportMail, ""},
      {"<key>SupportMail</key><string>a@b@c</string>", AppAddress::SupportMail, ""},
      {"<key>SupportMail</key><string>Help &lt;help@mendora.example&gt;</string>", AppAddress::SupportMail, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    testsupport::TemporaryFolder folder;
    // The top dictionary holds MendoraAddresses with just the case's entry; the temporary ofstream
    // is flushed and closed at the end of the statement, before the Bundle reads the file.
    std::ofstream(folder.path() / "Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>MendoraAddresses</key><dict>"
        << c.entry << "</dict></dict></plist>\n";
    const platform::Bundle bundle(folder.path().string(), "en");
    EXPECT_EQ(platform::appAddress(bundle, c.address), c.expected);
  }
}

// The folder holds no Info.plist at all: the lookup answers empty rather than failing.
TEST(AppAddressesTest, ABundleWithoutTheTableAnswersEmpty) {
  testsupport::TemporaryFolder folder;
  const platform::Bundle bundle(folder.path().string(), "en");
  EXPECT_EQ(platform::appAddress(bundle, AppAddress::SupportMail), "");
}

}  // namespace
