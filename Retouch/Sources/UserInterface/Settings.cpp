// Loading the settings at start-up, the first-launch values and writing each change back.
#include "Retouch/Sources/UserInterface/Settings.h"

#include <chrono>
#include <mutex>

#include "iOSUtils/SysInfo/SysInfo.h"

namespace {

constexpr char KSendInfo[] = "SendInfo";
constexpr char KAlwaysMaxResolution[] = "AlwaysMaxResolution";
constexpr char KShowExifOnHold[] = "ShowExifOnHold";
constexpr char KShowTooltips[] = "ShowTooltips";
constexpr char KHistoryEnabled[] = "HistoryEnabled";
constexpr char KHideMenuOnDrawing[] = "HideMenuOnDrawing";
constexpr char KAllowUncropping[] = "AllowUncropping";
constexpr char KShowApplyDialog[] = "ShowApplyDialog";
constexpr char KShowUnapplidedChangesDialog[] = "ShowUnapplidedChangesDialog";
constexpr char KHintOffsetX[] = "HintOffsetX";
constexpr char KHintOffsetY[] = "HintOffsetY";
constexpr char KSelectedFilter[] = "SelectedFilter";
constexpr char KSelectedTexture[] = "SelectedTexture";
constexpr char KSelectedFrame[] = "SelectedFrame";
constexpr char KMaxImageSize[] = "MaxImageSizeInMegapixelsSupported";
constexpr char KSupportedImageSizes[] = "SupportedImageSizesInMegapixels";
constexpr char KVersion[] = "Version";
constexpr char KGalleryFirstLaunch[] = "GalleryFirstLaunch";

// The keys whose "first launch" flags the constructor sets up; a flag starts true only while its
// key has never been stored.
constexpr const char* KFirstLaunchFlagKeys[] = {
    Settings::KFirstLaunch, Settings::KFirstLaunchInVersion_2, Settings::KFluryFirstLaunch,
    Settings::KGalleryButtonFirstLaunch, Settings::KRetouchFirstLaunch, Settings::KRetouchMenuFirstLaunch,
    Settings::KCloneStampMenuFirstLaunch, Settings::KRetouchQuickMode, Settings::KPhotoFirstLaunch,
    Settings::KRetouchLeftMenuFirstLaunch, Settings::KRetouchBrushRightPanelFirstLaunch,
    Settings::KRetouchEraserRightPanelFirstLaunch, Settings::KRetouchSingleTapFirstLaunch,
    Settings::KCloneLeftMenuFirstLaunch, Settings::KCloneBrushRightPanelFirstLaunch,
    Settings::KCloneEraserRightPanelFirstLaunch,
};

// One device class's megapixel choices and the largest of them the device is allowed to open.
struct DeviceSizes {
  std::vector<float> sizes;
  float maximum;
};

// The image sizes a device of this type handles comfortably, in megapixels.
DeviceSizes sizesForDeviceType(int type) {
  // Any type not listed gets the largest choices; for example, type 9 yields the sizes 3, 5, 8 and
  // 10 with a maximum of 8, which is one of the listed sizes.
  switch (type) {
    case 2: case 7: case 8: return {{1, 2, 3.2f, 5}, 3.2f};
    case 9: case 11: return {{3, 5, 8, 10}, 8};
    case 15: return {{2, 5, 8, 10}, 8};
    case 12: case 17: return {{5, 8, 10, 12, 15}, 12};
    case 14: case 16: return {{12, 16, 25, 36}, 25};
    default: return {{8, 12, 16, 25, 36}, 25};
  }
}

// Process-wide and constant-initialised, so it exists before any code can ask for the settings.
std::mutex g_sharedSettingsLock;

}  // namespace

// The lock makes the first call build the object exactly once, even when several threads ask at
// the same time.
Settings& Settings::sharedSettings() {
  std::lock_guard lock(g_sharedSettingsLock);
  static Settings* settings = nullptr;
  if (!settings) {
    // Never deleted, so the returned reference stays valid until the process ends.
    settings = new Settings(platform::UserDefaults::standardUserDefaults(), SysInfo::sharedInfo(),
                            platform::Bundle::mainBundle());
  }
  return *settings;
}

// The defaults, device info and bundle are held by reference, so they must outlive this object.
Settings::Settings(platform::UserDefaults& defaults, const SysInfo& device, const platform::Bundle& bundle)
    : m_defaults(defaults), m_device(device), m_bundle(bundle) {
  // Must run before isFirstLaunch(): each flag is true when its key is absent from the defaults.
  for (const char* key : KFirstLaunchFlagKeys) m_firstLaunchFlags[key] = !m_defaults.hasValue(key);
  // Read on every launch, but firstLaunch() then overwrites it with false.
  m_alwaysShowUnapplidedChangesDialog = m_defaults.boolForKey(KShowUnapplidedChangesDialog);
  if (isFirstLaunch()) {
    firstLaunch();
  } else {
    laterLaunch();
  }
}

void Settings::firstLaunch() {
  // Groups the writes below into one batch on the defaults.
  platform::UserDefaults::Batch batch(m_defaults);
  // Stores a value under KFirstLaunch, so on the next launch that key exists and its flag starts
  // false.
  m_defaults.setObject(KFirstLaunch, platform::PropertyList::date(std::chrono::system_clock::now()));
  m_defaults.setObject(KVersion, platform::PropertyList::string(
                                     m_bundle.objectForInfoDictionaryKey("CFBundleVersion").stringValue()));
  m_sendInfoToFlury = false;
  m_alwaysMaxResolution = true;
  m_showExifOnHold = false;
  m_showTooltips = true;
  m_historyEnabled = true;
  m_hideMenuOnDrawing = true;
  m_allowUncropping = 1;
  m_showApplyDialog = false;
  m_alwaysShowUnapplidedChangesDialog = false;
  // Offsets for the hint: -120/-70 without a retina display, -320/-200 on a retina tablet, and
  // -200/-100 on any other retina device.
  if (!m_device.getIsRetinaDisplay()) {
    m_hintOffsetX = -120;
    m_hintOffsetY = -70;
  } else if (m_device.getIsiPadDevice()) {
    m_hintOffsetX = -320;
    m_hintOffsetY = -200;
  } else {
    m_hintOffsetX = -200;
    m_hintOffsetY = -100;
  }
  m_lastSessionId = -1;
  m_selectedFilter = 0;
  // The sizes must be computed before saveCurrentSettings() writes them out.
  calcSupportedImageSizes();
  saveCurrentSettings();
}

void Settings::laterLaunch() {
  m_sendInfoToFlury = m_defaults.boolForKey(KSendInfo);
  m_alwaysMaxResolution = m_defaults.boolForKey(KAlwaysMaxResolution);
  m_showExifOnHold = m_defaults.boolForKey(KShowExifOnHold);
  m_showTooltips = m_defaults.boolForKey(KShowTooltips);
  m_historyEnabled = m_defaults.boolForKey(KHistoryEnabled);
  m_hideMenuOnDrawing = m_defaults.boolForKey(KHideMenuOnDrawing);
  // Stored as a bool, but kept in memory as 0 or 1.
  m_allowUncropping = m_defaults.boolForKey(KAllowUncropping) ? 1 : 0;
  m_showApplyDialog = m_defaults.boolForKey(KShowApplyDialog);
  m_hintOffsetX = m_defaults.integerForKey(KHintOffsetX);
  m_hintOffsetY = m_defaults.integerForKey(KHintOffsetY);
  m_selectedFilter = m_defaults.integerForKey(KSelectedFilter);
  // The session id is read through the platform helper, which matches the way
  // saveCurrentSettings() writes it.
  m_lastSessionId = platform::lastSessionId(m_defaults);

  // The sizes belong to the device, not to the user: settings carried over from another machine
  // (or from before a change of device profile) would open images this one cannot hold.
  calcSupportedImageSizes();
  // The device's sizes are compared with the stored ones, and both keys are rewritten only when
  // the list or the maximum differs. For example, a stored maximum of 25 on a device whose table
  // gives 8 gets replaced.
  const platform::PropertyList stored = m_defaults.objectForKey(KSupportedImageSizes);
  platform::PropertyList::Array current;
  for (const float size : m_supportedImageSizesInMegapixels) current.push_back(platform::PropertyList::real(size));
  if (!(stored == platform::PropertyList::array(current)) ||
      m_defaults.floatForKey(KMaxImageSize) != m_maxImageSizeInMegapixelsSupported) {
    platform::UserDefaults::Batch batch(m_defaults);
    m_defaults.setObject(KSupportedImageSizes, platform::PropertyList::array(std::move(current)));
    m_defaults.setFloat(KMaxImageSize, m_maxImageSizeInMegapixelsSupported);
  }

  // This gallery and album state is not read from the defaults; it is reset to the same values on
  // every later launch.
  m_lastSelectedAlbum.clear();
  m_landscapeLastOpenedAlbumOrientation = true;
  m_isBackButtonInAlbumPressed = false;
  m_isGalleryFirstLaunch = true;
}

// The index is a row of the program-settings table, from 0 to 6; any other index answers false.
bool Settings::getValueForProgramSetting(int index) const {
  switch (index) {
    case 0: return m_showExifOnHold;
    case 1: return m_sendInfoToFlury;
    case 2: return m_alwaysMaxResolution;
    case 3: return m_showTooltips;
    case 4: return m_historyEnabled;
    case 5: return m_hideMenuOnDrawing;
    case 6: return m_allowUncropping != 0;
    default: return false;
  }
}

// The list and the maximum both come from the device's platform type, never from stored values.
void Settings::calcSupportedImageSizes() {
  DeviceSizes device = sizesForDeviceType(m_device.platformType());
  m_supportedImageSizesInMegapixels = std::move(device.sizes);
  m_maxImageSizeInMegapixelsSupported = device.maximum;
}

// Writes every stored setting in one batch and then synchronises. The selected filter, texture and
// frame are not part of it; their own setters write them.
void Settings::saveCurrentSettings() {
  platform::UserDefaults::Batch batch(m_defaults);
  m_defaults.setBool(KSendInfo, m_sendInfoToFlury);
  m_defaults.setBool(KAlwaysMaxResolution, m_alwaysMaxResolution);
  m_defaults.setBool(KShowExifOnHold, m_showExifOnHold);
  m_defaults.setBool(KShowTooltips, m_showTooltips);
  m_defaults.setBool(KHistoryEnabled, m_historyEnabled);
  m_defaults.setBool(KHideMenuOnDrawing, m_hideMenuOnDrawing);
  m_defaults.setBool(KShowApplyDialog, m_showApplyDialog);
  m_defaults.setBool(KAllowUncropping, m_allowUncropping != 0);
  // Written as a property-list boolean, the same way its setter writes it.
  m_defaults.setObject(KShowUnapplidedChangesDialog, platform::PropertyList::boolean(m_alwaysShowUnapplidedChangesDialog));
  m_defaults.setInteger(KHintOffsetX, m_hintOffsetX);
  m_defaults.setInteger(KHintOffsetY, m_hintOffsetY);
  platform::setLastSessionId(m_lastSessionId, m_defaults);
  m_defaults.setFloat(KMaxImageSize, m_maxImageSizeInMegapixelsSupported);
  platform::PropertyList::Array sizes;
  for (const float size : m_supportedImageSizesInMegapixels) sizes.push_back(platform::PropertyList::real(size));
  m_defaults.setObject(KSupportedImageSizes, platform::PropertyList::array(std::move(sizes)));
  m_defaults.synchronize();
}

// Synchronises after every single change, so each setter's value is stored before the call
// returns.
void Settings::writeBool(const char* key, bool value) {
  m_defaults.setBool(key, value);
  m_defaults.synchronize();
}

void Settings::writeInteger(const char* key, int value) {
  m_defaults.setInteger(key, value);
  m_defaults.synchronize();
}

void Settings::setSendInfoToFlury(bool value) {
  m_sendInfoToFlury = value;
  writeBool(KSendInfo, value);
}

void Settings::setAlwaysMaxResolution(bool value) {
  m_alwaysMaxResolution = value;
  writeBool(KAlwaysMaxResolution, value);
}

void Settings::setShowExifOnHold(bool value) {
  m_showExifOnHold = value;
  writeBool(KShowExifOnHold, value);
}

void Settings::setShowTooltips(bool value) {
  m_showTooltips = value;
  writeBool(KShowTooltips, value);
}

void Settings::setHistoryEnabled(bool value) {
  m_historyEnabled = value;
  writeBool(KHistoryEnabled, value);
}

void Settings::setHideMenuOnDrawing(bool value) {
  m_hideMenuOnDrawing = value;
  writeBool(KHideMenuOnDrawing, value);
}

// Written as the integer 0 or 1.
void Settings::setShowApplyDialog(bool value) {
  m_showApplyDialog = value;
  writeInteger(KShowApplyDialog, value ? 1 : 0);
}

// Writes the value as given; laterLaunch() only reads it back as 0 or 1.
void Settings::setAllowUncropping(int value) {
  m_allowUncropping = value;
  writeInteger(KAllowUncropping, value);
}

void Settings::setAlwaysShowUnapplidedChangesDialog(bool value) {
  m_alwaysShowUnapplidedChangesDialog = value;
  m_defaults.setObject(KShowUnapplidedChangesDialog, platform::PropertyList::boolean(value));
  m_defaults.synchronize();
}

void Settings::setHintOffsetX(int value) {
  m_hintOffsetX = value;
  writeInteger(KHintOffsetX, value);
}

void Settings::setHintOffsetY(int value) {
  m_hintOffsetY = value;
  writeInteger(KHintOffsetY, value);
}

// Goes through the platform helper, like saveCurrentSettings(), and then synchronises.
void Settings::setLastSessionId(int value) {
  m_lastSessionId = value;
  platform::setLastSessionId(value, m_defaults);
  m_defaults.synchronize();
}

void Settings::setMaxImageSizeInMegapixelsSupported(float value) {
  m_maxImageSizeInMegapixelsSupported = value;
  m_defaults.setFloat(KMaxImageSize, value);
  m_defaults.synchronize();
}

void Settings::setSelectedFilter(int value) {
  // Skips the write when the value is unchanged; the texture and frame setters do the same.
  if (value == m_selectedFilter) return;
  m_selectedFilter = value;
  writeInteger(KSelectedFilter, value);
}

void Settings::setSelectedTexture(int value) {
  if (value == m_selectedTexture) return;
  m_selectedTexture = value;
  writeInteger(KSelectedTexture, value);
}

void Settings::setSelectedFrame(int value) {
  if (value == m_selectedFrame) return;
  m_selectedFrame = value;
  writeInteger(KSelectedFrame, value);
}

// Updates the in-memory flag and writes it under the same key. Once any value has been stored
// under that key, the next launch's constructor starts the flag false.
void Settings::setFlag(const char* key, bool value) {
  m_firstLaunchFlags[key] = value;
  writeBool(key, value);
}

// Updates only the in-memory value and the stored key; laterLaunch() resets the in-memory value to
// true on the next launch.
void Settings::setFirstGalleryLaunch(bool value) {
  m_isGalleryFirstLaunch = value;
  writeBool(KGalleryFirstLaunch, value);
}
