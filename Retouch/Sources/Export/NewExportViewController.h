// The phone's save-and-share screen: nine destinations, and a pull-up panel with the format, size
// and JPEG quality choices.
#pragma once

#include <memory>
#include <string>

#include "Retouch/Sources/Export/ExportScreenBase.h"
#include "platform/DocumentInteraction.h"

// Pushed by the root menu over the editing screen; the back button pops it. Built whole at
// creation for the screen's size; in a window of another size it keeps that layout, centred.
class NewExportViewController : public ExportScreenBase, public platform::DocumentInteractionDelegate {
 public:
  static constexpr int KSmallestTitleFontSize = 6;

  NewExportViewController(const std::string& name, const std::string& notificationName,
                          NewExportViewControllerDelegate& delegate);

  void loadView() override;

  void exportScreenWillBeLeftForOpening() override;
  void shareProcessedImageToInstagrammWithFilePath(const std::string& path) override;
  void shareProcessImageToOtherAppsWithFilePath(const std::string& path) override;
  // The open-in hand-over's end: the file stays in the outbox for the receiving program.
  void documentInteractionController(platform::DocumentInteractionController& controller,
                                     const std::string& application) override;
  void documentInteractionControllerDidDismissOpenInMenu(platform::DocumentInteractionController& controller) override;
  // Whether a program takes Instagram's links; nothing in the program asks.
  bool canShowOpenInMenuForInstagram();
  // The file of the hand-over in progress, kept when its menu was dismissed; "" once a program took it.
  const std::string& filePathToShare() const { return m_filePathToShare; }

  // Fits the label into the rectangle (its new frame): from the largest size down one point at a
  // time while the text, wrapped at the label's width, is taller than the label; 6 points is the
  // last size tried, whatever the height then. Returns the size chosen.
  static int sizeLabel(ui::Label& label, const ui::Rect& rect, int maxFontSize);

 protected:
  double barHeight() const override;
  // The status line and the settings' sections are centred again for the view's width (the rest
  // follows by autoresizing).
  void viewDidLayoutSubviews() override;
  void settingsButtonArrowChanged() override { setSettingsBtnControlsOffset(); }
  void updateStatusLine(StatusLineCause) override { setLabelsSizeFormatText(); }

 private:
  friend class NewExportViewControllerTestApi;

  void createContent();
  void addTopBar(const ExportLook& look);
  void addDestinationGrid();
  void addStatusLabels();
  void addSettingsPanel(const ExportLook& look);
  void addSaveBar(const ExportLook& look);
  void setLabelsSizeFormatText();
  // Where a settings section of the phone's width starts in a panel of the width: centred.
  static double sectionLeft(double panelWidth, double sectionWidth);
  // The settings button's title left, its arrow right of it.
  void setSettingsBtnControlsOffset();
  void onActionBack();
  // The open-in menu for the file, one hand-over at a time.
  void presentOpenInMenuForFile(const std::string& path, const std::string& typeIdentifier);

  // The open-in hand-over in progress and its file.
  std::unique_ptr<platform::DocumentInteractionController> m_docController;
  std::string m_filePathToShare;
};
