// The tablet's save-and-share screen: a form sheet with the nine destinations and a pull-up panel
// of choices in one of two arrangements.
#pragma once

#include <string>
#include <vector>

#include "Retouch/Sources/Export/ExportScreenBase.h"

// Presented by the root menu as a form sheet; built at its first layout for the size it is given
// and laid out again at every size change, which also closes the panel. The "normal" arrangement
// puts the headings beside controls of 60 % of the width, the "small" one above full-width ones.
// Sharing destinations close it before the editing screen shares; the library saves keep it open
// to show their progress.
class NewExportViewControllerIPad : public ExportScreenBase {
 public:
  // Below this share of a landscape screen's width the small arrangement is used.
  static constexpr double KSmallArrangementShare = 0.4;

  NewExportViewControllerIPad(const std::string& name, const std::string& notificationName,
                              NewExportViewControllerDelegate& delegate);

  void viewWillLayoutSubviews() override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  void exportScreenWillBeLeftForOpening() override {}
  // The tablet's screen closes before any sharing: the editing screen hands files on itself.
  void shareProcessedImageToInstagrammWithFilePath(const std::string&) override {}
  void shareProcessImageToOtherAppsWithFilePath(const std::string&) override {}

  // Which arrangement the panel has now.
  bool isSmallArrangement() const { return m_smallArrangement; }

 protected:
  double barHeight() const override;
  void updateStatusLine(StatusLineCause cause) override;
  void destinationPerformed(int tag) override;

 private:
  friend class NewExportViewControllerIPadTestApi;

  void createContentWithWidth(int width, int height);
  void addTopBar(int width, const ExportLook& look);
  void addSections(const ExportLook& look);
  void addSaveBar(int width, int height, const ExportLook& look);
  // The grid's frame and its buttons' and titles' places for a view of the size.
  void layoutDestinationGrid(int width, int height);
  void rotateContentNormalSize(const ui::Size& size);
  void rotateContentSmallSize(const ui::Size& size);
  void makeGeneralRotationCorrections(const ui::Size& size);
  void makeToolMenuRotationNormal(const ui::Size& size);
  void makeToolMenuRotationSmall(const ui::Size& size);
  // The panel's height for its sections, the save bar's closed place and the status line after an
  // arrangement.
  void finishArrangement(int width, int height);
  void setLabelsSizeFormatText(int width, int height);
  double measuredTextHeight() const;
  void onActionBack();
  // Escape is the back button.
  bool performKeyCommand(ui::KeyCommand command) override;

  int m_generalLabelHeight = 0;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  bool m_built = false;
  bool m_smallArrangement = false;
  std::vector<ui::Button*> m_exportBtnArr;
  std::vector<ui::Label*> m_exportBtnArrTitle;
  CustomLabel* m_labelFileFormat = nullptr;
  CustomLabel* m_labelFileSize = nullptr;
  CustomLabel* m_labelJPEGSize = nullptr;
  std::unique_ptr<CustomLabel> m_labelTextCenter;
};
