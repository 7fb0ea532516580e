// Two small help tables of an earlier help section.
#include "Retouch/Help/TipsHelpTables.h"

#include "Retouch/Help/HelpNavigationButtons.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr double kTipsRowX = 20;
constexpr double kTipsRowTextWidth = 280;
constexpr double kWhatsNextTextWidth = 265;
constexpr double kTipsRowExtraHeight = 20;
constexpr double kGestureRowWidth = 320;
constexpr double kGestureTitleY = 10;
constexpr double kGestureGap = 10;
// The height limit for measuring, large enough that text at these widths is never cut short.
constexpr double kTipsMeasureLimit = 10000;

// A wrapped label at x 20, as high as its text at the width.
std::unique_ptr<ui::Label> makeTipsLabel(const std::string& text, const ui::Font& font, const ui::Color& color,
                                         double width, double y = 0) {
  auto label = std::make_unique<ui::Label>();
  label->setBackgroundColor(ui::Color::clear());
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setFont(font);
  label->setTextColor(color);
  label->setText(text);
  // The label is measured at its own width, so its frame height is exactly what its wrapped text
  // needs.
  label->setFrame({kTipsRowX, y, width, label->sizeThatFits({width, kTipsMeasureLimit}).height});
  return label;
}

// The label grown by the fixed margin under its text.
std::unique_ptr<ui::View> withTipsMargin(std::unique_ptr<ui::Label> label) {
  ui::Rect frame = label->frame();
  // The frame height, which addRow records as the row height, includes 20 points of space below
  // the text.
  frame.size.height += kTipsRowExtraHeight;
  label->setFrame(frame);
  return label;
}

}  // namespace

// A tip row is 14-point dark grey text wrapped at 280 points, followed by the 20-point margin.
std::unique_ptr<ui::View> makeTipRowView(const std::string& text) {
  return withTipsMargin(makeTipsLabel(text, ui::Font::systemFont(14), ui::Color::rgb(51, 51, 51), kTipsRowTextWidth));
}

std::unique_ptr<ui::View> makeGestureRowView(const std::string& title, const std::string& body) {
  auto row = std::make_unique<ui::View>();
  row->setBackgroundColor(ui::Color::clear());
  auto titleLabel = makeTipsLabel(title, ui::Font::boldSystemFont(18), ui::Color::black(), kTipsRowTextWidth, kGestureTitleY);
  // The body starts 10 points below the title: a 22-point title at y 10 puts the body at 22 + 10 +
  // 10 = 42.
  const double bodyY = titleLabel->frame().size.height + kGestureTitleY + kGestureGap;
  auto bodyLabel = makeTipsLabel(body, ui::Font::systemFont(14), ui::Color::rgb(128, 128, 128), kTipsRowTextWidth, bodyY);
  // The row is 320 wide and ends 10 points below the body; a 34-point body at y 42 gives a row 86
  // high, the height addRow records.
  row->setFrame({0, 0, kGestureRowWidth, bodyLabel->frame().maxY() + kGestureGap});
  row->addSubview(std::move(titleLabel));
  row->addSubview(std::move(bodyLabel));
  return row;
}

// The tips are built on the first call and kept for the program's life.
const std::vector<std::string>& CantAchieveResult::tips() {
  static const std::vector<std::string> kTips{
      "If you are not able to remove the whole object at once, try to remove it in parts, or retouch the same "
      "place of the picture several times.",
      "If automatic retouching doesn't help, try to use Clone Stamp and remove the object manually.",
      "If you still have problems, please write to us by e-mail and attach the unedited photo, the best result "
      "you got and a description of what you want to remove."};
  return kTips;
}

void CantAchieveResult::SetData() {
  // Each tip gets a section of its own, with a single row.
  for (int section = 0; section < static_cast<int>(tips().size()); ++section) {
    const std::string tip = tips()[section];
    // The tip is copied into the maker, so the maker does not depend on the loop variable or the
    // vector after SetData returns.
    addRow(section, [tip] { return makeTipRowView(tip); });
  }
}

std::unique_ptr<ui::TableViewCell> CantAchieveResult::makeCell(const ui::IndexPath& indexPath) {
  auto cell = StaticRowsHelpTable::makeCell(indexPath);
  // Tip rows do not highlight when touched.
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

// Only the first tip's section carries the header; the others get an empty title.
std::string CantAchieveResult::titleForHeader(ui::TableView&, int section) { return section == 0 ? kHeader : ""; }

const std::vector<TouchesHelpViewController::Gesture>& TouchesHelpViewController::gestures() {
  static const std::vector<Gesture> kGestures{
      {"Single Tap", "Use single tap to show/hide menu (this option can be disabled in settings)"},
      {"Double Tap", "Use double tap to zoom in image to original size and zoom it out to fit screen"},
      {"Pinch", "Pinch your fingers together or apart to zoom in/zoom out the image"},
      {"Two-Finger Move", "In case Move Tool is not selected, two-finger move allows you to navigate around image"}};
  return kGestures;
}

void TouchesHelpViewController::SetData() {
  // Every gesture is a row of section 0; the "What's next" line is the only row of section 1.
  for (const Gesture& gesture : gestures())
    addRow(0, [gesture] { return makeGestureRowView(gesture.title, gesture.body); });
  addRow(1, [] {
    return withTipsMargin(makeTipsLabel(kWhatsNext, ui::Font::boldSystemFont(16), ui::Color::black(), kWhatsNextTextWidth));
  });
}

std::unique_ptr<ui::TableViewCell> TouchesHelpViewController::makeCell(const ui::IndexPath& indexPath) {
  auto cell = StaticRowsHelpTable::makeCell(indexPath);
  // Gesture rows do not highlight; the section 1 row highlights and shows a disclosure indicator.
  if (indexPath.section == 0) {
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  } else {
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
    cell->setAccessoryType(ui::TableViewCellAccessory::DisclosureIndicator);
  }
  return cell;
}

std::string TouchesHelpViewController::titleForHeader(ui::TableView&, int section) {
  // Every section other than 0 is titled "What's next".
  return section == 0 ? "Types of touches:" : "What's next";
}

// Dismisses the whole help presentation, not only this table.
void TouchesHelpViewController::DismissController() { dismissHelpPresentation(*this); }
