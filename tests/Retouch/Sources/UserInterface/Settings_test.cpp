// Settings: the first launch's values and flags, presence-only flags, reading back at later
// launches, the engine's program-setting index, and the device's image sizes at every launch.
#include "Retouch/Sources/UserInterface/Settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/PropertyListXml.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::PropertyList;
using platform::UserInterfaceIdiom;

// The default device for a launch: a tablet at 1024 by 768 with a scale of 2, whose first-launch
// hint offsets are -320 and -200.
const platform::DeviceProfile KRetinaTablet =
    SysInfoTestApi::profile(UserInterfaceIdiom::Pad, 1024, 768, 2);

// Every launch in a test shares one temporary folder: the user-defaults file lives there, and so
// does the bundle's Info.plist, whose CFBundleVersion "7" a fresh install stores under "Version".
class SettingsTest : public testing::Test {
 protected:
  SettingsTest() : bundle(folder.path().string(), "en") {
    platform::writePropertyListFile(folder.file("Info.plist"),
                                    PropertyList::dictionary({{"CFBundleVersion", PropertyList::string("7")}}));
  }

  // One launch of the program over the same user-defaults file.
  std::unique_ptr<Settings> launch(const platform::DeviceProfile& profile = KRetinaTablet) {
    // Each launch's SysInfo is kept for the whole test, because the Settings made from it holds a
    // reference to it. Only the unique_ptrs move when the vector grows, so the objects they own
    // stay where they are.
    devices.push_back(std::make_unique<SysInfo>(profile));
    // A new UserDefaults over the same file reads the values the earlier launches wrote, as a new
    // process would. From here on, `defaults` is the store of this latest launch.
    defaults = std::make_unique<platform::UserDefaults>(folder.file("defaults"));
    return std::make_unique<Settings>(*defaults, *devices.back(), bundle);
  }

  testsupport::TemporaryFolder folder;
  platform::Bundle bundle;
  std::vector<std::unique_ptr<SysInfo>> devices;
  std::unique_ptr<platform::UserDefaults> defaults;
};

// Pointers to Settings' const bool getters, so one loop can check every first-launch flag. The
// fresh-install test expects each of them to be true.
bool (Settings::*const KFlags[])() const = {
    &Settings::isFirstLaunch, &Settings::isFirstLaunchInVersion_2, &Settings::isFluryFirstLaunch,
    &Settings::isGalleryButtonFirstLaunch, &Settings::isRetouchFirstLaunch, &Settings::isRetouchMenuFirstLaunch,
    &Settings::isCloneStampMenuFirstLaunch, &Settings::isRetouchQuickMode, &Settings::isPhotoFirstLaunch,
    &Settings::isRetouchLeftMenuFirstLaunch, &Settings::isRetouchBrushRightPanelFirstLaunch,
    &Settings::isRetouchEraserRightPanelFirstLaunch, &Settings::isRetouchSingleTapFirstLaunch,
    &Settings::isCloneLeftMenuFirstLaunch, &Settings::isCloneBrushRightPanelFirstLaunch,
    &Settings::isCloneEraserRightPanelFirstLaunch,
};

TEST_F(SettingsTest, AFreshInstallSetsEveryFlagAndStoresEveryProgramSetting) {
  const auto settings = launch();
  // `.*` binds more loosely than a call, so the inner parentheses are needed to call the getter
  // through its member pointer.
  for (const auto flag : KFlags) EXPECT_TRUE(((*settings).*flag)());
  // -1 stands for "no last session".
  EXPECT_EQ(settings->lastSessionId(), -1);

  EXPECT_EQ(defaults->objectForKey("FirstLaunch").kind(), PropertyList::Kind::Date);
  EXPECT_EQ(defaults->stringForKey("Version"), "7");
  for (const char* key : {"SendInfo", "AlwaysMaxResolution", "ShowExifOnHold", "ShowTooltips", "HistoryEnabled",
                          "HideMenuOnDrawing", "AllowUncropping", "ShowApplyDialog", "ShowUnapplidedChangesDialog",
                          "HintOffsetX", "HintOffsetY", "LastSessionId", "MaxImageSizeInMegapixelsSupported",
                          "SupportedImageSizesInMegapixels"}) {
    EXPECT_TRUE(defaults->hasValue(key)) << key;
  }
  // The selections are not written at the first launch. They are written only once a setter
  // changes them (see ASelectionSetToItsCurrentValueWritesNothing).
  for (const char* key : {"SelectedFilter", "SelectedTexture", "SelectedFrame"}) EXPECT_FALSE(defaults->hasValue(key)) << key;
  // A second UserDefaults reads the file itself, which shows that the value reached the disk and
  // is not only held in memory.
  EXPECT_EQ(platform::UserDefaults(folder.file("defaults")).integerForKey("LastSessionId"), -1) << "on disk";

  // The engine's index: 0 EXIF on hold, 1 send info, 2 max resolution, 3 tooltips, 4 history,
  // 5 hide menus, 6 uncropping; anything else NO.
  const std::pair<int, bool> programSettings[] = {{0, false}, {1, false}, {2, true}, {3, true},  {4, true},
                                                  {5, true},  {6, true},  {7, false}, {-1, false}};
  // Indices 7 and -1 lie outside the engine's table and read as false, as the comment above says.
  // At the first launch, EXIF on hold and send info are NO and the other five are YES.
  for (const auto& [index, value] : programSettings) EXPECT_EQ(settings->getValueForProgramSetting(index), value) << index;
}

// Retina tablet -320/-200, retina phone -200/-100. Both scale-1 devices get -120/-70, whichever
// idiom they have.
TEST_F(SettingsTest, FirstLaunchHintOffsetsFollowTheDisplay) {
  struct Case {
    platform::DeviceProfile profile;
    int x, y;
  };
  const Case cases[] = {
      {KRetinaTablet, -320, -200},
      {SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 375, 667, 2), -200, -100},
      {SysInfoTestApi::profile(UserInterfaceIdiom::Pad, 1024, 768, 1), -120, -70},
      {SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 480, 1), -120, -70},
  };
  for (const Case& c : cases) {
    // Removing the defaults file makes each case a first launch again, so the offsets are computed
    // for that case's display.
    std::filesystem::remove(folder.file("defaults"));
    const auto settings = launch(c.profile);
    EXPECT_EQ(settings->hintOffsetX(), c.x) << c.profile.screenWidth << "@" << c.profile.scale;
    EXPECT_EQ(settings->hintOffsetY(), c.y) << c.profile.screenWidth << "@" << c.profile.scale;
  }
}

// A flag is true only while its key is absent. The next launch reads any stored value, false or
// true, as "not the first time".
TEST_F(SettingsTest, FlagsCountByPresenceSoWritingEitherValueClearsThem) {
  launch()->setIsPhotoFirstLaunch(false);
  auto second = launch();
  EXPECT_FALSE(second->isFirstLaunch());
  EXPECT_FALSE(second->isPhotoFirstLaunch());
  EXPECT_TRUE(second->isRetouchFirstLaunch()) << "other flags stay until written";
  // Inside the same launch, the getter returns the value just set, even though the key now exists.
  second->setIsRetouchFirstLaunch(true);
  EXPECT_TRUE(second->isRetouchFirstLaunch()) << "the property holds what was set";
  // At the next launch, the stored YES is simply a present key, so the flag reads false.
  EXPECT_FALSE(launch()->isRetouchFirstLaunch()) << "a stored YES clears the flag as well";
}

TEST_F(SettingsTest, ChangesAreWrittenAtOnceAndReadAtTheNextLaunch) {
  {
    const auto settings = launch();
    settings->setShowTooltips(false);
    settings->setShowExifOnHold(true);
    settings->setAllowUncropping(5);
    EXPECT_TRUE(settings->getValueForProgramSetting(6)) << "any non-zero value";
    settings->setShowApplyDialog(true);
    settings->setAlwaysShowUnapplidedChangesDialog(true);
    settings->setHintOffsetX(-7);
    settings->setLastSessionId(12);
    settings->setSelectedFilter(3);
    settings->setSelectedTexture(4);
  }
  const auto settings = launch();
  EXPECT_FALSE(settings->showTooltips());
  EXPECT_TRUE(settings->getValueForProgramSetting(0));
  EXPECT_TRUE(settings->getValueForProgramSetting(6));
  EXPECT_TRUE(settings->showApplyDialog());
  EXPECT_TRUE(settings->alwaysShowUnapplidedChangesDialog());
  EXPECT_EQ(settings->hintOffsetX(), -7);
  // hintOffsetY was never set, so it keeps the first-launch value for the retina tablet.
  EXPECT_EQ(settings->hintOffsetY(), -200);
  EXPECT_EQ(settings->lastSessionId(), 12);
  EXPECT_EQ(settings->selectedFilter(), 3);
  // The texture was written but is not read back at start-up, so it reads 0. The filter, by
  // contrast, reads back 3.
  EXPECT_EQ(settings->selectedTexture(), 0) << "not loaded at start-up";

  settings->setAllowUncropping(0);
  EXPECT_FALSE(settings->getValueForProgramSetting(6));
  // The keys are removed through this launch's store, so the next launch finds them missing and
  // falls back to its defaults.
  defaults->removeObject("ShowExifOnHold");
  defaults->removeObject("HintOffsetX");
  defaults->removeObject("LastSessionId");
  const auto withMissingKeys = launch();
  EXPECT_FALSE(withMissingKeys->showExifOnHold()) << "a missing key reads as NO";
  EXPECT_EQ(withMissingKeys->hintOffsetX(), 0) << "a missing key reads as 0";
  EXPECT_EQ(withMissingKeys->lastSessionId(), -1) << "no last session, as the session store reads it";
}

// The selections start at 0, so setting 0 writes no key. A different value, such as 2, is written
// at once.
TEST_F(SettingsTest, ASelectionSetToItsCurrentValueWritesNothing) {
  const auto settings = launch();
  settings->setSelectedFilter(0);
  settings->setSelectedFrame(0);
  EXPECT_FALSE(defaults->hasValue("SelectedFilter"));
  EXPECT_FALSE(defaults->hasValue("SelectedFrame"));
  settings->setSelectedFilter(2);
  EXPECT_EQ(defaults->integerForKey("SelectedFilter"), 2);
}

// Every case reuses the same defaults file, and nothing is removed between cases. Only the model
// string changes, so the sizes and maximum must be recomputed from the device at each launch
// rather than read back.
TEST_F(SettingsTest, ImageSizesFollowTheDeviceAtEveryLaunch) {
  struct Case {
    const char* model;
    std::vector<float> sizes;
    float maximum;
  };
  const Case cases[] = {
      {"iPad2,5", {5, 8, 10, 12, 15}, 12},
      {"iPhone3,2", {8, 12, 16, 25, 36}, 25},
      {"iPhone1,2", {1, 2, 3.2f, 5}, 3.2f},
      {"iPhone4,1", {3, 5, 8, 10}, 8},
      {"iPod5,1", {2, 5, 8, 10}, 8},
      {"x86_64", {12, 16, 25, 36}, 25},
  };
  // The same user defaults move from device to device: the sizes are recomputed each time.
  for (const Case& c : cases) {
    platform::DeviceProfile profile = KRetinaTablet;
    profile.model = c.model;
    const auto settings = launch(profile);
    EXPECT_EQ(settings->supportedImageSizesInMegapixels(), c.sizes) << c.model;
    EXPECT_FLOAT_EQ(settings->maxImageSizeInMegapixelsSupported(), c.maximum) << c.model;
    // The maximum is stored as well as returned, and the stored array has as many entries as the
    // returned list.
    EXPECT_FLOAT_EQ(defaults->floatForKey("MaxImageSizeInMegapixelsSupported"), c.maximum) << c.model;
    EXPECT_EQ(defaults->arrayForKey("SupportedImageSizesInMegapixels").size(), c.sizes.size()) << c.model;
  }
}

}  // namespace
