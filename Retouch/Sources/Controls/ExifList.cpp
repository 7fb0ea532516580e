// The EXIF views' header, list and rows.
#include "Retouch/Sources/Controls/ExifList.h"

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Where the list starts below the header, and how much shorter than the view it is.
constexpr double KExifListTableTop = 55.875;
constexpr double KExifListTableHeightLess = 50;
constexpr double KExifListSideMargin = 20;
// A label's size when nothing sets one.
constexpr double KExifListDefaultFontSize = 17;
// The row's visual centre, where its texts start right of the icon, and where a description's
// label starts before it is measured.
constexpr double KExifListRowCentreY = 37.25;
constexpr double KExifListTextAfterIcon = 40;
constexpr double KExifListDescriptionTop = 18.625;
constexpr double KExifListDescriptionWidth = 300;
const ui::Color KExifListRowColor = ui::Color::rgb(20, 20, 20, 0.7);
const ui::Color KExifListValueColor{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

// A missing entry in a short column reads as an empty string; the static keeps the returned
// reference valid.
const std::string& exifListText(const std::vector<std::string>& column, size_t row) {
  static const std::string empty;
  return row < column.size() ? column[row] : empty;
}

// The label takes its text's own size; callers position it from that frame size afterwards.
std::unique_ptr<ui::Label> exifListFittedLabel(const std::string& text, const ui::Font& font, const ui::Color& color) {
  auto label = std::make_unique<ui::Label>();
  label->setFont(font);
  label->setTextColor(color);
  label->setBackgroundColor(ui::Color::clear());
  label->setText(text);
  label->sizeToFit();
  return label;
}

// Arial, or the system font of the same size when fontWithName yields nothing.
ui::Font exifListArial(double size) {
  return ui::Font::fontWithName("Arial", size).value_or(ui::Font::systemFont(size));
}

}  // namespace

ExifList::ExifList(ExifSampleColumns columns, const char* ownerName) : m_columns(std::move(columns)) {
  // One icon per image name: the icons set the number of rows, and a shorter text column shows
  // empty where it runs out.
  for (const std::string& name : m_columns.images) m_icons.push_back(ui::Image::imageNamed(name));
  logShortColumns(ownerName);
}

void ExifList::logShortColumns(const char* ownerName) const {
  // Logged once, at construction, only when some text column holds fewer entries than there are
  // icons.
  const size_t rows = m_icons.size();
  if (m_columns.titles.size() >= rows && m_columns.firstValues.size() >= rows &&
      m_columns.secondValues.size() >= rows && m_columns.thirdValues.size() >= rows)
    return;
  ALGOTEST_LOG_ERROR(
      "%s: %zu rows by the icons but %zu titles, %zu descriptions, %zu values and %zu units; the missing texts show "
      "empty",
      ownerName, rows, m_columns.titles.size(), m_columns.firstValues.size(), m_columns.secondValues.size(),
      m_columns.thirdValues.size());
}

// The title sits at the side margin, centred on the header line; the back button is right-aligned
// the same margin from the edge.
ui::Button* ExifList::addHeader(ui::View& view) {
  const double width = view.bounds().size.width;
  std::unique_ptr<ui::Label> title =
      exifListFittedLabel("Exif", ui::Font::systemFont(KExifListDefaultFontSize), ui::Color::white());
  title->setTextAlignment(ui::TextAlignment::Left);
  const ui::Size titleSize = title->frame().size;
  title->setFrame({KExifListSideMargin, KHeaderCentreY - titleSize.height / 2, titleSize.width, titleSize.height});
  view.addSubview(std::move(title));

  // Used only to measure "Back" in Arial 16 within half the view's width; it is never added to the
  // view.
  CustomLabel measure("Back", "Arial", 16, {0, 0, 100, 100}, static_cast<float>(width * 0.5));
  measure.sizeToFit();
  const std::shared_ptr<const ui::Image> normal = ui::Image::imageNamed("tutorial_back_normal");
  const std::shared_ptr<const ui::Image> active = ui::Image::imageNamed("tutorial_back_active");
  // Without the normal image the size is zero, which leaves the button as wide as its text plus 15
  // and zero points high.
  const ui::Size image = normal ? normal->size() : ui::Size{};
  // The 15 points are the gap between image and title that the title inset below opens up.
  const double buttonWidth = image.width + measure.frame().size.width + 15;
  auto back = std::make_unique<ui::Button>(ui::Rect{width - KExifListSideMargin - buttonWidth,
                                                    KHeaderCentreY - image.height / 2, buttonWidth, image.height});
  back->setTitle("Back", ui::kControlStateNormal);
  back->titleLabel().setFont(exifListArial(16));
  back->setTitleColor(ui::Color::rgb(120, 125, 128), ui::kControlStateNormal);
  back->setTitleColor(ui::Color::rgb(75, 193, 210), ui::kControlStateHighlighted);
  back->setImage(normal, ui::kControlStateNormal);
  back->setImage(active, ui::kControlStateHighlighted);
  back->setTitleEdgeInsets({0, 15, 0, 0});
  back->setBackgroundColor(ui::Color::clear());
  // The tag lets the owner tell the back button apart from other views.
  back->setTag(KBackButtonTag);
  return static_cast<ui::Button*>(view.addSubview(std::move(back)));
}

ui::TableView* ExifList::addTable(ui::View& view, ui::TableViewDataSource& dataSource,
                                  ui::TableViewDelegate& delegate) {
  const ui::Size size = view.bounds().size;
  auto table = std::make_unique<ui::TableView>(
      ui::Rect{0, KExifListTableTop, size.width, size.height - KExifListTableHeightLess});
  table->setBackgroundColor(ui::Color::clear());
  // No separator colour, so rows are drawn without separator lines.
  table->setSeparatorColor(std::nullopt);
  table->setShowsVerticalScrollIndicator(false);
  table->setClipsToBounds(true);
  table->setScrollEnabled(true);
  auto* added = static_cast<ui::TableView*>(view.addSubview(std::move(table)));
  // Delegate and data source are set after adding; both are taken by reference and not owned.
  added->setTableDelegate(&delegate);
  added->setDataSource(&dataSource);
  return added;
}

std::unique_ptr<ui::TableViewCell> ExifList::cellForRow(ui::TableView& table, int row, double width) const {
  // A reused cell still holds the previous row's view, which removeAddedContent clears before the
  // new one is added.
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(KCellIdentifier);
  if (!cell) cell = std::make_unique<ui::TableViewCell>(KCellIdentifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(ui::Color::clear());
  cell->removeAddedContent();
  cell->setBackgroundView(nullptr);
  // The row must be below the number of icons, because makeRowView indexes the icons without a
  // check.
  cell->contentView().addSubview(makeRowView(static_cast<size_t>(row), width));
  return cell;
}

std::unique_ptr<ui::View> ExifList::makeRowView(size_t row, double width) const {
  auto rowView = std::make_unique<ui::View>(ui::Rect{0, 0, width, KRowViewHeight});
  rowView->setBackgroundColor(KExifListRowColor);
  rowView->setTag(KRowViewTag);

  const std::shared_ptr<const ui::Image>& icon = m_icons[row];
  const ui::Size iconSize = icon ? icon->size() : ui::Size{};
  // The icon sits at x 20, so texts start 20 points right of it: a 24-point icon ends at 44 and
  // the texts begin at 64.
  const double textX = iconSize.width + KExifListTextAfterIcon;

  std::unique_ptr<ui::Label> title =
      exifListFittedLabel(exifListText(m_columns.titles, row), ui::Font::systemFont(16), ui::Color::white());
  const ui::Size titleSize = title->frame().size;
  const std::string& description = exifListText(m_columns.firstValues, row);
  // With no description, the title alone is centred on the row's centre line.
  if (description.empty()) {
    title->setFrame({textX, KExifListRowCentreY - titleSize.height / 2, titleSize.width, titleSize.height});
  } else {
    // The 300-point width is the wrapping width OptimizeUILabel measures against.
    auto text = std::make_unique<CustomLabel>(
        ui::Rect{textX, KExifListDescriptionTop, KExifListDescriptionWidth, KExifListRowCentreY});
    text->setText(description);
    text->setTextColor(ui::Color::white());
    text->setBackgroundColor(ui::Color::clear());
    text->setLineBreakMode(ui::LineBreakMode::WordWrap);
    text->setNumberOfLines(0);
    text->setFont(ui::Font::systemFont(14));
    // Title and description are stacked and centred on the row's centre: a 34-high description and
    // a 19-high title give a title top of 37.25 - 26.5 = 10.75 and a description top of 29.75.
    const double textHeight = text->OptimizeUILabel(*text);
    text->sizeToFit();
    const double titleY = KExifListRowCentreY - (textHeight + titleSize.height) / 2;
    title->setFrame({textX, titleY, titleSize.width, titleSize.height});
    const ui::Size textSize = text->frame().size;
    text->setFrame({textX, titleY + titleSize.height, textSize.width, textSize.height});
    rowView->addSubview(std::move(text));
  }
  // The title is added after the description, so it lies above it.
  rowView->addSubview(std::move(title));

  auto iconView = std::make_unique<ui::ImageView>(icon);
  iconView->setFrame({KExifListSideMargin, KExifListRowCentreY - iconSize.height / 2, iconSize.width, iconSize.height});
  rowView->addSubview(std::move(iconView));

  std::unique_ptr<ui::Label> value =
      exifListFittedLabel(exifListText(m_columns.secondValues, row), ui::Font::systemFont(22), KExifListValueColor);
  std::unique_ptr<ui::Label> unit =
      exifListFittedLabel(exifListText(m_columns.thirdValues, row), ui::Font::systemFont(8), KExifListValueColor);
  const ui::Size valueSize = value->frame().size, unitSize = unit->frame().size;
  // Unit and value share the top derived from the value's height, so the small unit aligns with
  // the value's top.
  const double top = KExifListRowCentreY - valueSize.height / 2;
  // The unit ends at the side margin and the value sits directly left of it: width 320, unit 12
  // wide, value 40 wide give x 288 and 248.
  unit->setFrame({width - KExifListSideMargin - unitSize.width, top, unitSize.width, unitSize.height});
  value->setFrame(
      {width - KExifListSideMargin - valueSize.width - unitSize.width, top, valueSize.width, valueSize.height});
  rowView->addSubview(std::move(value));
  rowView->addSubview(std::move(unit));
  return rowView;
}
