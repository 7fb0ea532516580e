// The older "Retouching Basics" tutorial page.
#include "Retouch/Help/TutorialRemovalViewController.h"

#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/OlderTutorialLayout.h"
#include "platform/ui/ImageView.h"

namespace {

// The one font that removalLabel gives every label on this page.
constexpr const char* kRemovalFont = "Arial";
constexpr double kRemovalTitleSize = 16;
constexpr double kRemovalBodySize = 14;
constexpr double kRemovalUpperSize = 14;
constexpr double kRemovalLowerSize = 18;
constexpr double kRemovalTextX = 30;
constexpr double kRemovalTextTop = 15;
// The wrap limit of text rows is the view's width less this; a 375-point-wide view wraps at 315.
constexpr double kRemovalTextMargins = 60;
// getLableCellHeight adds this to the measured text, which leaves the space above and below the
// text.
constexpr double kRemovalExtraHeight = 30;
constexpr double kRemovalCaptionHeight = 40;
constexpr double kRemovalCaptionAlpha = 0.65;
// The read button's right edge sits this far in from the right edge of the link row's picture.
constexpr double kRemovalReadInset = 27;
// The separator sits this far, plus the play image's width, in from the right edge of the link
// row's picture.
constexpr double kRemovalSeparatorInset = 54;
// Rows are 0 header, 1 to 4 text, 5 sample picture, 6 "Whats next?", 7 link; kRowCount is 8.
constexpr int kRemovalHeaderRow = 0;
constexpr int kRemovalLinkRow = 7;
constexpr int kRemovalLinkReadTag = 2;

ui::Color removalRowColor() { return ui::Color::rgb(58, 58, 58); }
ui::Color removalBodyColor() { return ui::Color::rgb(190, 190, 190); }
ui::Color removalDividerColor() { return ui::Color::rgb(211, 211, 211, 0.3); }

// Rows 1 to 4 in order; textRow reads entry row − 1. The three steps draw a divider under their
// body; "Sample usage" does not.
const TutorialRemovalViewController::TextRow kRemovalTextRows[] = {
    {"Step1", "Select Brush and mark unwanted content on your photo. You can adjust Brush radius as desired", true},
    {"Step2",
     "If the area you would like to remove is big, select Lasso and draw a curve around the object: the area "
     "inside the curve is filled with the red mask automatically",
     true},
    {"Step3", "Use Eraser to unmark part of the section. you can adjust Eraser radius as desired", true},
    {"Sample usage", "Tap the image to see \"before\" and \"after\" image", false},
};
// Row 6 has a title and no body, so it is measured and drawn as a title alone.
const TutorialRemovalViewController::TextRow kRemovalWhatsNext{"Whats next?", nullptr, false};

// A null image counts as zero size, so heights and frames taken from it become 0.
ui::Size removalSize(const ui::ImagePtr& image) { return image ? image->size() : ui::Size{}; }

// The label is given the limit as its width and a height of 0; callers read its frame height as
// the height of the wrapped text. The size is cut to an int.
std::unique_ptr<CustomLabel> removalLabel(const std::string& text, double size, double limit, const ui::Color& color) {
  auto label = std::make_unique<CustomLabel>(text, kRemovalFont, int(size), ui::Rect{0, 0, limit, 0}, float(limit));
  label->setTextColor(color);
  label->setTextAlignment(ui::TextAlignment::Left);
  return label;
}

// The red shows wherever the image leaves the view uncovered.
std::unique_ptr<ui::ImageView> removalBackground(const ui::ImagePtr& image) {
  auto view = std::make_unique<ui::ImageView>(image);
  view->setBackgroundColor(ui::Color::rgb(255, 0, 0));
  return view;
}

}  // namespace

// Example: row 3 gives entry 2, "Step3". Row 6 gives "Whats next?". Rows 0, 5, 7 and any out of
// range give null, which cellForRow and heightForRow treat as picture rows.
const TutorialRemovalViewController::TextRow* TutorialRemovalViewController::textRow(int row) {
  if (row >= 1 && row <= int(std::size(kRemovalTextRows))) return &kRemovalTextRows[row - 1];
  return row == 6 ? &kRemovalWhatsNext : nullptr;
}

TutorialRemovalViewController::TutorialRemovalViewController(const ui::Rect& frame) { view().setFrame(frame); }

void TutorialRemovalViewController::loadView() {
  setView(std::make_unique<ui::View>(OlderTutorialLayout::getScreenSize()));
}

// The images are loaded before the table is made and given its data source, because heightForRow
// and cellForRow read them.
void TutorialRemovalViewController::viewDidLoad() {
  m_imgElement1 = ui::Image::imageNamed("element1");
  m_imgField = ui::Image::imageNamed("field");
  m_imgBook = ui::Image::imageNamed("tutorial_read_normal");
  m_imgPlay = ui::Image::imageNamed("tutorial_play_normal");
  m_imgSeparator = ui::Image::imageNamed(OlderTutorialLayout::kSeparator);
  m_imgElement3 = ui::Image::imageNamed("element3");

  m_btnBack = static_cast<ui::Button*>(
      view().addSubview(OlderTutorialLayout::makeBackButton(20, kBarHeight, [this] { onActionBack(); }, kRemovalFont)));

  m_tutorialTable = static_cast<ui::TableView*>(
      view().addSubview(OlderTutorialLayout::makeTableBelowBar(view().bounds().size, kBarHeight)));
  m_tutorialTable->setTableDelegate(this);
  m_tutorialTable->setDataSource(this);
}

void TutorialRemovalViewController::onActionBack() { backToPreviousViewController(*this); }

// Only the current sample button counts, and only while its caption is still known. Any text other
// than kBefore turns back to kBefore, so the caption goes Before, After, Before.
void TutorialRemovalViewController::onAction(ui::Control& sender) {
  if (&sender != m_btnBeforAfter || !m_labelBeforeAfter) return;
  m_labelBeforeAfter->setText(m_labelBeforeAfter->text() == kBefore ? kAfter : kBefore);
}

// Throwaway labels are built only to be measured. Example: a title 20 high and a body 34 high give
// int(20 + 34 + 30) = 84.
int TutorialRemovalViewController::getLableCellHeight(const std::string& title, const char* body) {
  const double limit = view().bounds().size.width - kRemovalTextMargins;
  double height = removalLabel(title, kRemovalTitleSize, limit, ui::Color::white())->frame().size.height;
  if (body) height += removalLabel(body, kRemovalBodySize, limit, ui::Color::white())->frame().size.height;
  return int(height + kRemovalExtraHeight);
}

// Every row that is not text takes the height of the header image. This includes the link row,
// whose picture is a different image.
double TutorialRemovalViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  if (const TextRow* text = textRow(indexPath.row)) return getLableCellHeight(text->title, text->body);
  return int(removalSize(m_imgElement1).height);
}

std::unique_ptr<ui::TableViewCell> TutorialRemovalViewController::cellForRow(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("SimpleTableItem");
  if (!cell) cell = std::make_unique<ui::TableViewCell>("SimpleTableItem");
  // The sample picture goes with the content it was part of.
  if (m_btnBeforAfter && m_btnBeforAfter->superview() == &cell->contentView()) {
    m_btnBeforAfter = nullptr;
    m_labelBeforeAfter = nullptr;
  }
  // A reused cell may carry another row's colours, background and content. It is reset to clear
  // and empty before being filled.
  cell->setBackgroundColor(ui::Color::clear());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->removeAddedContent();
  cell->setBackgroundView(nullptr);
  cell->contentView().setBackgroundColor(ui::Color::clear());

  const int row = indexPath.row;
  // Text rows are tested first. Rows 0, 5 and 7 are then chosen by number, and any other row
  // returns the emptied cell.
  if (const TextRow* text = textRow(row)) {
    addLabelCell(*text, *cell);
  } else if (row == kRemovalHeaderRow) {
    cell->setBackgroundView(removalBackground(m_imgElement1));
    // The header labels wrap at half the view's width and are centred in the height of the header
    // image.
    addPictureRowLabels(*cell, "Tutorial1", "Retouching Basics", view().bounds().size.width / 2,
                        removalSize(m_imgElement1).height);
  } else if (row == kSampleRow) {
    fillSampleRow(*cell);
  } else if (row == kRemovalLinkRow) {
    fillLinkRow(*cell);
  }
  return cell;
}

// Example: a title 20 high and a body 40 high put the body at y 35 and its bottom at 75. The
// 1-point divider goes at y 89, which is the last point of the 90-point row that
// getLableCellHeight gives.
void TutorialRemovalViewController::addLabelCell(const TextRow& text, ui::TableViewCell& cell) {
  cell.setBackgroundColor(removalRowColor());
  cell.contentView().setBackgroundColor(removalRowColor());
  const double width = view().bounds().size.width, limit = width - kRemovalTextMargins;
  auto title = removalLabel(text.title, kRemovalTitleSize, limit, ui::Color::white());
  title->setFrame({{kRemovalTextX, kRemovalTextTop}, title->frame().size});
  const double titleHeight = title->frame().size.height;
  cell.contentView().addSubview(std::move(title));
  // Row 6 stops here, with its title alone.
  if (!text.body) return;
  auto body = removalLabel(text.body, kRemovalBodySize, limit, removalBodyColor());
  body->setFrame({{kRemovalTextX, kRemovalTextTop + titleHeight}, body->frame().size});
  const double bodyBottom = body->frame().maxY();
  cell.contentView().addSubview(std::move(body));
  // "Sample usage" stops here, without a divider.
  if (!text.divider) return;
  auto line = std::make_unique<ui::View>(ui::Rect{0, bodyBottom + kRemovalTextTop - 1, width, 1});
  line->setBackgroundColor(removalDividerColor());
  cell.contentView().addSubview(std::move(line));
}

// The two labels are stacked and centred as a pair. Example: height 200, upper 17 and lower 22
// give y = int(100 − 19.5) = 80, with the lower label at 97.
void TutorialRemovalViewController::addPictureRowLabels(ui::TableViewCell& cell, const std::string& upper,
                                                        const std::string& lower, double limit, double height) {
  auto top = removalLabel(upper, kRemovalUpperSize, limit, ui::Color::white());
  auto bottom = removalLabel(lower, kRemovalLowerSize, limit, ui::Color::white());
  const double upperHeight = top->frame().size.height;
  const double y = int(height / 2 - (upperHeight + bottom->frame().size.height) / 2);
  top->setFrame({{kRemovalTextX, y}, top->frame().size});
  bottom->setFrame({{kRemovalTextX, y + upperHeight}, bottom->frame().size});
  cell.contentView().addSubview(std::move(top));
  cell.contentView().addSubview(std::move(bottom));
}

// The button is the size of the header image and shows the field image. A 40-point caption bar
// across the top starts as kBefore, whose leading spaces indent the word. The members keep the
// latest button and caption, which onAction compares against.
void TutorialRemovalViewController::fillSampleRow(ui::TableViewCell& cell) {
  auto button = std::make_unique<ui::Button>(ui::Rect{{0, 0}, removalSize(m_imgElement1)});
  button->setImage(m_imgField, ui::kControlStateNormal);
  button->setBackgroundColor(ui::Color::clear());
  button->addTarget(this, [this](ui::Control& sender) { onAction(sender); }, ui::kControlEventTouchUpInside);
  m_btnBeforAfter = static_cast<ui::Button*>(cell.contentView().addSubview(std::move(button)));
  const double width = view().bounds().size.width;
  auto caption = removalLabel(kBefore, kRemovalTitleSize, width, ui::Color::white());
  caption->setBackgroundColor(ui::Color::black().withAlpha(kRemovalCaptionAlpha));
  caption->setFrame({0, 0, width, kRemovalCaptionHeight});
  m_labelBeforeAfter = static_cast<CustomLabel*>(cell.contentView().addSubview(std::move(caption)));
}

void TutorialRemovalViewController::fillLinkRow(ui::TableViewCell& cell) {
  cell.setBackgroundView(removalBackground(m_imgElement3));
  const ui::Size link = removalSize(m_imgElement3), book = removalSize(m_imgBook);
  // The read button shows but opens nothing: onAction answers the sample picture alone.
  auto read = std::make_unique<ui::Button>(
      ui::Rect{link.width - book.width - kRemovalReadInset, link.height / 2 - book.height / 2, book.width, book.height});
  read->setImage(m_imgBook, ui::kControlStateNormal);
  read->setImage(m_imgBook, ui::kControlStateHighlighted);
  read->setTag(kRemovalLinkReadTag);
  read->setBackgroundColor(ui::Color::clear());
  read->addTarget(this, [this](ui::Control& sender) { onAction(sender); }, ui::kControlEventTouchUpInside);
  cell.contentView().addSubview(std::move(read));
  // The separator is centred on the row's height. The play image serves only to place it.
  const ui::Size separatorSize = removalSize(m_imgSeparator);
  const double separatorX = link.width - removalSize(m_imgPlay).width - kRemovalSeparatorInset;
  auto separator = std::make_unique<ui::ImageView>(m_imgSeparator);
  separator->setFrame({separatorX, link.height / 2 - separatorSize.height / 2, separatorSize.width, separatorSize.height});
  cell.contentView().addSubview(std::move(separator));
  // The text starts at x 30, so a limit of separatorX − 30 keeps it clear of the separator.
  addPictureRowLabels(cell, "Tutorial 3", "Working with Local Adjustments", separatorX - kRemovalTextX, link.height);
}
