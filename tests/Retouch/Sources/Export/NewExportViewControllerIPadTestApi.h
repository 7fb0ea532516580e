// The tablet's save-and-share screen's views, for its tests.
#pragma once

#include <vector>

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/Export/NewExportViewControllerIPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"

// Holds the tablet screen by reference to reach its private views. It owns nothing and must not
// outlive the screen it was made for.
class NewExportViewControllerIPadTestApi {
 public:
  explicit NewExportViewControllerIPadTestApi(NewExportViewControllerIPad& screen) : m(screen) {}

  double barHeight() const { return m.barHeight(); }
  // The width the layout was built for. After the window shrinks to 420 the test still reads 540
  // here, while the status line follows different widths depending on the control.
  int builtWidth() const { return m.m_screenWidth; }
  // The destination buttons; tests pick one by matching its tag.
  const std::vector<ui::Button*>& buttons() { return m.m_exportBtnArr; }
  CustomLabel& statusFormat() { return *m.m_labelTextFormat; }
  CustomLabel& statusSize() { return *m.m_labelTextSize; }
  // The button that covers the sheet while the settings panel is open; it is hidden once the panel
  // closes.
  ui::Button& dimming() { return *m.m_btnLayerHideSettings; }
  ui::View& panel() { return *m.m_bottomBackView; }
  ui::Button& settingsButton() { return *m.m_btnSaveOptions; }
  ui::SegmentedControl& formatControl() { return *m.m_formatSegmentView; }
  ui::SegmentedControl& sizeControl() { return *m.m_sizeSegmentView; }
  ui::SegmentedControl& jpegControl() { return *m.m_jpegSegmentView; }
  CustomLabel& formatHeading() { return *m.m_labelFileFormat; }
  ui::View& formatSection() { return *m.m_fileFormatView; }
  InfoPanel& progressPanel() { return *m.m_progressView; }

 private:
  NewExportViewControllerIPad& m;
};
