// A row of the tablet's history list: the shading, the thumbnail and title, its piece of the time line.
#include "Retouch/Sources/Controls/HistoryViewIPad.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr int KHistoryIPadRowViewTag = 1001;
constexpr double KHistoryIPadLineWidth = 1;
constexpr double KHistoryIPadItemFontSize = 14;
// Even rows (0, 2, ...) get this shade and odd rows stay clear, which makes alternating bands.
const ui::Color KHistoryIPadShadedRow = ui::Color::black().withAlpha(0.2);
const ui::Color KHistoryIPadLineColour = ui::Color::white().withAlpha(0.5);

// Decoration only: a touch on it belongs to the row.
template <typename V>
V* addHistoryIPadDecoration(ui::View& content, std::unique_ptr<V> view) {
  view->setUserInteractionEnabled(false);
  // The added view is handed back as its own type, so callers can keep working on it.
  return static_cast<V*>(content.addSubview(std::move(view)));
}

// A piece of the time line from top down to bottom.
void addHistoryIPadLine(ui::View& content, double xc, double top, double bottom) {
  // The line is centred on xc: at width 1 and xc 277.5, it spans x 277 to 278.
  auto line = std::make_unique<ui::View>(ui::Rect{xc - KHistoryIPadLineWidth / 2, top, KHistoryIPadLineWidth, bottom - top});
  line->setBackgroundColor(KHistoryIPadLineColour);
  addHistoryIPadDecoration(content, std::move(line));
}

// A missing image measures zero, so its mark and the gap left for it shrink to nothing.
ui::Size historyIPadImageSize(const ui::ImagePtr& image) { return image ? image->size() : ui::Size{}; }

// The image centred on the point.
void addHistoryIPadMark(ui::View& content, const ui::ImagePtr& image, ui::Point centre) {
  const ui::Size size = historyIPadImageSize(image);
  // A 20 x 20 image centred on (277.5, 50) gets the frame (267.5, 40, 20, 20).
  auto mark = std::make_unique<ui::ImageView>(ui::Rect{centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height});
  mark->setImage(image);
  addHistoryIPadDecoration(content, std::move(mark));
}

}  // namespace

std::unique_ptr<ui::TableViewCell> HistoryViewIPad::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // A cell is taken from the table's reuse queue when one is there; otherwise one is made under
  // the same identifier.
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(KReuseIdentifier);
  if (!cell) cell = std::make_unique<ui::TableViewCell>(KReuseIdentifier);
  const int row = indexPath.row;
  const double width = bounds().size.width, height = getCellHeight();
  cell->setBackgroundColor(ui::Color::clear());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // A reused cell sheds the row it showed before.
  cell->removeAddedContent();
  cell->setBackgroundView(nullptr);
  ui::View& content = cell->contentView();

  // The shading spans the panel's width and the fixed 100-point height.
  auto rowView = std::make_unique<ui::View>(ui::Rect{0, 0, width, height});
  rowView->setTag(KHistoryIPadRowViewTag);
  rowView->setBackgroundColor(row % 2 == 0 ? KHistoryIPadShadedRow : ui::Color::clear());
  ui::View* shownRow = addHistoryIPadDecoration(content, std::move(rowView));

  // The end row (row == count) gets only shading and its time line, with no thumbnail or title.
  if (row < int(m_tableData.size())) {
    const HistoryItemRecord& item = m_tableData[row];
    // The thumbnail is a 100 x 100 square, as tall as the row, with the state's picture cut square
    // at 100 points.
    auto thumbnail = std::make_unique<ui::ImageView>(ui::Rect{0, 0, height, height});
    thumbnail->setImage(squareImageFromImage(item.picture.get(), height));
    const double thumbnailWidth = thumbnail->frame().size.width;
    addHistoryIPadDecoration(content, std::move(thumbnail));

    // The title starts 20 points right of the thumbnail, at x 120, and spans y 20 to 80. It stays
    // on one line, cut at the tail.
    auto title = std::make_unique<ui::Label>(ui::Rect{thumbnailWidth + 20, 20, 150, 60});
    title->setText(item.title);
    title->setFont(ui::Font::fontWithName("Roboto-Light", KHistoryIPadItemFontSize)
                       .value_or(ui::Font::systemFont(KHistoryIPadItemFontSize)));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setBackgroundColor(ui::Color::clear());
    title->setNumberOfLines(1);
    title->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addHistoryIPadDecoration(content, std::move(title));
  }
  // In a panel 300 points wide, xc is 300 - 22.5 = 277.5.
  composeTimeLine(content, *shownRow, row, width - KTimeLineInset);
  return cell;
}

// A row draws its piece of the line in segments: from its top edge down to the dot gap when it is
// not row 0, then its mark, then on to its bottom edge. Segments of neighbouring rows therefore
// meet at the row edges.
void HistoryViewIPad::composeTimeLine(ui::View& content, ui::View& rowView, int row, double xc) const {
  const double height = getCellHeight(), middle = height / 2;
  const int count = int(m_tableData.size());
  const double dotHalf = historyIPadImageSize(m_imgEmptyDot).height / 2;
  if (row > 0) {
    addHistoryIPadLine(content, xc, 0, middle - dotHalf);
    // The end row stops after its line from the top and its end mark in the middle. It also clears
    // its shading, even on an even row.
    if (row == count) {
      rowView.setBackgroundColor(ui::Color::clear());
      addHistoryIPadMark(content, m_imgTimlineEnd, {xc, middle});
      return;
    }
    addHistoryIPadMark(content, m_imgEmptyDot, {xc, middle});
    addHistoryIPadLine(content, xc, middle + dotHalf, height);
    return;
  }
  // Row 0 has nothing above it, so its line starts only below its dot.
  addHistoryIPadMark(content, m_imgEmptyDot, {xc, middle});
  if (count == 1) {
    // The only state already ends the line, with the end mark on its bottom edge.
    const ui::Size mark = historyIPadImageSize(m_imgTimlineEnd);
    // With a 12-point end mark, the line ends at y 88 and the mark is centred at y 94.
    addHistoryIPadLine(content, xc, middle + dotHalf, height - mark.height);
    addHistoryIPadMark(content, m_imgTimlineEnd, {xc, height - mark.height / 2});
    return;
  }
  // With more than one state, row 0's line runs to its bottom edge and meets row 1's top segment.
  addHistoryIPadLine(content, xc, middle + dotHalf, height);
}

void HistoryViewIPad::willDisplayCell(ui::TableView& table, ui::TableViewCell&, const ui::IndexPath&) {
  // The filled dot is raised again each time a cell appears, so cells added later do not cover it.
  table.bringSubviewToFront(m_viewDot);
}
