// The tablet's older Save/Share side panel: its content, its destinations and its answers.
#include "Retouch/Sources/Export/ExportViewiPad.h"

#include <array>
#include <cmath>

#include "Retouch/Sources/Controls/DarkBlurBackdrop.h"
#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "Retouch/Sources/Export/ExportLook.h"
#include "Retouch/Sources/Export/ExportViewDelegate.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

// The destinations in grid order, left column first. Their tags are the editing screen's own
// sharing options where one exists, so a social button sends its tag as it is.
struct ExportViewiPadDestination {
  int tag;
  const char* title;
  const char* icon;
};
// Even indices go to the left column and odd indices to the right, giving four rows.
constexpr std::array<ExportViewiPadDestination, 8> KExportViewiPadDestinations = {{
    {KExportTagGallery, "Gallery", "img_gallery"},
    {KExportTagEmail, "Email", "img_email"},
    {KExportTagFacebook, "Facebook", "img_facebookIcon"},
    {KExportTagTwitter, "Twitter", "img_twitterIcon"},
    {KExportTagTumblr, "Tumblr", "img_tumblrIcon"},
    {KExportTagInstagram, "Instagram", "img_instagramIcon"},
    {KExportTagClipboard, "Clipboard", "img_clipboard"},
    {KExportTagOpenIn, "Open in...", "img_openIn"},
}};

// The grid: columns 15 points either side of the middle, rows of a button, its 24-point title
// and 15 points of space.
constexpr double KExportViewiPadGridFirstRow = 15;
// Each column keeps this distance from the panel's middle.
constexpr double KExportViewiPadColumnGap = 15;
constexpr double KExportViewiPadTitleHeight = 24;
constexpr double KExportViewiPadRowGap = 15;
// Container height beyond the four button sides: with side 60, 4 × 60 + 171 = 411.
constexpr double KExportViewiPadGridExtra = 171;
// The title line's centre and the bars' places above the bottom edge.
constexpr double KExportViewiPadTitleCentreY = 28.75;
// The size bar's top sits 95 points above the bottom edge; the format bar's top sits one bar
// height above it.
constexpr double KExportViewiPadSizeBarFromBottom = 95;
const ui::Color KExportViewiPadBarColor = ui::Color::rgb(22, 22, 22);

// Each known tag maps to exactly one delegate call; an unknown tag is only logged and nothing is
// sent.
void sendExportViewiPadDestination(int tag, ExportViewDelegate& delegate) {
  switch (tag) {
    case KExportTagGallery:
      delegate.saveToLibrary();
      return;
    case KExportTagEmail:
      delegate.sendEmail();
      return;
    case KExportTagClipboard:
      delegate.saveToClipboard();
      return;
    // The root menu turns it into the editing screen's option for other programs.
    case KExportTagOpenIn:
      delegate.openInOtherApps();
      return;
    case KExportTagFacebook:
    case KExportTagTwitter:
    case KExportTagTumblr:
    case KExportTagInstagram:
      // Social tags already use the editing screen's numbering, so they pass unchanged.
      delegate.postToSocialNetwork(tag);
      return;
    default:
      ALGOTEST_LOG_ERROR("ExportViewiPad: no destination has the tag %d", tag);
  }
}

}  // namespace

// The delegate may be null; every use below checks it first.
ExportViewiPad::ExportViewiPad(const ui::Rect& frame, ExportViewDelegate* delegate)
    : SideMenuView(frame, KNotificationName), m_exportDelegate(delegate) {
  // The dark bar backdrop, growing with the panel.
  addSubview(makeDarkBlurBackdropView({0, 0, frame.size.width, frame.size.height}));
  setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
  addContent();
}

void ExportViewiPad::addContent() {
  // Both images must be loaded before the bars, because `addBarHeader` uses the expand image for
  // the arrow and its inset.
  m_imgExpand = ui::Image::imageNamed("expanded_arrow_top");
  m_imgClose = ui::Image::imageNamed("cancel_icon");
  addTitle();
  addDestinationGrid();
  // The catcher is added after the title and grid but before the two bars, so in subview order the
  // bars come after it.
  m_btnHideResFormat = addCatcher();

  const ui::Size size = bounds().size;
  // The size bar's top is truncated to whole points. Example: height 700.5 gives 605.
  auto sizeView = std::make_unique<ImageSizeView>(
      ui::Rect{0, std::trunc(size.height - KExportViewiPadSizeBarFromBottom), size.width, KBarHeight}, *this);
  auto formatView = std::make_unique<FileFormatView>(ui::Rect{0, size.height - KBarHeight, size.width, KBarHeight});
  // The format list takes its delegate as a pointer after construction; the size list took `*this`
  // in its constructor.
  formatView->setDelegate(this);
  m_sizeView = static_cast<ImageSizeView*>(addSubview(std::move(sizeView)));
  m_formatView = static_cast<FileFormatView*>(addSubview(std::move(formatView)));
  m_size.view = m_sizeView;
  m_format.view = m_formatView;
  // Headers go in only after `bar.view` is set, since `addBarHeader` sizes and fills that view.
  addBarHeader(m_size, "Image size");
  addBarHeader(m_format, "File Format");
}

void ExportViewiPad::addTitle() {
  const std::shared_ptr<const ui::Image> back = ui::Image::imageNamed("tutorial_back_normal");
  // The title is as tall as the back image and centred on the title line; a missing image gives
  // height 0.
  const double backHeight = back ? back->size().height : 0;
  auto title = std::make_unique<ui::Label>(
      ui::Rect{20, KExportViewiPadTitleCentreY - backHeight / 2, 100, backHeight});
  title->setText("Save/Share");
  title->setFont(ExportLook::font("Roboto-Light", 19));
  title->setTextAlignment(ui::TextAlignment::Left);
  title->setBackgroundColor(ui::Color::clear());
  title->setTextColor(ui::Color::white());
  addSubview(std::move(title));
}

void ExportViewiPad::addDestinationGrid() {
  const std::shared_ptr<const ui::Image> gallery = ui::Image::imageNamed("img_gallery");
  // The button side comes from the gallery icon's height, truncated; a missing icon makes every
  // button zero-sized.
  const double side = std::trunc(gallery ? gallery->size().height : 0);
  const double width = bounds().size.width;
  auto shareView = std::make_unique<ui::View>(ui::Rect{0, KGridTop, width, 4 * side + KExportViewiPadGridExtra});
  shareView->setBackgroundColor(ui::Color::clear());
  // The grid keeps its top when the panel's height changes.
  shareView->setAutoresizingMask(ui::kAutoresizingFlexibleBottomMargin);
  m_shareView = addSubview(std::move(shareView));

  // Example: width 320, side 60: leftX = trunc(160 − 60 − 15) = 85, rightX = 175.
  const double leftX = std::trunc(width / 2 - side - KExportViewiPadColumnGap);
  const double rightX = std::trunc(width / 2 + KExportViewiPadColumnGap);
  double y = KExportViewiPadGridFirstRow;
  for (size_t i = 0; i < KExportViewiPadDestinations.size(); ++i) {
    const ExportViewiPadDestination& destination = KExportViewiPadDestinations[i];
    const bool rightColumn = i % 2 == 1;
    const double x = rightColumn ? rightX : leftX;
    auto button = std::make_unique<ui::Button>(ui::Rect{x, y, side, side});
    button->setBackgroundImage(ui::Image::imageNamed(destination.icon), ui::kControlStateNormal);
    button->setTag(destination.tag);
    button->addTarget(this, [this](ui::Control& sender) { onExportBtnPressed(sender); },
                      ui::kControlEventTouchUpInside);
    auto title = std::make_unique<ui::Label>(ui::Rect{x, y + side, side, KExportViewiPadTitleHeight});
    title->setText(destination.title);
    title->setBackgroundColor(ui::Color::clear());
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(ui::Font::systemFont(11));
    m_shareView->addSubview(std::move(button));
    m_shareView->addSubview(std::move(title));
    // Rows advance only after a right-column button. Example: side 60: y goes 15, 114, 213, 312.
    if (rightColumn) y = std::trunc(y + side + KExportViewiPadTitleHeight + KExportViewiPadRowGap);
  }
}

// It covers the whole panel, stays hidden until a list opens, and a tap on it closes the open
// lists.
ui::Button* ExportViewiPad::addCatcher() {
  auto catcher = std::make_unique<ui::Button>(ui::Rect{{0, 0}, bounds().size});
  catcher->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  catcher->setBackgroundColor(ui::Color::clear());
  catcher->addTarget(this, [this](ui::Control&) { onActionHideBottomPanels(); }, ui::kControlEventTouchUpInside);
  catcher->setHidden(true);
  return static_cast<ui::Button*>(addSubview(std::move(catcher)));
}

void ExportViewiPad::addBarHeader(Bar& bar, const std::string& title) {
  bar.view->setBackgroundColor(KExportViewiPadBarColor);
  // Clipping keeps whatever lies beyond the bar's frame out of sight while the bar is closed.
  bar.view->setClipsToBounds(true);
  // The bar keeps its distance from the bottom as the panel grows.
  bar.view->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin);

  // The header is one point shorter than the bar.
  const double width = bounds().size.width, height = KBarHeight - 1;
  const double imageWidth = m_imgExpand ? m_imgExpand->size().width : 0;
  auto header = std::make_unique<ui::Button>(ui::Rect{0, 0, width, height});
  header->setTitle(title, ui::kControlStateNormal);
  header->titleLabel().setFont(ExportLook::font("Arial", 16));
  header->setTitleColor(ExportChooserView::KLightGrey, ui::kControlStateNormal);
  header->setImage(m_imgExpand, ui::kControlStateNormal);
  header->setImage(m_imgExpand, ui::kControlStateHighlighted);
  header->addTarget(this, [this](ui::Control& sender) { onActionExpand(sender); }, ui::kControlEventTouchUpInside);
  header->setBackgroundColor(Bar::KClosedHeader);
  header->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  header->setTitleEdgeInsets({});
  // Example: width 300, arrow 12: left inset 258, so the arrow ends 30 points from the right.
  header->setImageEdgeInsets({0, width - 30 - imageWidth, 0, 0});

  // Example: width 300, arrow 12: x = 150 − 45 − 12 = 93, label 150 wide.
  auto value = std::make_unique<ui::Label>(ui::Rect{width / 2 - 45 - imageWidth, 0, width / 2, height});
  // The value starts as the list's first entry until the list reports a change.
  value->setText(bar.view->showFirstTextElement());
  value->setFont(ExportLook::font("Arial", 14));
  value->setTextAlignment(ui::TextAlignment::Right);
  value->setBackgroundColor(ui::Color::clear());
  value->setTextColor(ui::Color::white());
  bar.value = static_cast<ui::Label*>(header->addSubview(std::move(value)));
  // The value label lives inside the header and the header inside the bar's view; the bar keeps
  // plain pointers to both.
  bar.header = static_cast<ui::Button*>(bar.view->addSubview(std::move(header)));
}

float ExportViewiPad::getCoefForImage() const { return m_sizeView->getCoef(); }

std::string ExportViewiPad::getCurrenFileFormatSave() const { return m_formatView->getCurrentSaveFormat(); }

// Both sizes are 0 when there is no delegate.
float ExportViewiPad::getImageBorderWidth() {
  return m_exportDelegate ? m_exportDelegate->getCurrenAticropFrameWidth() : 0;
}

float ExportViewiPad::getImageBorderHeight() {
  return m_exportDelegate ? m_exportDelegate->getCurrenAticropFrameHeight() : 0;
}

void ExportViewiPad::stringChanged(const std::string& size) {
  ALGOTEST_LOG_ERROR(algotest::PlatformString{"%@"}, size.c_str());
  m_size.value->setText(size);
}

void ExportViewiPad::stringChangedFormat(const std::string& format) {
  ALGOTEST_LOG_ERROR(algotest::PlatformString{"%@"}, format.c_str());
  m_format.value->setText(format);
}

void ExportViewiPad::onExportBtnPressed(ui::Control& button) {
  if (m_exportDelegate) {
    // The choices go first so that the save or share the destination starts uses them.
    m_exportDelegate->useExportPanelChoices({getCurrenFileFormatSave(), getCoefForImage()});
    sendExportViewiPadDestination(button.tag(), *m_exportDelegate);
  }
  // The panel closes after every press, even when there is no delegate to send to.
  hideManuallySideMenu();
}
