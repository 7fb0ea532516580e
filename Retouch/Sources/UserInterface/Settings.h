// The user's program settings, hint offsets, last session, supported image sizes and first-launch flags.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

// Held only by const reference in this class, so a forward declaration is enough here.
class SysInfo;

// The process-wide facade over the user defaults: loads everything once when it is made, keeps
// it as properties and writes each change straight back. First-launch flags count by presence:
// a flag is YES while its key is absent, so writing it with any value clears it for later
// launches.
class Settings {
 public:
  // The process-wide object over the standard user defaults, the device and the main bundle;
  // made on the first call under a process-wide lock, never destroyed.
  static Settings& sharedSettings();

  // Loads from the user defaults; on the first launch fills them with the first-launch values.
  Settings(platform::UserDefaults& defaults, const SysInfo& device, const platform::Bundle& bundle);

  // The program settings by the engine's index (0 to 6); any other index gives NO.
  bool getValueForProgramSetting(int index) const;
  // The device's supported sizes and maximum, from its type.
  void calcSupportedImageSizes();
  // Writes every program setting except the three selections.
  void saveCurrentSettings();

  // Plain reads of the loaded properties; none of these getters touches the user defaults.
  bool sendInfoToFlury() const { return m_sendInfoToFlury; }
  bool alwaysMaxResolution() const { return m_alwaysMaxResolution; }
  bool showExifOnHold() const { return m_showExifOnHold; }
  bool showTooltips() const { return m_showTooltips; }
  bool historyEnabled() const { return m_historyEnabled; }
  bool hideMenuOnDrawing() const { return m_hideMenuOnDrawing; }
  // An int that starts at 1, unlike the bool settings beside it.
  int allowUncropping() const { return m_allowUncropping; }
  bool showApplyDialog() const { return m_showApplyDialog; }
  bool alwaysShowUnapplidedChangesDialog() const { return m_alwaysShowUnapplidedChangesDialog; }
  int hintOffsetX() const { return m_hintOffsetX; }
  int hintOffsetY() const { return m_hintOffsetY; }
  int lastSessionId() const { return m_lastSessionId; }
  int selectedFilter() const { return m_selectedFilter; }
  int selectedTexture() const { return m_selectedTexture; }
  int selectedFrame() const { return m_selectedFrame; }
  // Starts at 0; calcSupportedImageSizes and setMaxImageSizeInMegapixelsSupported change it.
  float maxImageSizeInMegapixelsSupported() const { return m_maxImageSizeInMegapixelsSupported; }
  // The reference is to the member itself, so it shows later replacements, but iterators into the
  // old contents do not survive setSupportedImageSizesInMegapixels.
  const std::vector<float>& supportedImageSizesInMegapixels() const { return m_supportedImageSizesInMegapixels; }

  void setSendInfoToFlury(bool value);
  void setAlwaysMaxResolution(bool value);
  void setShowExifOnHold(bool value);
  void setShowTooltips(bool value);
  void setHistoryEnabled(bool value);
  void setHideMenuOnDrawing(bool value);
  void setShowApplyDialog(bool value);
  void setAllowUncropping(int value);
  void setAlwaysShowUnapplidedChangesDialog(bool value);
  void setHintOffsetX(int value);
  void setHintOffsetY(int value);
  void setLastSessionId(int value);
  void setMaxImageSizeInMegapixelsSupported(float value);
  // The three selections write nothing when the value is unchanged.
  void setSelectedFilter(int value);
  void setSelectedTexture(int value);
  void setSelectedFrame(int value);
  // In memory only.
  void setSupportedImageSizesInMegapixels(std::vector<float> sizes) { m_supportedImageSizesInMegapixels = std::move(sizes); }

  // First-launch flags.
  bool isFirstLaunch() const { return flag(KFirstLaunch); }
  // Every flag getter goes through flag(), which reads the in-memory map, not the user defaults.
  bool isFirstLaunchInVersion_2() const { return flag(KFirstLaunchInVersion_2); }
  bool isFluryFirstLaunch() const { return flag(KFluryFirstLaunch); }
  bool isGalleryButtonFirstLaunch() const { return flag(KGalleryButtonFirstLaunch); }
  bool isRetouchFirstLaunch() const { return flag(KRetouchFirstLaunch); }
  bool isRetouchMenuFirstLaunch() const { return flag(KRetouchMenuFirstLaunch); }
  bool isCloneStampMenuFirstLaunch() const { return flag(KCloneStampMenuFirstLaunch); }
  bool isRetouchQuickMode() const { return flag(KRetouchQuickMode); }
  bool isPhotoFirstLaunch() const { return flag(KPhotoFirstLaunch); }
  bool isRetouchLeftMenuFirstLaunch() const { return flag(KRetouchLeftMenuFirstLaunch); }
  bool isRetouchBrushRightPanelFirstLaunch() const { return flag(KRetouchBrushRightPanelFirstLaunch); }
  bool isRetouchEraserRightPanelFirstLaunch() const { return flag(KRetouchEraserRightPanelFirstLaunch); }
  bool isRetouchSingleTapFirstLaunch() const { return flag(KRetouchSingleTapFirstLaunch); }
  bool isCloneLeftMenuFirstLaunch() const { return flag(KCloneLeftMenuFirstLaunch); }
  bool isCloneBrushRightPanelFirstLaunch() const { return flag(KCloneBrushRightPanelFirstLaunch); }
  bool isCloneEraserRightPanelFirstLaunch() const { return flag(KCloneEraserRightPanelFirstLaunch); }

  // Fourteen of the sixteen flags have setters here; KFirstLaunch and KGalleryButtonFirstLaunch
  // have no public setter and can only be read.
  void setIsFirstLaunchInVersion_2(bool value) { setFlag(KFirstLaunchInVersion_2, value); }
  void setIsFluryFirstLaunch(bool value) { setFlag(KFluryFirstLaunch, value); }
  void setIsRetouchFirstLaunch(bool value) { setFlag(KRetouchFirstLaunch, value); }
  void setIsRetouchMenuFirstLaunch(bool value) { setFlag(KRetouchMenuFirstLaunch, value); }
  void setIsCloneStampMenuFirstLaunch(bool value) { setFlag(KCloneStampMenuFirstLaunch, value); }
  // Though it names a mode rather than a launch, it is kept among the first-launch flags and
  // follows their presence rule.
  void setIsRetouchQuickMode(bool value) { setFlag(KRetouchQuickMode, value); }
  void setIsPhotoFirstLaunch(bool value) { setFlag(KPhotoFirstLaunch, value); }
  void setIsRetouchLeftMenuFirstLaunch(bool value) { setFlag(KRetouchLeftMenuFirstLaunch, value); }
  void setIsRetouchBrushRightPanelFirstLaunch(bool value) { setFlag(KRetouchBrushRightPanelFirstLaunch, value); }
  void setIsRetouchEraserRightPanelFirstLaunch(bool value) { setFlag(KRetouchEraserRightPanelFirstLaunch, value); }
  void setIsRetouchSingleTapFirstLaunch(bool value) { setFlag(KRetouchSingleTapFirstLaunch, value); }
  void setIsCloneLeftMenuFirstLaunch(bool value) { setFlag(KCloneLeftMenuFirstLaunch, value); }
  void setIsCloneBrushRightPanelFirstLaunch(bool value) { setFlag(KCloneBrushRightPanelFirstLaunch, value); }
  void setIsCloneEraserRightPanelFirstLaunch(bool value) { setFlag(KCloneEraserRightPanelFirstLaunch, value); }

  // The album browser's state, in memory only (nothing shows the browser).
  const std::string& lastSelectedAlbum() const { return m_lastSelectedAlbum; }
  // Takes the name by value and moves it in, so a caller passing a temporary makes no second copy.
  void setLastSelectedAlbum(std::string album) { m_lastSelectedAlbum = std::move(album); }
  int lastSelectedImageRow() const { return m_lastSelectedImageRow; }
  void setLastSelectedImageRow(int row) { m_lastSelectedImageRow = row; }
  bool landscapeLastOpenedAlbumOrientation() const { return m_landscapeLastOpenedAlbumOrientation; }
  void setLandscapeLastOpenedAlbumOrientation(bool value) { m_landscapeLastOpenedAlbumOrientation = value; }
  bool isBackButtonInAlbumPressed() const { return m_isBackButtonInAlbumPressed; }
  void setIsBackButtonInAlbumPressed(bool value) { m_isBackButtonInAlbumPressed = value; }
  bool showLastOpenedAlbum() const { return m_showLastOpenedAlbum; }
  void setShowLastOpenedAlbum(bool value) { m_showLastOpenedAlbum = value; }
  // Reads its own member, not m_firstLaunchFlags; the gallery flag is kept apart from the other
  // first-launch flags.
  bool isGalleryFirstLaunch() const { return m_isGalleryFirstLaunch; }
  // Also writes "GalleryFirstLaunch".
  void setFirstGalleryLaunch(bool value);

  // Each name keys m_firstLaunchFlags; static constexpr arrays are implicitly inline, so their
  // addresses can be passed to flag() and setFlag() with no out-of-class definition. Renaming a
  // string changes the key the flag is found under.
  static constexpr char KFirstLaunch[] = "FirstLaunch";
  static constexpr char KFirstLaunchInVersion_2[] = "FirstLaunchInVersion_2";
  static constexpr char KFluryFirstLaunch[] = "FluryFirstLaunch";
  static constexpr char KGalleryButtonFirstLaunch[] = "GalleryButtonFirstLaunch";
  static constexpr char KRetouchFirstLaunch[] = "RetouchFirstLaunch";
  static constexpr char KRetouchMenuFirstLaunch[] = "RetouchMenuFirstLaunch";
  static constexpr char KCloneStampMenuFirstLaunch[] = "CloneStampMenuFirstLaunch";
  static constexpr char KRetouchQuickMode[] = "RetouchQuickMode";
  static constexpr char KPhotoFirstLaunch[] = "PhotoFirstLaunch";
  static constexpr char KRetouchLeftMenuFirstLaunch[] = "RetouchLeftMenuFirstLaunch";
  static constexpr char KRetouchBrushRightPanelFirstLaunch[] = "RetouchBrushRightPanelFirstLaunch";
  static constexpr char KRetouchEraserRightPanelFirstLaunch[] = "RetouchEraserRightPanelFirstLaunch";
  static constexpr char KRetouchSingleTapFirstLaunch[] = "RetouchSingleTapFirstLaunch";
  static constexpr char KCloneLeftMenuFirstLaunch[] = "CloneLeftMenuFirstLaunch";
  static constexpr char KCloneBrushRightPanelFirstLaunch[] = "CloneBrushRightPanelFirstLaunch";
  static constexpr char KCloneEraserRightPanelFirstLaunch[] = "CloneEraserRightPanelFirstLaunch";

 private:
  // at() throws std::out_of_range for a key that was never put in the map, so every K name read
  // here has to be loaded into it before its first read.
  bool flag(const char* key) const { return m_firstLaunchFlags.at(key); }
  void setFlag(const char* key, bool value);
  void firstLaunch();
  void laterLaunch();
  void writeBool(const char* key, bool value);
  void writeInteger(const char* key, int value);

  // References, not copies: the defaults, device and bundle given to the constructor must outlive
  // this object, and since sharedSettings never destroys its instance, the ones it passes must
  // last for the rest of the process.
  platform::UserDefaults& m_defaults;
  const SysInfo& m_device;
  const platform::Bundle& m_bundle;

  // The values the members hold when the constructor body starts, before anything is read from the
  // user defaults.
  bool m_sendInfoToFlury = false;
  bool m_alwaysMaxResolution = true;
  bool m_showExifOnHold = false;
  bool m_showTooltips = true;
  bool m_historyEnabled = true;
  bool m_hideMenuOnDrawing = true;
  int m_allowUncropping = 1;
  bool m_showApplyDialog = false;
  bool m_alwaysShowUnapplidedChangesDialog = false;
  int m_hintOffsetX = 0;
  int m_hintOffsetY = 0;
  // Starts at -1, not 0 like the other integers here.
  int m_lastSessionId = -1;
  int m_selectedFilter = 0;
  int m_selectedTexture = 0;
  int m_selectedFrame = 0;
  float m_maxImageSizeInMegapixelsSupported = 0;
  // Empty until calcSupportedImageSizes or setSupportedImageSizesInMegapixels fills it.
  std::vector<float> m_supportedImageSizesInMegapixels;
  // Keyed by std::string, so each flag() call builds a string from the const char* name for the
  // lookup.
  std::map<std::string, bool> m_firstLaunchFlags;

  std::string m_lastSelectedAlbum;
  int m_lastSelectedImageRow = 0;
  bool m_landscapeLastOpenedAlbumOrientation = false;
  bool m_isBackButtonInAlbumPressed = false;
  bool m_showLastOpenedAlbum = false;
  // Starts NO here, whereas each flag in m_firstLaunchFlags is YES while its key is absent.
  bool m_isGalleryFirstLaunch = false;
};
