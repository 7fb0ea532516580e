// The file-format choice list.
#include "Retouch/Sources/Export/FileFormatView.h"

// Row 0 is "JPG", row 1 "PNG" and row 2 "TIFF"; the list starts on row 0.
FileFormatView::FileFormatView(const ui::Rect& frame) : ExportChooserView(frame, {"JPG", "PNG", "TIFF"}) {}

// The active row is used directly as the index into the three rows.
std::string FileFormatView::getCurrentSaveFormat() const { return rows()[static_cast<size_t>(activeElement())]; }

// The row becomes active before `stringChangedFormat`, so a `getCurrentSaveFormat()` call from
// inside that callback already returns the new format.
void FileFormatView::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& indexPath) {
  if (m_delegate) m_delegate->hideImageFormatView(true);
  const std::string text = textOfSelectedCell(indexPath);
  setActiveElement(indexPath.row);
  if (m_delegate) m_delegate->stringChangedFormat(text);
}
