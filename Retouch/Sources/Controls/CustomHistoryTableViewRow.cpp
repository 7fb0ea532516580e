// A row of the phone's history list: thumbnail, title, separators and its piece of the time line.
#include "Retouch/Sources/Controls/CustomHistoryTableView.h"

#include <cmath>

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const ui::Color KCustomHistoryHairlineColour = ui::Color::rgb(62, 62, 63);
const ui::Color KCustomHistoryStripeColour = ui::Color::black().withAlpha(0.2);
constexpr double KCustomHistoryHairlineWidth = 0.5;
constexpr double KCustomHistoryTitleFontSize = 12;
// The time line's distance from the strip's bottom edge, and the column's from the right edge.
constexpr double KCustomHistoryTimeLineInset = 25;
// The strip's time-line inset on a 5.5-inch display.
constexpr double KCustomHistoryTimeLineInset5_5Inch = 19;
// The column's time line sits at width minus width / 5.5. A column 110 wide puts it at x 90.
constexpr double KCustomHistoryColumnDivisor = 5.5;

// Decoration only: a touch on it belongs to the row below.
template <typename V>
V* addCustomHistoryDecoration(ui::View& content, std::unique_ptr<V> view) {
  // The flexible right margin keeps the view pinned to the left as the content view widens.
  view->setUserInteractionEnabled(false);
  view->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
  return static_cast<V*>(content.addSubview(std::move(view)));
}

ui::View* addCustomHistoryHairline(ui::View& content, double x, double height) {
  auto line = std::make_unique<ui::View>(ui::Rect{x, 0, KCustomHistoryHairlineWidth, height});
  line->setBackgroundColor(KCustomHistoryHairlineColour);
  return addCustomHistoryDecoration(content, std::move(line));
}

ui::ImageView* addCustomHistoryImage(ui::View& content, const char* name) {
  return addCustomHistoryDecoration(content, std::make_unique<ui::ImageView>(ui::Image::imageNamed(name)));
}

// An image name that gives no image yields size 0 x 0, so the frames built from it collapse.
ui::Size customHistoryImageSize(const ui::ImageView& view) { return view.image() ? view.image()->size() : ui::Size{}; }

// A horizontal piece of the time line turned to run down, covering rect.
void turnCustomHistoryPieceDown(ui::View& piece, const ui::Rect& rect) {
  // After the quarter turn the frame is fitted to rect, so a line image drawn horizontally lies
  // upright inside rect's narrow width.
  piece.setTransform(ui::AffineTransform::rotation(M_PI / 2));
  piece.setFrameAroundTransform(rect);
}

}  // namespace

void CustomHistoryTableView::composeRow(ui::TableViewCell& cell, int row) {
  // t is both the thumbnail's edge and the row's length along the list.
  const double t = rowSize();
  const bool odd = row % 2 == 1;
  cell.setBackgroundColor(ui::Color::clear());
  cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // Upright again inside the turned table: the content is then a row long and the strip high.
  cell.setTransform(m_isPortrait ? ui::AffineTransform::rotation(M_PI / 2) : ui::AffineTransform::identity());
  auto background = std::make_unique<ui::View>();
  background->setClipsToBounds(true);
  // Portrait rows share the backdrop colour. In landscape only odd rows (1, 3, ...) get the dark
  // stripe.
  background->setBackgroundColor(m_isPortrait ? backdropColour() : odd ? KCustomHistoryStripeColour : ui::Color::clear());
  cell.setBackgroundView(std::move(background));

  ui::View& content = cell.contentView();
  // Only state rows get a thumbnail, button and title. The end row, at index count, gets only its
  // time line.
  if (row < int(m_historyItems.size())) {
    const HistoryItemRecord& item = m_historyItems[row];
    const double edge = t;
    auto thumbnail = std::make_unique<ui::ImageView>(ui::Rect{0, 0, edge, edge});
    // A missing picture gives the empty dark square.
    thumbnail->setImage(squareImageFromImage(item.picture.get(), edge));
    content.addSubview(std::move(thumbnail));

    // The button lies over the thumbnail. Fill alignment stretches its transparent normal image,
    // and the selected image shown while pressed or selected, over the whole square.
    auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, edge, edge});
    button->setImage(ui::Image::imageNamed("history_item_transparent"), ui::kControlStateNormal);
    button->setImage(ui::Image::imageNamed("history_item_selected"), ui::kControlStateHighlighted);
    button->setImage(ui::Image::imageNamed("history_item_selected"), ui::kControlStateSelected);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
    // onHistoryItemPressed reads the row back from this tag.
    button->setTag(row);
    button->addTarget(
        this, [this](ui::Control& sender) { onHistoryItemPressed(static_cast<ui::Button&>(sender)); },
        ui::kControlEventTouchUpInside);
    content.addSubview(std::move(button));

    auto title = std::make_unique<ui::Label>();
    title->setText(shownTitle(item.title));
    title->setTextColor(ui::Color::white());
    title->setBackgroundColor(ui::Color::clear());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setLineBreakMode(ui::LineBreakMode::WordWrap);
    title->setNumberOfLines(0);
    // If Roboto-Light is not available, the system font of the same size is used.
    title->setFont(ui::Font::fontWithName("Roboto-Light", KCustomHistoryTitleFontSize)
                       .value_or(ui::Font::systemFont(KCustomHistoryTitleFontSize)));
    // The 1e6 limit leaves the height unbounded, so this is the height the wrapped title needs at
    // the thumbnail's width.
    const double titleHeight = title->sizeThatFits({edge, 1e6}).height;
    // In portrait the title sits 15 points below the thumbnail: with t 80 it starts at y 95. In
    // landscape it sits 10 points to the thumbnail's right and is centred with integer division.
    // With edge 60 and titleHeight 29, y is 31 / 2 = 15.
    title->setFrame(m_isPortrait ? ui::Rect{0, std::floor(t + 15), edge, titleHeight}
                                 : ui::Rect{std::floor(t + 10), double(int(edge - titleHeight) / 2), edge, titleHeight});
    // Added as decoration, so taps on the title reach the row and select it.
    addCustomHistoryDecoration(content, std::move(title));
  }
  composeTimeLine(content, *cell.backgroundView(), row, t);
}

void CustomHistoryTableView::composeTimeLine(ui::View& content, ui::View& background, int row, double t) const {
  // These are the list's bounds, not the cell's, so every row's time line and hairlines line up
  // across the list.
  const double listWidth = bounds().size.width, listHeight = bounds().size.height;
  const int count = int(m_historyItems.size());
  // The separator is a hairline at the row's far end, as tall as the list.
  ui::View* separator = addCustomHistoryHairline(content, t - KCustomHistoryHairlineWidth, listHeight);

  ui::ImageView* circle = addCustomHistoryImage(content, "history_time_circle");
  ui::ImageView* leading = addCustomHistoryImage(content, "history_time_line");
  ui::ImageView* trailing = addCustomHistoryImage(content, "history_time_line");
  ui::ImageView* bubble = addCustomHistoryImage(content, "history_time_bubble");
  const ui::Size circleSize = customHistoryImageSize(*circle), lineSize = customHistoryImageSize(*leading);
  // halfGap is half the row minus half the circle along the list. With t 80 and a circle 14 wide
  // it is 33, so the two lines and the circle fill the row exactly.
  const double halfGap = t / 2 - (m_isPortrait ? circleSize.width : circleSize.height) / 2;

  if (m_isPortrait) {
    const double inset = SysInfo::is5_5InchDisplay() ? KCustomHistoryTimeLineInset5_5Inch : KCustomHistoryTimeLineInset;
    // With the list 150 high and inset 25, the line runs at y 125. The circle then starts at
    // floor(33) = 33, leading spans 0 to 33, and trailing spans 47 to 80.
    const double y0 = std::floor(listHeight - inset);
    circle->setFrame({std::floor((t - circleSize.width) / 2), y0, circleSize.width, circleSize.height});
    leading->setFrame({0, y0, circle->frame().minX(), lineSize.height});
    trailing->setFrame({circle->frame().maxX(), y0, halfGap, lineSize.height});
  } else {
    // The column's line is a vertical run at this x. Leading covers halfGap above the circle and
    // trailing covers halfGap below it.
    const double x = std::floor(listWidth - listWidth / KCustomHistoryColumnDivisor);
    circle->setFrame({x, std::floor((t - circleSize.height) / 2), circleSize.width, circleSize.height});
    turnCustomHistoryPieceDown(*leading, {x, 0, lineSize.height, halfGap});
    turnCustomHistoryPieceDown(*trailing, {x, circle->frame().maxY(), lineSize.height, halfGap});
  }
  bubble->setFrame(circle->frame());
  // Only the selected row shows the bubble, which covers its circle exactly.
  bubble->setHidden(row != m_selectedItem);

  if (row == 0) {
    // The line starts at the first state.
    leading->setAlpha(0);
    // The first row also gets a hairline at its leading edge, closing the strip or column.
    addCustomHistoryHairline(content, 0, listHeight);
  } else if (row == count) {
    // The end row: an arrow where the next state's circle would be.
    separator->setHidden(true);
    trailing->setHidden(true);
    circle->setHidden(true);
    ui::ImageView* arrow = addCustomHistoryImage(content, "history_time_arrow");
    const ui::Size arrowSize = customHistoryImageSize(*arrow);
    if (m_isPortrait) {
      // In portrait, leading's width equals the circle's x, so the arrow starts where the circle
      // would have been.
      arrow->setFrame({leading->frame().size.width, circle->frame().minY(), arrowSize.width, arrowSize.height});
    } else {
      // In landscape the end row is always striped, whatever its parity.
      background.setBackgroundColor(KCustomHistoryStripeColour);
      turnCustomHistoryPieceDown(*arrow, {circle->frame().minX(), leading->frame().maxY(), arrowSize.height, arrowSize.width});
    }
  }
}
