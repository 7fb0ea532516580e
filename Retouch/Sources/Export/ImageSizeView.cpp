// The export-size choice list.
#include "Retouch/Sources/Export/ImageSizeView.h"

#include <iterator>

// The rows are built from the delegate's sizes before `m_delegate` is stored, and the delegate is
// asked for them only this once.
ImageSizeView::ImageSizeView(const ui::Rect& frame, ImageSizeViewDelegate& delegate)
    : ExportChooserView(frame, sizeRows(delegate)), m_delegate(&delegate) {}

std::vector<std::string> ImageSizeView::sizeRows(ImageSizeViewDelegate& delegate) {
  // Each side is truncated to whole pixels before scaling, and each product is truncated again.
  // For a height of 1001 and a width of 1500, the 25 % row is "250x375".
  const int height = static_cast<int>(delegate.getImageBorderHeight());
  const int width = static_cast<int>(delegate.getImageBorderWidth());
  std::vector<std::string> rows;
  for (const float coefficient : KCoefficients) {
    rows.push_back(std::to_string(static_cast<int>(height * coefficient)) + "x" +
                   std::to_string(static_cast<int>(width * coefficient)));
  }
  return rows;
}

// A negative row, or one of 4 or more, gives 0.
float ImageSizeView::coefficientOfRow(int row) {
  return row >= 0 && row < static_cast<int>(std::size(KCoefficients)) ? KCoefficients[row] : 0.0f;
}

float ImageSizeView::getCoef() const { return coefficientOfRow(activeElement()); }

// `stringChanged` runs before the row becomes active, so `getCoef()` called inside that callback
// still returns the previous row's share.
void ImageSizeView::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& indexPath) {
  if (m_delegate) m_delegate->hideImageSizeView(true);
  const std::string text = textOfSelectedCell(indexPath);
  if (m_delegate) m_delegate->stringChanged(text);
  setActiveElement(indexPath.row);
}
