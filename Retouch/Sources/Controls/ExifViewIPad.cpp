// The tablet's EXIF side panel: its header, its rows and its Back slide.
#include "Retouch/Sources/Controls/ExifViewIPad.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Controls/DarkBlurBackdrop.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The header line's vertical centre, and where the list starts below it.
constexpr double KExifHeaderCentreY = 27.9375;
constexpr double KExifTableTop = 55.875;
constexpr double KExifTableHeightLess = 50;
constexpr double KExifSideMargin = 20;
// A label's size when nothing sets one.
constexpr double KExifDefaultFontSize = 17;
// The row's visual centre and where its texts start right of the icon.
constexpr double KExifRowCentreY = 37.25;
constexpr double KExifTextAfterIcon = 40;
const ui::Color KExifRowColor = ui::Color::rgb(20, 20, 20, 0.7);
const ui::Color KExifValueColor{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

const std::string& exifColumnText(const std::vector<std::string>& column, size_t row) {
  static const std::string empty;
  return row < column.size() ? column[row] : empty;
}

std::unique_ptr<ui::Label> exifFittedLabel(const std::string& text, const ui::Font& font, const ui::Color& color) {
  auto label = std::make_unique<ui::Label>();
  label->setFont(font);
  label->setTextColor(color);
  label->setBackgroundColor(ui::Color::clear());
  label->setText(text);
  label->sizeToFit();
  return label;
}

ui::Font exifArial(double size) { return ui::Font::fontWithName("Arial", size).value_or(ui::Font::systemFont(size)); }

}  // namespace

ExifViewIPad::ExifViewIPad(const ui::Rect& frame, ExifSampleColumns columns)
    : SideMenuView(frame, std::string()), m_columns(std::move(columns)) {
  for (const std::string& name : m_columns.images) m_icons.push_back(ui::Image::imageNamed(name));
  logShortColumns();
  // The dark bar backdrop of the panel.
  addSubview(makeDarkBlurBackdropView({0, 0, frame.size.width, frame.size.height}));
  createTable();
}

void ExifViewIPad::logShortColumns() const {
  const size_t rows = m_columns.images.size();
  if (m_columns.titles.size() >= rows && m_columns.firstValues.size() >= rows &&
      m_columns.secondValues.size() >= rows && m_columns.thirdValues.size() >= rows)
    return;
  ALGOTEST_LOG_ERROR(
      "ExifViewIPad: %zu rows by the icons but %zu titles, %zu descriptions, %zu values and %zu units; the missing "
      "texts show empty",
      rows, m_columns.titles.size(), m_columns.firstValues.size(), m_columns.secondValues.size(),
      m_columns.thirdValues.size());
}

void ExifViewIPad::createTable() {
  createHeader();
  const ui::Size size = bounds().size;
  auto table = std::make_unique<ui::TableView>(
      ui::Rect{0, KExifTableTop, size.width, size.height - KExifTableHeightLess});
  table->setBackgroundColor(ui::Color::clear());
  table->setSeparatorColor(std::nullopt);
  table->setShowsVerticalScrollIndicator(false);
  table->setClipsToBounds(true);
  table->setScrollEnabled(true);
  m_tableView = static_cast<ui::TableView*>(addSubview(std::move(table)));
  m_tableView->setTableDelegate(this);
  m_tableView->setDataSource(this);
}

void ExifViewIPad::createHeader() {
  const double width = bounds().size.width;
  std::unique_ptr<ui::Label> title = exifFittedLabel("Exif", ui::Font::systemFont(KExifDefaultFontSize), ui::Color::white());
  title->setTextAlignment(ui::TextAlignment::Left);
  const ui::Size titleSize = title->frame().size;
  title->setFrame({KExifSideMargin, KExifHeaderCentreY - titleSize.height / 2, titleSize.width, titleSize.height});
  addSubview(std::move(title));

  CustomLabel measure("Back", "Arial", 16, {0, 0, 100, 100}, static_cast<float>(width * 0.5));
  measure.sizeToFit();
  const std::shared_ptr<const ui::Image> normal = ui::Image::imageNamed("tutorial_back_normal");
  const std::shared_ptr<const ui::Image> active = ui::Image::imageNamed("tutorial_back_active");
  const ui::Size image = normal ? normal->size() : ui::Size{};
  const double buttonWidth = image.width + measure.frame().size.width + 15;
  auto back = std::make_unique<ui::Button>(ui::Rect{width - KExifSideMargin - buttonWidth,
                                                    KExifHeaderCentreY - image.height / 2, buttonWidth, image.height});
  back->setTitle("Back", ui::kControlStateNormal);
  back->titleLabel().setFont(exifArial(16));
  back->setTitleColor(ui::Color::rgb(120, 125, 128), ui::kControlStateNormal);
  back->setTitleColor(ui::Color::rgb(75, 193, 210), ui::kControlStateHighlighted);
  back->setImage(normal, ui::kControlStateNormal);
  back->setImage(active, ui::kControlStateHighlighted);
  back->setTitleEdgeInsets({0, 15, 0, 0});
  back->setBackgroundColor(ui::Color::clear());
  back->setTag(KBackButtonTag);
  back->addTarget(this, [this](ui::Control& sender) { onActionBack(sender); }, ui::kControlEventTouchUpInside);
  m_btnBack = static_cast<ui::Button*>(addSubview(std::move(back)));
}

void ExifViewIPad::onActionBack(ui::Control& sender) {
  if (&sender != m_btnBack) return;
  animateCounted(KSlideDuration, 0, 0, [this] {
    const ui::Point centre = center();
    setCenter({centre.x + frame().size.width, centre.y});
  });
}

int ExifViewIPad::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
  return static_cast<int>(m_columns.images.size());
}

double ExifViewIPad::heightForRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) { return KRowHeight; }

void ExifViewIPad::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {}

std::unique_ptr<ui::TableViewCell> ExifViewIPad::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(KCellIdentifier);
  if (!cell) cell = std::make_unique<ui::TableViewCell>(KCellIdentifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(ui::Color::clear());
  cell->removeAddedContent();
  cell->setBackgroundView(nullptr);
  cell->contentView().addSubview(makeRowView(indexPath.row));
  return cell;
}

std::unique_ptr<ui::View> ExifViewIPad::makeRowView(int row) const {
  const double width = bounds().size.width;
  auto rowView = std::make_unique<ui::View>(ui::Rect{0, 0, width, KRowViewHeight});
  rowView->setBackgroundColor(KExifRowColor);
  rowView->setTag(KRowViewTag);

  const auto index = static_cast<size_t>(row);
  const std::shared_ptr<const ui::Image>& icon = m_icons[index];
  const ui::Size iconSize = icon ? icon->size() : ui::Size{};
  const double textX = iconSize.width + KExifTextAfterIcon;

  std::unique_ptr<ui::Label> title =
      exifFittedLabel(exifColumnText(m_columns.titles, index), ui::Font::systemFont(16), ui::Color::white());
  const ui::Size titleSize = title->frame().size;
  const std::string& description = exifColumnText(m_columns.firstValues, index);
  if (description.empty()) {
    title->setFrame({textX, KExifRowCentreY - titleSize.height / 2, titleSize.width, titleSize.height});
  } else {
    auto text = std::make_unique<CustomLabel>(ui::Rect{textX, 18.625, 300, KExifRowCentreY});
    text->setText(description);
    text->setTextColor(ui::Color::white());
    text->setBackgroundColor(ui::Color::clear());
    text->setLineBreakMode(ui::LineBreakMode::WordWrap);
    text->setNumberOfLines(0);
    text->setFont(ui::Font::systemFont(14));
    const double textHeight = text->OptimizeUILabel(*text);
    text->sizeToFit();
    const double titleY = KExifRowCentreY - (textHeight + titleSize.height) / 2;
    title->setFrame({textX, titleY, titleSize.width, titleSize.height});
    const ui::Size textSize = text->frame().size;
    text->setFrame({textX, titleY + titleSize.height, textSize.width, textSize.height});
    rowView->addSubview(std::move(text));
  }
  rowView->addSubview(std::move(title));

  auto iconView = std::make_unique<ui::ImageView>(icon);
  iconView->setFrame({KExifSideMargin, KExifRowCentreY - iconSize.height / 2, iconSize.width, iconSize.height});
  rowView->addSubview(std::move(iconView));

  std::unique_ptr<ui::Label> value =
      exifFittedLabel(exifColumnText(m_columns.secondValues, index), ui::Font::systemFont(22), KExifValueColor);
  std::unique_ptr<ui::Label> unit =
      exifFittedLabel(exifColumnText(m_columns.thirdValues, index), ui::Font::systemFont(8), KExifValueColor);
  const ui::Size valueSize = value->frame().size, unitSize = unit->frame().size;
  const double top = KExifRowCentreY - valueSize.height / 2;
  unit->setFrame({width - KExifSideMargin - unitSize.width, top, unitSize.width, unitSize.height});
  value->setFrame({width - KExifSideMargin - valueSize.width - unitSize.width, top, valueSize.width, valueSize.height});
  rowView->addSubview(std::move(value));
  rowView->addSubview(std::move(unit));
  return rowView;
}
