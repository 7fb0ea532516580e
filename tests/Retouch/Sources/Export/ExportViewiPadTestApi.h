// Test access to the tablet's older Save/Share panel: its bars, headers, catcher and grid.
#pragma once

#include "Retouch/Sources/Export/ExportViewiPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class ExportViewiPadTestApi {
 public:
  explicit ExportViewiPadTestApi(ExportViewiPad& panel) : m_panel(panel) {}
  ImageSizeView& sizeBar() { return *m_panel.m_sizeView; }
  FileFormatView& formatBar() { return *m_panel.m_formatView; }
  ui::Button& sizeHeader() { return *m_panel.m_size.header; }
  ui::Button& formatHeader() { return *m_panel.m_format.header; }
  ui::Label& sizeValue() { return *m_panel.m_size.value; }
  ui::Label& formatValue() { return *m_panel.m_format.value; }
  ui::Button& catcher() { return *m_panel.m_btnHideResFormat; }
  ui::View& shareView() { return *m_panel.m_shareView; }
  // The grid holds each destination's button followed by its title (a tag can be 0, as every
  // untagged view's is).
  ui::Button& destinationAt(int gridIndex) {
    return dynamic_cast<ui::Button&>(*m_panel.m_shareView->subviews().at(static_cast<size_t>(2 * gridIndex)));
  }
  ui::Label& destinationTitleAt(int gridIndex) {
    return dynamic_cast<ui::Label&>(*m_panel.m_shareView->subviews().at(static_cast<size_t>(2 * gridIndex + 1)));
  }

 private:
  ExportViewiPad& m_panel;
};
