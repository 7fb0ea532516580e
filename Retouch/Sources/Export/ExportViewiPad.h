// The tablet's older Save/Share side panel: eight destinations and drop-up size and format lists.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/Export/ExportDropUpBar.h"
#include "Retouch/Sources/Export/FileFormatView.h"
#include "Retouch/Sources/Export/ImageSizeView.h"

class ExportViewDelegate;

namespace ui {
class Button;
class Control;
class Image;
class Label;
}  // namespace ui

// A tall blurred panel titled "Save/Share" with a two-column grid of destination buttons and, along
// its bottom edge, the "Image size" and "File Format" bars whose lists open upwards. A press on a
// destination hands the work to the export delegate in the editing screen's own numbering, then
// closes the panel; the panel itself saves and shares nothing. While a list is open a catcher
// covers the panel, and a tap on it closes the lists; so does choosing a row. Its texts are shown
// as they are, not localised. Main thread only.
class ExportViewiPad : public SideMenuView, public ImageSizeViewDelegate, public FileFormatViewDelegate {
 public:
  static constexpr const char* KNotificationName = "ExportViewiPad";
  // A collapsed bar's height; its header is one point less.
  static constexpr double KBarHeight = 47;
  static constexpr double KListDuration = 0.35;
  // How fast the size list makes way when the format header is pressed while it is open.
  static constexpr double KListSwitchDuration = 0.2;
  static constexpr double KGridTop = 104;

  // The delegate is not owned and must outlive the panel; the size list asks it for the image's
  // size once, here.
  ExportViewiPad(const ui::Rect& frame, ExportViewDelegate* delegate);

  ExportViewDelegate* exportDelegate() const { return m_exportDelegate; }
  void setExportDelegate(ExportViewDelegate* delegate) { m_exportDelegate = delegate; }

  // The chosen size's share of the image's sides and the chosen format.
  float getCoefForImage() const;
  std::string getCurrenFileFormatSave() const;

  float getImageBorderWidth() override;
  float getImageBorderHeight() override;
  // A choice: shown in the bar's header.
  void stringChanged(const std::string& size) override;
  void stringChangedFormat(const std::string& format) override;
  // After a choice: the bar collapses and the catcher goes.
  void hideImageSizeView(bool hide) override;
  void hideImageFormatView(bool hide) override;

  // Sends the button's destination, then closes the panel (also for a tag that sends nothing).
  void onExportBtnPressed(ui::Control& button);
  // A bar header: opens its list or closes it; the format header first closes an open size list.
  void onActionExpand(ui::Control& sender);
  // The catcher: closes every open list, leaving its bar faded.
  void onActionHideBottomPanels();
  // True hides the catcher.
  void setVisibleHideBottomPanelsBtn(bool hidden);
  static double getCellHeightiPhone() { return KBarHeight; }

 private:
  friend class ExportViewiPadTestApi;

  using Bar = ExportDropUpBar;

  void addContent();
  void addTitle();
  void addDestinationGrid();
  ui::Button* addCatcher();
  // The bar's header with its title and the label showing the current choice.
  void addBarHeader(Bar& bar, const std::string& title);

  static bool isCollapsed(const Bar& bar);
  // The catcher, then the bar opening or closing.
  void toggleBar(Bar& bar);
  void expandBar(Bar& bar);
  // Back to one row over duration; at the end the bar takes its faded ground when asked, its header
  // shows the expand arrow, then `then` runs (while the panel lives).
  void collapseBar(Bar& bar, double duration, bool faded, std::function<void()> then = {});

  ExportViewDelegate* m_exportDelegate;
  std::shared_ptr<const ui::Image> m_imgExpand;
  std::shared_ptr<const ui::Image> m_imgClose;
  ImageSizeView* m_sizeView = nullptr;
  FileFormatView* m_formatView = nullptr;
  Bar m_size;
  Bar m_format;
  ui::View* m_shareView = nullptr;
  ui::Button* m_btnHideResFormat = nullptr;
};
