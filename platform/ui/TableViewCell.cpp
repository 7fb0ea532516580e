// The cell's layout, selected look and accessory drawing.
#include "platform/ui/TableViewCell.h"

#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

namespace ui {

// The content view starts at the cell's full 320 by 44 bounds and holds the image view and text
// label. The accessory view is a direct subview beside the content view and takes no touches. Its
// layer draws the accessory mark, and the cell's own layer draws the separator, so each redraws on
// its own.
TableViewCell::TableViewCell(std::string reuseIdentifier) : View(Rect{0, 0, 320, 44}), m_reuseIdentifier(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::white());
  m_contentView = addSubview(std::make_unique<View>(bounds()));
  m_imageView = static_cast<ImageView*>(m_contentView->addSubview(std::make_unique<ImageView>()));
  m_textLabel = static_cast<Label*>(m_contentView->addSubview(std::make_unique<Label>()));
  m_accessoryView = addSubview(std::make_unique<View>());
  m_accessoryView->setUserInteractionEnabled(false);
  m_accessoryView->layer().setDrawFunction([this](cairo_t* cr, const Rect& area) { drawAccessory(cr, area); });
  layer().setDrawFunction([this](cairo_t* cr, const Rect& area) { drawSeparator(cr, area); });
}

// The hairline is drawn by the cell's own layer, so that layer must redraw.
void TableViewCell::setSeparatorColor(const std::optional<Color>& color) {
  m_separatorColor = color;
  setNeedsDisplay();
}

void TableViewCell::drawSeparator(cairo_t* cr, const Rect& area) const {
  // With an area of 320 by 44 the line covers x 15 to 320 and y 43.5 to 44.
  if (!m_separatorColor) return;
  // Half a point high along the bottom, inset like the text.
  cairo_rectangle(cr, area.minX() + 15, area.maxY() - 0.5, area.size.width - 15, 0.5);
  setSourceColor(cr, *m_separatorColor);
  cairo_fill(cr);
}

void TableViewCell::setAccessoryType(TableViewCellAccessory accessory) {
  // The mark is redrawn, and the layout is redone because the accessory strip's width switches
  // between 0 and kAccessoryWidth.
  m_accessory = accessory;
  m_accessoryView->setNeedsDisplay();
  setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::unique_ptr<View> view) {
  // Any earlier accessory view is taken out first, and it is destroyed when the discarded pointer
  // goes out of scope. The built-in mark's view stays hidden while a custom view is present.
  takeAccessoryView();
  if (view) m_customAccessory = addSubview(std::move(view));
  m_accessoryView->setHidden(m_customAccessory != nullptr);
  setNeedsLayout();
}

std::unique_ptr<View> TableViewCell::takeAccessoryView() {
  if (!m_customAccessory) return nullptr;
  // removeFromSuperview hands back ownership, which passes on to the caller.
  std::unique_ptr<View> taken = m_customAccessory->removeFromSuperview();
  m_customAccessory = nullptr;
  m_accessoryView->setHidden(false);
  setNeedsLayout();
  return taken;
}

void TableViewCell::setSelected(bool selected, bool) {
  m_selected = selected;
  updateBackground();
}

void TableViewCell::setHighlighted(bool highlighted) {
  m_highlighted = highlighted;
  updateBackground();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
  m_selectionStyle = style;
  updateBackground();
}

void TableViewCell::replaceBackground(View*& slot, std::unique_ptr<View> view, size_t index) {
  // The old view's returned owner is dropped here. Insertion at a fixed index keeps the
  // backgrounds beneath the content view: the background goes at 0, and the selected background
  // goes just above it.
  if (slot) slot->removeFromSuperview();
  slot = view ? insertSubview(std::move(view), index) : nullptr;
  if (slot) slot->setFrame(bounds());
  updateBackground();
}

void TableViewCell::setBackgroundView(std::unique_ptr<View> view) { replaceBackground(m_backgroundView, std::move(view), 0); }

void TableViewCell::setSelectedBackgroundView(std::unique_ptr<View> view) {
  replaceBackground(m_selectedBackgroundView, std::move(view), m_backgroundView ? 1 : 0);
}

void TableViewCell::updateBackground() {
  // The row is marked while it is selected or highlighted, unless the selection style is None.
  const bool marked = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
  if (m_selectedBackgroundView) m_selectedBackgroundView->setHidden(!marked);
  const bool showsSelectedColor = marked && !m_selectedBackgroundView;
  // If nothing changed, return before saving anything. Otherwise a second marked call would store
  // the selected colour as the unmarked one. For example, a white cell that gets selected saves
  // white and turns to grey 217, then gets white back once it is deselected.
  if (showsSelectedColor == m_showsSelectedColor) return;
  if (showsSelectedColor) m_unmarkedColor = backgroundColor();
  setBackgroundColor(showsSelectedColor ? m_selectedColor : m_unmarkedColor);
  m_showsSelectedColor = showsSelectedColor;
}

void TableViewCell::prepareForReuse() {
  // Both flags are cleared before a single update. The cell's background colour is restored only
  // when it was showing the selected colour.
  m_selected = m_highlighted = false;
  updateBackground();
}

void TableViewCell::removeAddedContent() {
  const std::vector<std::unique_ptr<View>>& shown = m_contentView->subviews();
  // The loop walks backwards because removeFromSuperview shrinks the vector being read. It starts
  // at size minus 1, and with no subviews it does not run.
  for (size_t index = shown.size(); index-- > 0;) {
    View* view = shown[index].get();
    if (view != m_textLabel && view != m_imageView) view->removeFromSuperview();
  }
}

void TableViewCell::layoutSubviews() {
  const Rect area = bounds();
  for (View* background : {m_backgroundView, m_selectedBackgroundView}) {
    if (background) background->setFrame(area);
  }
  // For example, a 51 by 31 custom view in a 320 by 44 cell gives an accessory of 66, puts the
  // view at x 254 and y 6.5, and leaves a content width of 254.
  double accessory = m_accessory == TableViewCellAccessory::None ? 0 : kAccessoryWidth;
  if (m_customAccessory) {
    const Size size = m_customAccessory->frame().size;
    accessory = size.width + kAccessoryViewMargin;
    m_customAccessory->setFrame({area.size.width - accessory, area.midY() - size.height / 2, size.width, size.height});
  }
  m_contentView->setFrame({0, 0, area.size.width - accessory, area.size.height});
  m_accessoryView->setFrame({area.size.width - accessory, 0, accessory, area.size.height});
  const Rect content = m_contentView->bounds();
  // For example, a 29-point-wide image in a 320-point content view puts the label at x 59 with
  // width 246. The label's width never goes below 0.
  double x = 15;
  if (const ImagePtr& image = m_imageView->image()) {
    m_imageView->setFrame({x, content.midY() - image->size().height / 2, image->size().width, image->size().height});
    x += image->size().width + 15;
  } else {
    m_imageView->setFrame({});
  }
  m_textLabel->setFrame({x, 0, std::max(0.0, content.size.width - x - 15), content.size.height});
}

void TableViewCell::drawAccessory(cairo_t* cr, const Rect& area) const {
  if (m_accessory == TableViewCellAccessory::None) return;
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The mark is centred in the 30-point strip. The disclosure chevron runs from (x, y-6) to (x+6,
  // y) to (x, y+6). A checkmark takes the else branch.
  const double x = area.midX() - 4, y = area.midY();
  if (m_accessory == TableViewCellAccessory::DisclosureIndicator) {
    setSourceColor(cr, Color::rgb(199, 199, 204));
    cairo_move_to(cr, x, y - 6);
    cairo_line_to(cr, x + 6, y);
    cairo_line_to(cr, x, y + 6);
  } else {
    setSourceColor(cr, Color::rgb(75, 193, 210));
    cairo_move_to(cr, x - 5, y);
    cairo_line_to(cr, x - 1, y + 5);
    cairo_line_to(cr, x + 8, y - 6);
  }
  cairo_stroke(cr);
}

}  // namespace ui
