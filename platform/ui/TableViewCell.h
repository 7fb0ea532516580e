// A row of a table view: a content view with a label and an image, an accessory, a selected look.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <optional>
#include <string>

namespace ui {

enum class TableViewCellAccessory { None, DisclosureIndicator, Checkmark };
// None: a selected or highlighted row looks as it did (the table still selects it).
enum class TableViewCellSelectionStyle { None, Default };

// Cells are made by the data source, usually in code by a subclass that adds its own views to
// the content view; a cell that left the screen is kept under its reuse identifier and handed out
// again by dequeueReusableCell after prepareForReuse. A background view lies behind everything,
// filling the cell; a selected-background view above it shows while the row is selected or
// highlighted, in place of the selected background colour.
class TableViewCell : public View {
 public:
  static constexpr double kAccessoryWidth = 30;
  static constexpr double kAccessoryViewMargin = 15;

  explicit TableViewCell(std::string reuseIdentifier);

  const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
  View& contentView() { return *m_contentView; }
  Label& textLabel() { return *m_textLabel; }
  ImageView& imageView() { return *m_imageView; }

  TableViewCellAccessory accessoryType() const { return m_accessory; }
  void setAccessoryType(TableViewCellAccessory accessory);
  // A view of its own size (a switch) shown at the right edge, vertically centred, in place of
  // the accessory type's mark; the cell owns it (null removes it).
  View* accessoryView() const { return m_customAccessory; }
  void setAccessoryView(std::unique_ptr<View> view);
  // Gives the accessory view back (to move it to another cell); null when there is none.
  std::unique_ptr<View> takeAccessoryView();
  bool isSelected() const { return m_selected; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return m_highlighted; }
  virtual void setHighlighted(bool highlighted);
  // The hairline under the row (none: no line); the table sets it.
  void setSeparatorColor(const std::optional<Color>& color);
  const Color& selectedBackgroundColor() const { return m_selectedColor; }
  void setSelectedBackgroundColor(const Color& color) { m_selectedColor = color; }
  TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
  void setSelectionStyle(TableViewCellSelectionStyle style);
  // The cell owns them; null removes one.
  View* backgroundView() const { return m_backgroundView; }
  void setBackgroundView(std::unique_ptr<View> view);
  View* selectedBackgroundView() const { return m_selectedBackgroundView; }
  void setSelectedBackgroundView(std::unique_ptr<View> view);

  // Removes what the data source added to the content view, keeping the cell's own text label and
  // image view: a reused cell then shows none of its earlier row.
  void removeAddedContent();
  // Called before the cell is handed out again: clears the selection and the highlight.
  virtual void prepareForReuse();
  void layoutSubviews() override;

 private:
  void updateBackground();
  // Replaces *slot with view at the index among the subviews.
  void replaceBackground(View*& slot, std::unique_ptr<View> view, size_t index);
  void drawAccessory(cairo_t* cr, const Rect& bounds) const;
  void drawSeparator(cairo_t* cr, const Rect& bounds) const;

  std::string m_reuseIdentifier;
  View* m_contentView;
  Label* m_textLabel;
  ImageView* m_imageView;
  View* m_accessoryView;
  View* m_customAccessory = nullptr;
  View* m_backgroundView = nullptr;
  View* m_selectedBackgroundView = nullptr;
  TableViewCellAccessory m_accessory = TableViewCellAccessory::None;
  TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
  bool m_selected = false, m_highlighted = false;
  Color m_selectedColor = Color::rgb(217, 217, 217);
  // The cell's own background colour (white unless its list set another) while the selected
  // colour covers it.
  Color m_unmarkedColor;
  bool m_showsSelectedColor = false;
  std::optional<Color> m_separatorColor;
};

}  // namespace ui
