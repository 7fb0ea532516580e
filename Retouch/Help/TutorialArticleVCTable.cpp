// The tutorial article's table: the title header and the video row, and the answers for the short
// step, overview, step and sub-step rows that the one-section table never asks for.
#include "Retouch/Help/TutorialArticleVC.h"

#include "Retouch/Help/CustomArticleCell.h"
#include "Retouch/Help/CustomArticleDescriptionCell.h"
#include "Retouch/Help/CustomArticleSubStepCell.h"
#include "Retouch/Help/CustomShortStepsCell.h"
#include "Retouch/Help/CustomVideoCell.h"
#include "Retouch/Help/HelpLanguageStyle.h"

namespace {

// Section numbers of the table itself, not indices into the tutorial data. cellForRow and
// heightForRow branch on them: section 1 is the short steps, section 2 the overview and steps, and
// any other section gets the video cell or the fixed 44-point row.
constexpr int kTutorialArticleShortStepsSection = 1;
// Finds the title header among the table's views.
constexpr int kTutorialArticleHeaderTag = 0x7a7e;
// Rows of this section start with the overview at row 0. Row n for n of 1 or more is entry n-1 of
// stepRecords.
constexpr int kTutorialArticleStepsSection = 2;
// Fitted heights get these margins; steps and sub-steps are never lower than their minimum.
constexpr double kTutorialArticleShortStepMargin = 21;
constexpr double kTutorialArticleDescriptionMargin = 1;
// A step fitted at 130 is raised to 137, but one fitted at 137 becomes 158, because the margin is
// added only when the minimum is not used.
constexpr double kTutorialArticleStepMinimum = 137;
constexpr double kTutorialArticleStepMargin = 21;
// A sub-step fitted at 85 gets 90, and one fitted at 95 gets 106.
constexpr double kTutorialArticleSubStepMinimum = 90;
constexpr double kTutorialArticleSubStepMargin = 11;

// A missing key yields the static empty string rather than an error, so callers can pass the
// result straight to setText.
const std::string& tutorialArticleString(const TutorialRecord& record, const char* key) {
  static const std::string none;
  const auto found = record.find(key);
  return found == record.end() ? none : found->second.stringValue();
}

// The measuring cell filled for the row, given the width, laid out and asked for its height.
template <class Cell>
double tutorialArticleCellHeight(Cell& cell, double width) {
  // The first pass measures at the width with an open height. The frame is then set to that size
  // and laid out, so the second measurement, the one returned, sees the labels wrapped at their
  // final width.
  const double height = cell.sizeThatFits({width, 0}).height;
  cell.setFrame({0, 0, width, height});
  cell.layoutIfNeeded();
  return cell.sizeThatFits({width, 0}).height;
}

}  // namespace

// With no data or an index past the end, callers get a shared empty section rather than reading
// out of range.
const TutorialSection& TutorialArticleVC::section(size_t index) const {
  static const TutorialSection empty;
  return m_data && index < m_data->size() ? (*m_data)[index] : empty;
}

// Chains onto section(), so a missing section or a missing row both give the static empty record,
// and every lookup on that record falls back to an empty string.
const TutorialRecord& TutorialArticleVC::record(size_t sectionIndex, size_t row) const {
  static const TutorialRecord empty;
  const TutorialSection& records = section(sectionIndex);
  return row < records.size() ? records[row] : empty;
}

// Flattens every group, from kFirstStepGroupSection to the end of the data, into one list of
// pointers into m_data. For example, groups of 3 and 2 records give 5 entries, which become table
// rows 1 to 5.
std::vector<const TutorialRecord*> TutorialArticleVC::stepRecords() const {
  std::vector<const TutorialRecord*> records;
  for (size_t index = TutorialsData::kFirstStepGroupSection; m_data && index < m_data->size(); ++index)
    for (const TutorialRecord& step : (*m_data)[index]) records.push_back(&step);
  return records;
}

// Builds a fresh 50-point white header for section 0 only; other sections get no header view. The
// tag lets willDisplayCell find it again among the table's subviews.
std::unique_ptr<ui::View> TutorialArticleVC::viewForHeader(ui::TableView& table, int sectionIndex) {
  if (sectionIndex != 0) return nullptr;
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  const double width = table.bounds().size.width;
  auto header = std::make_unique<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::white());
  header->setClipsToBounds(true);
  header->setTag(kTutorialArticleHeaderTag);
  // The label starts at the style's title inset but keeps the full header height, so it can reach
  // past the header's bottom, where the header clips it.
  auto title = std::make_unique<ui::Label>(ui::Rect{0, style.titleInset(), width, kHeaderHeight});
  title->setBackgroundColor(ui::Color::white());
  // The text is the kTitle of the header section's first record, title-cased by the current
  // language look.
  title->setText(style.look.titleCase(tutorialArticleString(record(TutorialsData::kHeaderSection, 0), TutorialsData::kTitle)));
  title->setFont(style.font(kTitleFontSize, "Roboto-Medium"));
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setTextColor(ui::Color::black());
  title->setNumberOfLines(0);
  title->setLineBreakMode(ui::LineBreakMode::WordWrap);
  title->setAdjustsFontSizeToFitWidth(true);
  title->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleLeftMargin |
                             ui::kAutoresizingFlexibleRightMargin);
  header->addSubview(std::move(title));
  return header;
}

// Picks the cell class by position. Section 1 gets a short step. Section 2 row 0 gets the
// overview. Other rows of section 2 get a step or sub-step, according to the record's cell type.
// Everything else, section 0 included, gets the video cell.
std::unique_ptr<ui::TableViewCell> TutorialArticleVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // A reused cell of the identifier, else a new one of the class.
  auto dequeue = [&table]<class Cell>(Cell*) -> std::unique_ptr<Cell> {
    std::unique_ptr<ui::TableViewCell> reused = table.dequeueReusableCell(Cell::kReuseIdentifier);
    // A reused cell of another class is not taken; it is destroyed when reused leaves scope, and a
    // new cell of the wanted class is built instead.
    if (auto* cell = dynamic_cast<Cell*>(reused.get())) {
      // Ownership moves from the base-type pointer to the typed one, so the cell is owned once.
      reused.release();
      return std::unique_ptr<Cell>(cell);
    }
    return std::make_unique<Cell>();
  };
  std::unique_ptr<ui::TableViewCell> cell;
  if (indexPath.section == kTutorialArticleShortStepsSection) {
    // The typed null pointer only selects the lambda's template argument.
    auto shortStep = dequeue(static_cast<CustomShortStepsCell*>(nullptr));
    configureShortStepCell(*shortStep, indexPath.row);
    cell = std::move(shortStep);
  } else if (indexPath.section == kTutorialArticleStepsSection && indexPath.row == 0) {
    auto description = dequeue(static_cast<CustomArticleDescriptionCell*>(nullptr));
    configureDescriptionCell(*description);
    cell = std::move(description);
  } else if (indexPath.section == kTutorialArticleStepsSection) {
    const std::vector<const TutorialRecord*> steps = stepRecords();
    // Casting row - 1 to size_t turns a negative row into a huge value, so it fails the bound as
    // well. Any row outside the step list falls back to record(0, 0), the first record of the
    // data's first section.
    const TutorialRecord& step = size_t(indexPath.row - 1) < steps.size() ? *steps[indexPath.row - 1] : record(0, 0);
    if (TutorialsData::cellType(step) == TutorialCellType::SubStep) {
      auto subStep = dequeue(static_cast<CustomArticleSubStepCell*>(nullptr));
      configureSubStepCell(*subStep, step);
      cell = std::move(subStep);
    } else {
      auto stepCell = dequeue(static_cast<CustomArticleCell*>(nullptr));
      configureStepCell(*stepCell, step);
      cell = std::move(stepCell);
    }
  } else {
    auto video = dequeue(static_cast<CustomVideoCell*>(nullptr));
    configureVideoCell(*video);
    cell = std::move(video);
  }
  // Every cell, whichever branch built it, has selection highlighting turned off.
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

double TutorialArticleVC::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  const double width = table.bounds().size.width;
  // The video row ignores the table's width and sizes from the saved parent width through
  // videoRowHeight. The other rows measure a prototype cell at the table's width.
  if (indexPath.section == 0) return videoRowHeight(m_currentParentSize.width);
  if (indexPath.section == kTutorialArticleShortStepsSection) {
    CustomShortStepsCell& cell = prototypeShortStepCell();
    configureShortStepCell(cell, indexPath.row);
    return tutorialArticleCellHeight(cell, width) + kTutorialArticleShortStepMargin;
  }
  if (indexPath.section != kTutorialArticleStepsSection) return kOtherSectionRowHeight;
  if (indexPath.row == 0) {
    CustomArticleDescriptionCell& cell = prototypeArticleDescCell();
    configureDescriptionCell(cell);
    return tutorialArticleCellHeight(cell, width) + kTutorialArticleDescriptionMargin;
  }
  const std::vector<const TutorialRecord*> steps = stepRecords();
  // Rows past the flattened step list get the fixed 44 rather than a measured height.
  if (size_t(indexPath.row - 1) >= steps.size()) return kOtherSectionRowHeight;
  const TutorialRecord& step = *steps[indexPath.row - 1];
  if (TutorialsData::cellType(step) == TutorialCellType::SubStep) {
    CustomArticleSubStepCell& cell = prototypeSubStepCell();
    configureSubStepCell(cell, step);
    const double fitted = tutorialArticleCellHeight(cell, width);
    return fitted < kTutorialArticleSubStepMinimum ? kTutorialArticleSubStepMinimum
                                                   : fitted + kTutorialArticleSubStepMargin;
  }
  CustomArticleCell& cell = prototypeCell();
  configureStepCell(cell, step);
  const double fitted = tutorialArticleCellHeight(cell, width);
  return fitted < kTutorialArticleStepMinimum ? kTutorialArticleStepMinimum : fitted + kTutorialArticleStepMargin;
}

void TutorialArticleVC::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath&) {
  // On a tablet the video rises 50 points into the header's space: the title stays over it.
  if (ui::View* header = table.viewWithTag(kTutorialArticleHeaderTag)) table.bringSubviewToFront(header);
  // Only step cells get a forced layout pass before display; every other cell class is shown as it
  // was configured.
  if (auto* step = dynamic_cast<CustomArticleCell*>(&cell)) {
    step->setNeedsLayout();
    step->layoutIfNeeded();
  }
}

void TutorialArticleVC::configureVideoCell(CustomVideoCell& cell) {
  // The video name and first-frame image come from the video section's first record; missing keys
  // pass empty strings.
  const TutorialRecord& video = record(TutorialsData::kVideoSection, 0);
  cell.showVideo(tutorialArticleString(video, TutorialsData::kVideoName),
                 tutorialArticleString(video, TutorialsData::kFirstFrameImgName));
}

void TutorialArticleVC::configureShortStepCell(CustomShortStepsCell& cell, int row) {
  const TutorialSection& steps = section(TutorialsData::kShortStepsSection);
  const TutorialRecord& step = record(TutorialsData::kShortStepsSection, row);
  cell.stepLabel()->setText(tutorialArticleString(step, TutorialsData::kTitle));
  cell.descriptionLabel()->setText(tutorialArticleString(step, TutorialsData::kDescription));
  // The last short step, and any row at or past the section's end, hides both the separator and
  // the step line. With three steps, rows 0 and 1 show lines and row 2 does not.
  const bool last = size_t(row) + 1 >= steps.size();
  cell.separatorLine()->setHidden(last);
  cell.stepLine()->setHidden(last);
  cell.setNeedsLayout();
}

void TutorialArticleVC::configureDescriptionCell(CustomArticleDescriptionCell& cell) {
  const TutorialRecord& overview = record(TutorialsData::kOverviewSection, 0);
  cell.descriptionLabel()->setText(tutorialArticleString(overview, TutorialsData::kTitle));
  // The overview's kTitle fills the description label and its kSecondTitle fills the how-to label,
  // the latter passed through utf8ChangeCase with false.
  cell.howToLabel()->setText(utf8ChangeCase(tutorialArticleString(overview, TutorialsData::kSecondTitle), false));
  cell.setNeedsLayout();
}

void TutorialArticleVC::configureStepCell(CustomArticleCell& cell, const TutorialRecord& step) {
  cell.stepLabel()->setText(tutorialArticleString(step, TutorialsData::kTitle));
  cell.descriptionLabel()->setText(tutorialArticleString(step, TutorialsData::kDescription));
  // A step whose icon key holds the null marker shows no icon; otherwise the icon name is passed,
  // empty if the key is absent. Unlike the other configure methods this one does not mark the cell
  // for layout; willDisplayCell forces that for step cells.
  if (TutorialsData::isNullMarker(step, TutorialsData::kIconResName))
    cell.showIcon(std::nullopt);
  else
    cell.showIcon(tutorialArticleString(step, TutorialsData::kIconResName));
}

void TutorialArticleVC::configureSubStepCell(CustomArticleSubStepCell& cell, const TutorialRecord& step) {
  cell.descriptionLabel()->setText(tutorialArticleString(step, TutorialsData::kDescription));
  // Sub-steps always set an image from the icon name with no null-marker check, and round the
  // icon's corners with the cell class's radius.
  cell.iconImageView()->setImage(ui::Image::imageNamed(tutorialArticleString(step, TutorialsData::kIconResName)));
  cell.iconImageView()->layer().setCornerRadius(CustomArticleSubStepCell::kIconCornerRadius);
  cell.setNeedsLayout();
}

// Prototype cells are created on first use and kept for the controller's lifetime. They are only
// measured, never placed in the table, and each height query reconfigures the same instance.
CustomShortStepsCell& TutorialArticleVC::prototypeShortStepCell() {
  if (!m_prototypeShortStepCell) m_prototypeShortStepCell = std::make_unique<CustomShortStepsCell>();
  return *m_prototypeShortStepCell;
}

CustomArticleDescriptionCell& TutorialArticleVC::prototypeArticleDescCell() {
  if (!m_prototypeArticleDescCell) m_prototypeArticleDescCell = std::make_unique<CustomArticleDescriptionCell>();
  return *m_prototypeArticleDescCell;
}

CustomArticleCell& TutorialArticleVC::prototypeCell() {
  if (!m_prototypeCell) m_prototypeCell = std::make_unique<CustomArticleCell>();
  return *m_prototypeCell;
}

CustomArticleSubStepCell& TutorialArticleVC::prototypeSubStepCell() {
  if (!m_prototypeSubStepCell) m_prototypeSubStepCell = std::make_unique<CustomArticleSubStepCell>();
  return *m_prototypeSubStepCell;
}
