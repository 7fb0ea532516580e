// Test access to the older Save/Share panel's views.
#pragma once

#include "Retouch/Sources/Export/ExportViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class ExportViewControllerTestApi {
 public:
  // Holds a reference only, so the panel has to outlive this object; each accessor dereferences
  // the panel's member pointer as it stands.
  explicit ExportViewControllerTestApi(ExportViewController& panel) : m_panel(panel) {}

  ui::Label& title() { return *m_panel.m_lblExportTitle; }
  ui::View& grid() { return *m_panel.m_shareView; }
  ui::Button& catcher() { return *m_panel.m_btnHideResFormat; }
  ImageSizeView& sizeBar() { return *m_panel.m_sizeView; }
  FileFormatView& formatBar() { return *m_panel.m_formatView; }
  ui::Button& sizeHeader() { return *m_panel.m_size.header; }
  ui::Button& formatHeader() { return *m_panel.m_format.header; }
  ui::Label& sizeValue() { return *m_panel.m_size.value; }
  ui::Label& formatValue() { return *m_panel.m_format.value; }
  // The grid's button of the tag (labels are tagged 0 too), or null.
  ui::Button* destination(int tag) {
    // Only the grid's direct subviews are searched, and the first match wins. The dynamic_cast
    // skips labels, so a tag of 0 cannot return a label.
    for (const auto& view : m_panel.m_shareView->subviews()) {
      auto* button = dynamic_cast<ui::Button*>(view.get());
      if (button != nullptr && button->tag() == tag) return button;
    }
    return nullptr;
  }

 private:
  ExportViewController& m_panel;
};
