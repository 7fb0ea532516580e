// The older Save/Share side panel of the phone's editing screen: a grid of eight destinations and
// the drop-up size and format lists along its bottom edge.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/Sources/Export/ExportDropUpBar.h"
#include "Retouch/Sources/Export/ExportViewDelegate.h"
#include "Retouch/Sources/Export/FileFormatView.h"
#include "Retouch/Sources/Export/ImageSizeView.h"

namespace platform {
struct Notification;
}
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

// Stands at the right edge of the screen; the host slides it. A press on a destination hands the
// work to the export delegate: Gallery then closes the panel through the delegate, the others
// leave it where it is; a rightward swipe closes it too. Each header opens its list upwards over
// the grid, at most one at a time, and a catcher over the panel closes an open list. Every show
// and hide is posted under the panel's name with "ShowSideMenu"; the panel observes its own name
// (from any sender) and hands what it hears to the root menu. Both delegates are plain links, not
// owned. Main thread only.
class ExportViewController : public BlurView, public ImageSizeViewDelegate, public FileFormatViewDelegate {
 public:
  // Grid order; a button's tag is its index.
  static constexpr int KGalleryTag = 0;
  static constexpr int KEmailTag = 1;
  static constexpr int KFacebookTag = 2;
  static constexpr int KTwitterTag = 3;
  static constexpr int KTumblrTag = 4;
  static constexpr int KInstagramTag = 5;
  static constexpr int KClipboardTag = 6;
  static constexpr int KOpenInTag = 7;
  static constexpr double KListSlideDuration = 0.35;
  // Closing the size list on the way to the format list.
  static constexpr double KListSwitchDuration = 0.2;
  static constexpr int KBarHeight = 47;
  // On a 5.5-inch phone while the panel is wider than high.
  static constexpr int KBarHeightLandscape5_5Inch = 34;

  ExportViewController(const ui::Rect& frame, std::string notificationName, ExportViewControllerDelegate& delegate,
                       ExportViewDelegate& exportDelegate);
  ~ExportViewController() override;

  ExportViewControllerDelegate* delegate() const { return m_delegate; }
  void setDelegate(ExportViewControllerDelegate* delegate) { m_delegate = delegate; }
  ExportViewDelegate* exportDelegate() const { return m_exportDelegate; }
  void setExportDelegate(ExportViewDelegate* delegate) { m_exportDelegate = delegate; }
  const std::string& notificationName() const { return m_notificationName; }
  bool isVisible() const { return m_visible; }

  // ---- What the host asks ----
  // The size list's share of the image's sides (1, 0.25, 0.5 or 0.75).
  float getCoefForImage() const;
  // The format list's choice: "JPG", "PNG" or "TIFF".
  std::string getCurrenFileFormatSave() const;
  // The bar height C.
  int getCellHeightiPhone() const;

  // ---- Showing and hiding ----
  void showSideMenu();
  void hideSideMenu();
  void postNotificationWithFlag(bool shown);
  // Places the panel at the right edge for a portrait or landscape screen (beyond it when
  // hidden) and lays the content out again; an open list collapses at once.
  void rotateToOrientationPortrait(int screenWidth, int screenHeight, bool hide, int topMargin);
  void rotateToOrientationLandscape(int screenWidth, int screenHeight, bool hide, int topMargin);
  // True hides the catcher.
  void setVisibleHideBottomPanelsBtn(bool hidden);

  // ---- Actions ----
  void onExportBtnPressed(ui::Button& button);
  void onSwipeGesture();
  void onActionExpand(ui::Button& header);
  void onActionHideBottomPanels();

  // ---- The lists' reports ----
  float getImageBorderWidth() override;
  float getImageBorderHeight() override;
  void stringChanged(const std::string& size) override;
  void stringChangedFormat(const std::string& format) override;
  void hideImageSizeView(bool hide) override;
  void hideImageFormatView(bool hide) override;

 private:
  friend class ExportViewControllerTestApi;

  // The layout's measures, in points.
  static constexpr double KTitleLeft = 20;
  static constexpr double KTitleWidth = 100;
  // The title's centre in portrait; its top in landscape.
  static constexpr double KTitleCentreY = 28.75;
  static constexpr double KTitleTopLandscape = 10;
  static constexpr double KArrowRightMargin = 15;
  static constexpr double KValueRightMargin = 30;
  using Bar = ExportDropUpBar;

  void createContent();
  void addTitle();
  void addDestinationGrid();
  void addCatcher();
  // The header and its value label over the bar's first row.
  void addHeader(Bar& bar, const std::string& title, const std::string& value);
  void useNotificationWithString(const platform::Notification& notification);

  bool isOpen(const Bar& bar) const;
  // Opens the bar upwards by its list's height over 0.35 s.
  void expand(Bar& bar);
  // Closes the bar over the duration; the background ends grey at alpha 0.2, or clear after a
  // choice.
  void collapse(Bar& bar, double duration, bool clearAfterwards, std::function<void()> then = {});
  // Shows the bar's list, the catcher up.
  void openList(Bar& bar);
  // A choice closes its list and the catcher, as every other closing path does.
  void closeListAfterChoice(Bar& bar);
  // The grid container's top in portrait: centred with integer halving of its extent.
  double portraitGridTop() const;
  // Lays the content out for the panel's new frame.
  void layOutForRotation(double titleTop, double gridTop);

  ExportViewControllerDelegate* m_delegate;
  ExportViewDelegate* m_exportDelegate;
  std::string m_notificationName;
  bool m_visible = false;

  std::shared_ptr<const ui::Image> m_imgExpand;
  std::shared_ptr<const ui::Image> m_imgClose;
  double m_backImageHeight = 0;
  double m_buttonSide = 0;

  ui::Label* m_lblExportTitle = nullptr;
  ui::View* m_shareView = nullptr;
  ui::Button* m_btnHideResFormat = nullptr;
  Bar m_size;
  Bar m_format;
  ImageSizeView* m_sizeView = nullptr;
  FileFormatView* m_formatView = nullptr;
};
