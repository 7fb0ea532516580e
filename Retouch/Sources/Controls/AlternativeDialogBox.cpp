// The choice box: building the panel and the button column, choosing and dismissing.
#include "Retouch/Sources/Controls/AlternativeDialogBox.h"

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

// The panel's layout is taken from these images' own sizes.
const char* const KDialogTopImage = "dialog_bg_top.png";
const char* const KDialogMiddleImage = "dialog_bg_middle.png";
const char* const KDialogBottomImage = "dialog_bg_bottom.png";
const char* const KDialogButtonImage = "dialog_btn.png";
const char* const KDialogButtonPressedImage = "dialog_btn_pressed2.png";
constexpr double KDialogFadeInSeconds = 0.3;

ui::Font dialogBoxFont() {
  // A bold system font of the same size stands in when the named font cannot be found.
  return ui::Font::fontWithName("HelveticaNeue-Bold", AlternativeDialogBox::KFontSize)
      .value_or(ui::Font::boldSystemFont(AlternativeDialogBox::KFontSize));
}

// An image that cannot be loaded counts as zero size, and the layout goes on with it.
ui::Size dialogImageSize(const ui::ImagePtr& image) { return image ? image->size() : ui::Size{}; }

}  // namespace

// Engages an empty button list, so a later viewDidLoad records the buttons it places; the other
// constructor leaves it disengaged.
AlternativeDialogBox::AlternativeDialogBox(const ui::Rect& frame) : ui::View(frame), m_buttonsArray(std::in_place) {}

AlternativeDialogBox::AlternativeDialogBox(const ui::Rect& frame, std::vector<std::string> data, std::string title)
    : ui::View(frame), m_tableData(std::move(data)), m_tableTitle(std::move(title)) {
  viewDidLoad();
}

// Example: titleBottom 100, buttonHeight 40, six choices: row 50, column 300; 100 + 300 reaches
// 326, so the column drops to 250 (350 still past) and then 200, where it stops. A title already
// at or below the limit keeps the whole column; zero choices give 0.
double AlternativeDialogBox::columnHeight(double titleBottom, double buttonHeight, int choices) {
  const double row = buttonHeight + KRowGap;
  double column = row * choices;
  if (titleBottom < KColumnLimit && titleBottom + column >= KColumnLimit) {
    do {
      column -= row;
    } while (titleBottom + column > KColumnLimit);
  }
  return column;
}

void AlternativeDialogBox::viewDidLoad() {
  // Keeps the size and moves the origin to zero.
  setFrame(bounds());
  setBackgroundColor(ui::Color::clear());
  // Touches outside the buttons are ignored until the caller sets hideOnTouch.
  m_hideOnTouch = false;

  auto top = std::make_unique<ui::ImageView>(ui::Image::imageNamed(KDialogTopImage));
  const ui::Size topSize = dialogImageSize(top->image());
  const double panelWidth = topSize.width;

  // Height 0 for now; sizeToFit below gives the wrapped title its height, and titleBottom is its
  // lower edge in the panel.
  auto title = std::make_unique<ui::Label>(ui::Rect{KTitleSideMargin, KTitleTop, panelWidth - 2 * KTitleSideMargin, 0});
  title->setBackgroundColor(ui::Color::clear());
  title->setFont(dialogBoxFont());
  title->setTextColor(ui::Color::white());
  title->setShadowColor(ui::Color::black());
  title->setShadowOffset({1, 1});
  title->setNumberOfLines(0);
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setText(m_tableTitle);
  title->sizeToFit();
  const double titleBottom = title->frame().size.height + KTitleTop;

  const ui::ImagePtr buttonImage = ui::Image::imageNamed(KDialogButtonImage);
  const ui::ImagePtr pressedImage = ui::Image::imageNamed(KDialogButtonPressedImage);
  const ui::Size buttonSize = dialogImageSize(buttonImage);
  // The column height sets only the panel's height; the loop below still places a button for every
  // choice.
  const double column = columnHeight(titleBottom, buttonSize.height, static_cast<int>(m_tableData.size()));

  auto panel = std::make_unique<ui::View>(ui::Rect{0, 0, panelWidth, titleBottom + column + KPanelBottomMargin});
  panel->setBackgroundColor(ui::Color::clear());
  panel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin);
  panel->setCenter({bounds().midX(), bounds().midY()});
  m_panel = addSubview(std::move(panel));
  const double panelHeight = m_panel->bounds().size.height;

  auto bottom = std::make_unique<ui::ImageView>(ui::Image::imageNamed(KDialogBottomImage));
  const ui::Size bottomSize = dialogImageSize(bottom->image());
  // The bottom image is pinned to the panel's bottom edge, and the middle one stretches over the
  // gap between the top and bottom images.
  bottom->setFrame({0, panelHeight - bottomSize.height, bottomSize.width, bottomSize.height});
  auto middle = std::make_unique<ui::ImageView>(ui::Image::imageNamed(KDialogMiddleImage));
  middle->setFrame({0, topSize.height, dialogImageSize(middle->image()).width,
                    panelHeight - topSize.height - bottomSize.height});
  m_panel->addSubview(std::move(top));
  m_panel->addSubview(std::move(bottom));
  m_panel->addSubview(std::move(middle));
  // The title is added last, so it lies above the three images.
  m_titleLabel = static_cast<ui::Label*>(m_panel->addSubview(std::move(title)));
  ui::Rect titleFrame = m_titleLabel->frame();
  titleFrame.origin.x = std::trunc((panelWidth - titleFrame.size.width) / 2);
  m_titleLabel->setFrame(titleFrame);

  const double columnLeft = SysInfo::sharedInfo().getIsRetinaDisplay() ? KRetinaColumnLeft * buttonSize.height
                                                                       : (panelWidth - buttonSize.width) / 2;
  // The first button's top sits half a button below the title; each next one is KButtonPitch
  // heights lower: with 40-point buttons, 20, 68 and 116 points below titleBottom.
  double buttonTop = titleBottom + buttonSize.height / 2;
  for (size_t index = 0; index < m_tableData.size(); ++index, buttonTop += KButtonPitch * buttonSize.height) {
    auto button = std::make_unique<ui::Button>(ui::Rect{{columnLeft, buttonTop}, buttonSize});
    button->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
    button->setBackgroundImage(buttonImage, ui::kControlStateNormal);
    button->setBackgroundImage(pressedImage, ui::kControlStateHighlighted);
    button->setAlpha(1);
    // The tag is the choice's index, which buttonPressed reports to the delegate.
    button->setTag(static_cast<int>(index));
    button->addTarget(this, [this](ui::Control& sender) { buttonPressed(sender); }, ui::kControlEventTouchUpInside);
    button->setTitle(m_tableData[index], ui::kControlStateNormal);
    button->setTitleColor(ui::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1}, ui::kControlStateNormal);
    button->titleLabel().setShadowColor(ui::Color::white());
    button->titleLabel().setShadowOffset({1, 1});
    button->titleLabel().setFont(dialogBoxFont());
    auto* placed = static_cast<ui::Button*>(m_panel->addSubview(std::move(button)));
    // Recorded only when the button list is engaged, that is, for a dialog made by the
    // single-argument constructor.
    if (m_buttonsArray) m_buttonsArray->push_back(placed);
  }
}

AlternativeDialogBox* AlternativeDialogBox::ShowViewAnimatedInView(std::unique_ptr<AlternativeDialogBox> dialog,
                                                                   ui::View& view) {
  // Transparent before it is added, so it first appears at alpha 0 and fades to 1.
  dialog->setAlpha(0);
  auto* shown = static_cast<AlternativeDialogBox*>(view.addSubview(std::move(dialog)));
  ui::View::animate(KDialogFadeInSeconds, [shown] { shown->setAlpha(1); });
  return shown;
}

void AlternativeDialogBox::fillTheDialogBox() {
  if (m_tableData.empty()) return;
  const ui::ImagePtr buttonImage = ui::Image::imageNamed(KDialogButtonImage);
  const ui::Size buttonSize = dialogImageSize(buttonImage);
  // Integer arithmetic: a dialog 480 points high gives 480 / 11 = 43, plus 28, so buttons at y 28,
  // 99, 170 and on.
  const int step = static_cast<int>(bounds().size.height) / KPlainColumnDivisions + static_cast<int>(KTitleTop);
  int y = static_cast<int>(KTitleTop);
  for (size_t index = 0; index < m_tableData.size(); ++index, y += step) {
    auto button = std::make_unique<ui::Button>(ui::Rect{{KPlainColumnLeft, double(y)}, buttonSize});
    button->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleBottomMargin);
    button->setBackgroundImage(buttonImage, ui::kControlStateNormal);
    button->setAlpha(1);
    // Added to the dialog itself, not the panel, with no title, tag or target.
    addSubview(std::move(button));
  }
}

void AlternativeDialogBox::buttonPressed(const ui::View& button) {
  if (m_delegate) m_delegate->DidSelectElementInDialogBox(tag(), button.tag());
  // Last: the dialog is destroyed with the ownership its superview hands back.
  removeFromSuperview();
}

void AlternativeDialogBox::cancelBtnPressed() {
  // The dismissal happens only while hideOnTouch is set.
  if (!m_hideOnTouch) return;
  if (m_delegate) m_delegate->DidSelectElementInDialogBox(tag(), -1);
  removeFromSuperview();
}

void AlternativeDialogBox::touchesBegan(const ui::TouchSet&) { cancelBtnPressed(); }
