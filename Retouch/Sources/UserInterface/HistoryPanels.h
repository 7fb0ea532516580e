// The history and EXIF panels as the root menu makes and drives them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/SideMenuView.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace ui {
class Image;
}

// One state of the history of changes as the panels list it. A row's position is the history
// index a revert sends back, so a state whose thumbnail could not be made keeps its place.
struct HistoryItemRecord {
  // The state's thumbnail; null when the engine gave no pixels or no picture could be made of them.
  std::shared_ptr<const ui::Image> picture;
  // Localised.
  std::string title;
};

// The phone's history strip over the bottom of the screen. It reports a chosen row, a tap on its
// dimming background and Done to the installed root menu.
class HistoryStripPanel : public ui::View {
 public:
  using ui::View::View;
  // Marks the current state.
  virtual void setActiveItemAtIndex(int index) = 0;
  // Turns the strip into the landscape column: size is (longer side, shorter side).
  virtual void updateToLandscapeOrientationWithSize(const ui::Size& size, double toolbarHeight) = 0;
  // Takes the dimming view off the host view.
  virtual void hideBgView() = 0;
};

// The EXIF sample panel's rows, one entry per row in each column.
struct ExifSampleColumns {
  std::vector<std::string> images;
  std::vector<std::string> titles;
  std::vector<std::string> firstValues;
  std::vector<std::string> secondValues;
  std::vector<std::string> thirdValues;
};

// Makes the panels. Until the program installs a maker the root menu shows none of them and acts
// as with the panel absent.
class HistoryPanelsMaker {
 public:
  virtual ~HistoryPanelsMaker() = default;

  // The phone's strip at frame; its dimming view goes into hostView, just below the top toolbar.
  virtual std::unique_ptr<HistoryStripPanel> makeHistoryViewPanel(const ui::Rect& frame,
                                                                   std::vector<HistoryItemRecord> items,
                                                                   ui::View& hostView) = 0;
  // The tablet's side panel covering backgroundFrame, its list laid out for frame, the row
  // activeIndex current (-1 marks the first).
  virtual std::unique_ptr<SideMenuView> makeHistoryViewIPad(const ui::Rect& frame, const ui::Rect& backgroundFrame,
                                                            std::vector<HistoryItemRecord> items, int activeIndex) = 0;
  // The tablet's EXIF sample panel at frame.
  virtual std::unique_ptr<SideMenuView> makeExifViewIPad(const ui::Rect& frame, ExifSampleColumns columns) = 0;

  // The installed maker (not owned), or null.
  static HistoryPanelsMaker* installed();
  // Installs a maker (not owned); null removes it.
  static void install(HistoryPanelsMaker* maker);
};
