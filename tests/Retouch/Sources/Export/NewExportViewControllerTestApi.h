// The phone's save-and-share screen's views, for its tests.
#pragma once

#include <vector>

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/Export/NewExportViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"

// Holds the phone screen by reference to reach its private views. It owns nothing and must not
// outlive that screen.
class NewExportViewControllerTestApi {
 public:
  explicit NewExportViewControllerTestApi(NewExportViewController& screen) : m(screen) {}

  double barHeight() const { return m.barHeight(); }
  ui::View& grid() { return *m.m_centralBackView; }
  CustomLabel& statusFormat() { return *m.m_labelTextFormat; }
  CustomLabel& statusSize() { return *m.m_labelTextSize; }
  ui::Button& dimming() { return *m.m_btnLayerHideSettings; }
  ui::View& panel() { return *m.m_bottomBackView; }
  ui::Button& settingsButton() { return *m.m_btnSaveOptions; }
  ui::View& jpegSection() { return *m.m_jpegOptionsView; }
  ui::SegmentedControl& formatControl() { return *m.m_formatSegmentView; }
  ui::SegmentedControl& sizeControl() { return *m.m_sizeSegmentView; }
  ui::SegmentedControl& jpegControl() { return *m.m_jpegSegmentView; }
  ui::View& saveBar() { return *m.m_saveCurrentBackView; }
  // Assumes the save bar's first subview is its button; the cast is unchecked, so that order must
  // hold.
  ui::Button& saveBarButton() { return static_cast<ui::Button&>(*m.m_saveCurrentBackView->subviews().front()); }
  ui::ImageView& checkView() { return *m.m_imageCheckView; }
  // The size labels from the smallest share up: for 4001x3001, [0] reads "1000x750" and [2] reads
  // "3000x2250".
  const std::vector<CustomLabel*>& sizeLabels() { return m.m_imageSizeLabelArray; }
  InfoPanel& progressPanel() { return *m.m_progressView; }
  // A raw pointer to the progress dimming view. Tests keep it across hideProgressView only to
  // check that the view left the hierarchy.
  ui::View* progressDimming() { return m.m_progressTransparentView; }
  // Answers getbotViewHeightWithoutJPEG. Tests use it to compute where the panel and the save bar
  // sit when the quality section is hidden.
  int jpegSectionTop() { return m.getbotViewHeightWithoutJPEG(); }

 private:
  NewExportViewController& m;
};
