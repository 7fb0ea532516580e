// What the phone's and the tablet's save-and-share screens share: the choices and their controls'
// handlers, the destinations' presses, the settings panel's opening and closing, the status line's
// texts and the progress display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Application/NewExportScreen.h"
#include "Retouch/Sources/Export/ExportChoices.h"
#include "Retouch/Sources/Export/ExportLook.h"
#include "platform/ui/ViewController.h"

class CustomLabel;
class InfoPanel;
class NewExportViewControllerDelegate;
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class SegmentedControl;
}  // namespace ui

class ExportScreenBase : public ui::ViewController, public NewExportScreen {
 public:
  static constexpr double KPanelSlideDuration = 0.3;
  static constexpr double KFormatSlideDuration = 0.35;
  static constexpr double KProgressDimmingFadeDuration = 0.2;
  static constexpr double KProgressHideDelay = 1.0;
  static constexpr int KProgressIconType = 3;

  ~ExportScreenBase() override;

  const std::string& notificationName() const { return m_notificationName; }
  void setNotificationName(const std::string& name) { m_notificationName = name; }
  NewExportViewControllerDelegate* exportDelegate() const { return m_exportDelegate; }
  void setExportDelegate(NewExportViewControllerDelegate* delegate) { m_exportDelegate = delegate; }
  const ExportChoices& choices() const { return m_choices; }
  bool prefersStatusBarHidden() const override { return true; }

  // NewExportScreen: the getters run on any thread.
  std::string getCurrenFileFormatSave() override { return m_choices.getCurrenFileFormatSave(); }
  float getCoefForImage() override { return m_choices.getCoefForImage(); }
  int getExportViewIPhoneHPGQuality() override { return m_choices.getExportViewIPhoneHPGQuality(); }
  void showProgressViewWithTitle(const std::string& title, const std::string& value) override;
  void hideProgressView() override;
  void offerProgressCancel(std::function<void()> onCancel) override;
  void setProgressValue(double value) override;

  // The settings panel is open while its top lies above the closed place.
  bool isSettingsPanelOpen();

 protected:
  // Registers for notifications of the name (which no part of the program posts) and takes the
  // choices from the open image and the remembered settings; the views come later.
  ExportScreenBase(const std::string& notificationName, NewExportViewControllerDelegate& delegate);

  // The bar height B of the screen, asked at every panel event.
  virtual double barHeight() const = 0;
  // The settings button's arrow changed: the phone places its title and arrow again.
  virtual void settingsButtonArrowChanged() {}
  enum class StatusLineCause { Format, SizeOrQuality };
  // The status line after a change of the choices.
  virtual void updateStatusLine(StatusLineCause cause) = 0;
  // A destination was pressed and its operation sent.
  virtual void destinationPerformed(int /*tag*/) {}

  // Action handlers.
  void onExportBtnPressed(ui::Control& sender);
  void onActionOptions();
  void onActionBackFromSettings();
  void onActionOptionsSave();
  void segmentChangeFormat();
  void segmentChangeSize();
  void segmentChangeJPEGOption();

  // Building pieces.
  void addDestinationButtonAndTitle(ui::View& grid, size_t index, double side, const std::string& extension,
                                    ui::Button*& button, ui::Label*& title);
  // A segmented control of the items with the choice selected, in the section.
  ui::SegmentedControl* addSegmentedControl(ui::View& section, const std::vector<std::string>& items, int selected,
                                            const ui::Rect& frame, const ui::Color& tint);
  // The four size labels under the size control, current one white.
  void addSizeLabels(ui::View& section);
  // The size labels centred on their columns of a control of the width at x, below it.
  void placeSizeLabels(double controlX, double controlWidth, double top);
  // The dimming layer, the strip of the settings button and the save bar's button and tick box.
  std::unique_ptr<ui::Button> makeDimmingLayer(const ui::Rect& frame);
  std::unique_ptr<ui::Button> makeSettingsButton(const ui::Rect& frame, const ExportLook& look);
  std::unique_ptr<ui::ImageView> makeCheckView();
  // The JPEG section's top inside the panel, truncated: how much of the panel shows without it.
  int getbotViewHeightWithoutJPEG() const;
  // The save bar's top with the panel closed, and the JPEG section shown only for JPEG.
  double closedSaveBarTop(double viewHeight) const;
  // Both status labels get their texts and widths, and sit centred about width / 2.
  void setStatusTextsCentred(double width);
  std::string statusFormatText() const;
  std::string statusSizeText() const;
  void addProgressView(const ui::Rect& frame, int colorTheme);
  void setBarItemsHidden(bool hidden);
  // Opens or closes the settings panel, sliding it and the save bar.
  void slideSettingsPanel(bool open);
  void setSettingsArrow(bool up);

  ExportChoices m_choices;
  NewExportViewControllerDelegate* m_exportDelegate;
  std::string m_notificationName;
  std::vector<std::string> m_imageSizeArray;
  std::vector<CustomLabel*> m_imageSizeLabelArray;

  ui::View* m_centralBackView = nullptr;
  CustomLabel* m_labelTextFormat = nullptr;
  CustomLabel* m_labelTextSize = nullptr;
  ui::Button* m_btnLayerHideSettings = nullptr;
  ui::View* m_bottomBackView = nullptr;
  ui::Button* m_btnSaveOptions = nullptr;
  ui::View* m_fileFormatView = nullptr;
  ui::View* m_fileSizeView = nullptr;
  ui::View* m_jpegOptionsView = nullptr;
  ui::SegmentedControl* m_formatSegmentView = nullptr;
  ui::SegmentedControl* m_sizeSegmentView = nullptr;
  ui::SegmentedControl* m_jpegSegmentView = nullptr;
  ui::View* m_saveCurrentBackView = nullptr;
  ui::ImageView* m_imageCheckView = nullptr;
  InfoPanel* m_progressView = nullptr;
  ui::View* m_progressTransparentView = nullptr;
  // The screen's own top bar's title and buttons, under the progress strip while it shows: hidden
  // until the strip has faded away, so that they never show through it (after a failed save the
  // title stood among the fading strip's words).
  std::vector<ui::View*> m_barItems;

 private:
  void useNotificationWithString() {}
};
