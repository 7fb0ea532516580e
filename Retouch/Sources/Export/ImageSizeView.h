// The export-size choice list of the older Save/Share panels: the full size and three reductions,
// shown as pixel dimensions.
#pragma once

#include <string>
#include <vector>

#include "Retouch/Sources/Export/ExportChooserView.h"

// What the size list asks of its owner and tells it when a row is chosen.
class ImageSizeViewDelegate {
 public:
  virtual ~ImageSizeViewDelegate() = default;
  // The exported image's size in pixels, asked once when the list is made.
  virtual float getImageBorderWidth() = 0;
  virtual float getImageBorderHeight() = 0;
  // The list asks to be closed (always true).
  virtual void hideImageSizeView(bool hide) = 0;
  // The chosen row's text.
  virtual void stringChanged(const std::string& size) = 0;
};

// Rows, in order: 100 %, 25 %, 50 % and 75 % of the image, each written height first as
// "HxW" with each side truncated on its own. They do not follow later changes of the image size.
// Starts on the full size. The delegate is the panel that owns the list: a plain link, not owned.
class ImageSizeView : public ExportChooserView {
 public:
  static constexpr float KCoefficients[] = {1.0f, 0.25f, 0.5f, 0.75f};

  ImageSizeView(const ui::Rect& frame, ImageSizeViewDelegate& delegate);

  ImageSizeViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(ImageSizeViewDelegate* delegate) { m_delegate = delegate; }

  // The chosen row's share of the image's sides; 0 for a row outside the four.
  float getCoef() const;

  // Closes the list and reports the chosen text (also when the row was already chosen).
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

 private:
  friend class ImageSizeViewTestApi;

  static std::vector<std::string> sizeRows(ImageSizeViewDelegate& delegate);
  static float coefficientOfRow(int row);

  ImageSizeViewDelegate* m_delegate;
};
