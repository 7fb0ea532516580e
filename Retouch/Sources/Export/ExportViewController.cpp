// The older Save/Share side panel: its content, its destinations, its show and hide announcements.
#include "Retouch/Sources/Export/ExportViewController.h"

#include <array>

#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "Retouch/Sources/Export/ExportLook.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// A title and an image name for one button of the older panel's grid.
struct ExportViewControllerDestination {
  const char* title;
  const char* image;
};

// In grid order: a button's tag is its index here.
constexpr std::array<ExportViewControllerDestination, 8> KExportViewControllerDestinations = {{
    {"Gallery", "img_gallery"},
    {"Email", "img_email"},
    {"Facebook", "img_facebookIcon"},
    {"Twitter", "img_twitterIcon"},
    {"Tumblr", "img_tumblrIcon"},
    {"Instagram", "img_instagramIcon"},
    {"Clipboard", "img_clipboard"},
    {"Open in...", "img_openIn"},
}};

// Four columns, so the eight destinations fill two rows.
constexpr int KExportViewControllerColumns = 4;
constexpr double KExportViewControllerFirstRowTop = 15;
// The second row's top below the button side.
constexpr double KExportViewControllerSecondRowGap = 50;
constexpr double KExportViewControllerCaptionHeight = 20;

// A missing image gives 0, which then becomes the button side.
double imageHeight(const char* name) {
  const std::shared_ptr<const ui::Image> image = ui::Image::imageNamed(name);
  return image ? image->size().height : 0;
}

}  // namespace

// The content is created last, because its layout reads the frame set by the BlurView base.
ExportViewController::ExportViewController(const ui::Rect& frame, std::string notificationName,
                                           ExportViewControllerDelegate& delegate, ExportViewDelegate& exportDelegate)
    : BlurView(frame),
      m_delegate(&delegate),
      m_exportDelegate(&exportDelegate),
      m_notificationName(std::move(notificationName)) {
  // A right swipe hides the panel the same way the Gallery button does.
  addGestureRecognizer(std::make_unique<ui::SwipeGestureRecognizer>(
      ui::kSwipeRight, [this](ui::GestureRecognizer&) { onSwipeGesture(); }));
  // The observer listens on the name this panel posts to itself, so it also receives its own show
  // and hide posts.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, m_notificationName,
      [this](const platform::Notification& notification) { useNotificationWithString(notification); });
  createContent();
}

// Removing the observer stops the callback, which captures this, from outliving the panel.
ExportViewController::~ExportViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

int ExportViewController::getCellHeightiPhone() const {
  const ui::Size size = frame().size;
  // Only the 5.5-inch device in landscape (width greater than height) uses the landscape bar
  // height.
  return ExportChooserView::iPhone6PlusDevice() && size.width > size.height ? KBarHeightLandscape5_5Inch : KBarHeight;
}

double ExportViewController::portraitGridTop() const {
  // With side 60 and bar 50, extent = 120 + 100 + 87 = 307. On a 600-high frame the top is 300 −
  // 153 = 147; extent / 2 is integer division.
  const int extent = static_cast<int>(2 * m_buttonSide) + 2 * getCellHeightiPhone() + 87;
  return frame().size.height / 2 - extent / 2;
}

void ExportViewController::createContent() {
  // The images are loaded first: portraitGridTop and the grid need m_buttonSide, and addTitle
  // needs m_backImageHeight.
  m_imgExpand = ui::Image::imageNamed("expanded_arrow_top");
  m_imgClose = ui::Image::imageNamed("expanded_arrow_bottom");
  m_buttonSide = static_cast<int>(imageHeight(KExportViewControllerDestinations[0].image));
  m_backImageHeight = imageHeight("tutorial_back_normal");

  addTitle();
  const ui::Size size = frame().size;
  const int bar = getCellHeightiPhone();
  // The grid area is 2 × side + 85 high and starts at the centred portrait top.
  m_shareView =
      addSubview(std::make_unique<ui::View>(ui::Rect{0, portraitGridTop(), size.width, 2 * m_buttonSide + 85}));
  m_shareView->setBackgroundColor(ui::Color::clear());
  // Added after the grid but before the bars, so the hidden catcher lies over the grid and under
  // the size and format bars.
  addCatcher();

  auto sizeView =
      std::make_unique<ImageSizeView>(ui::Rect{0, size.height - 2 * bar - 1, size.width, double(bar)}, *this);
  m_sizeView = static_cast<ImageSizeView*>(addSubview(std::move(sizeView)));
  // Each Bar's view must be set before addHeader, which styles it and adds the header into it.
  m_size.view = m_sizeView;
  addHeader(m_size, "Resolution", m_sizeView->showFirstTextElement());

  auto formatView = std::make_unique<FileFormatView>(ui::Rect{0, size.height - bar, size.width, double(bar)});
  formatView->setDelegate(this);
  m_formatView = static_cast<FileFormatView*>(addSubview(std::move(formatView)));
  m_format.view = m_formatView;
  addHeader(m_format, "Format", m_formatView->showFirstTextElement());

  addDestinationGrid();
}

void ExportViewController::addTitle() {
  auto title = std::make_unique<ui::Label>(
      ui::Rect{KTitleLeft, KTitleCentreY - m_backImageHeight / 2, KTitleWidth, m_backImageHeight});
  title->setText("Save/Share");
  title->setFont(ExportLook::font("Roboto-Light", 16));
  title->setTextAlignment(ui::TextAlignment::Left);
  title->setBackgroundColor(ui::Color::clear());
  title->setTextColor(ui::Color::white());
  m_lblExportTitle = static_cast<ui::Label*>(addSubview(std::move(title)));
}

void ExportViewController::addCatcher() {
  auto catcher = std::make_unique<ui::Button>(bounds());
  catcher->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  catcher->setBackgroundColor(ui::Color::clear());
  catcher->addTarget(
      this, [this](ui::Control&) { onActionHideBottomPanels(); }, ui::kControlEventTouchUpInside);
  catcher->setHidden(true);
  m_btnHideResFormat = static_cast<ui::Button*>(addSubview(std::move(catcher)));
}

void ExportViewController::addHeader(Bar& bar, const std::string& title, const std::string& value) {
  bar.view->setBackgroundColor(Bar::KFadedGround);
  bar.view->setClipsToBounds(true);
  // The header is one point shorter than the bar.
  const double width = frame().size.width, height = getCellHeightiPhone() - 1;
  // When the arrow image is missing, its width counts as 0 and the insets shrink to match.
  const double arrowWidth = m_imgExpand ? m_imgExpand->size().width : 0;

  auto header = std::make_unique<ui::Button>(ui::Rect{0, 0, width, height});
  header->setTitle(title, ui::kControlStateNormal);
  header->titleLabel().setFont(ExportLook::font("Roboto-Light", 14));
  header->setTitleColor(ExportChooserView::KLightGrey, ui::kControlStateNormal);
  header->setBackgroundColor(Bar::KClosedHeader);
  header->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  header->setTitleEdgeInsets({0, 0, 0, 0});
  // The arrow sits at the right end.
  header->setImageEdgeInsets({0, width - KArrowRightMargin - arrowWidth, 0, 0});
  header->addTarget(
      this, [this](ui::Control& sender) { onActionExpand(static_cast<ui::Button&>(sender)); },
      ui::kControlEventTouchUpInside);
  bar.header = static_cast<ui::Button*>(bar.view->addSubview(std::move(header)));
  bar.setArrow(m_imgExpand);

  // The value label covers the right half, moved left by the margin and the arrow width, so its
  // right-aligned text ends before the arrow.
  auto label = std::make_unique<ui::Label>(ui::Rect{width / 2 - KValueRightMargin - arrowWidth, 0, width / 2, height});
  label->setText(value);
  label->setFont(ExportLook::font("Roboto-Light", 14));
  label->setTextAlignment(ui::TextAlignment::Right);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(ui::Color::white());
  bar.value = static_cast<ui::Label*>(bar.header->addSubview(std::move(label)));
}

void ExportViewController::addDestinationGrid() {
  const double side = m_buttonSide;
  // The free width is split into five gaps around four columns: width 320 and side 60 give (320 −
  // 240) / 5 = 16, so the x positions are 16, 92, 168 and 244.
  const int gap = static_cast<int>((frame().size.width - KExportViewControllerColumns * side) / 5);
  for (size_t i = 0; i < KExportViewControllerDestinations.size(); ++i) {
    const ExportViewControllerDestination& destination = KExportViewControllerDestinations[i];
    const int column = static_cast<int>(i) % KExportViewControllerColumns;
    const double x = gap + column * (gap + side);
    // Indexes 0 to 3 go on the first row at 15; indexes 4 to 7 go at side + 50.
    const double y =
        i < KExportViewControllerColumns ? KExportViewControllerFirstRowTop : side + KExportViewControllerSecondRowGap;
    auto button = std::make_unique<ui::Button>(ui::Rect{x, y, side, side});
    button->setBackgroundImage(ui::Image::imageNamed(destination.image), ui::kControlStateNormal);
    // The tag is the table index, and onExportBtnPressed switches on it.
    button->setTag(static_cast<int>(i));
    button->addTarget(
        this, [this](ui::Control& sender) { onExportBtnPressed(static_cast<ui::Button&>(sender)); },
        ui::kControlEventTouchUpInside);
    m_shareView->addSubview(std::move(button));

    auto caption = std::make_unique<ui::Label>(ui::Rect{x, y + side, side, KExportViewControllerCaptionHeight});
    caption->setText(destination.title);
    caption->setBackgroundColor(ui::Color::clear());
    caption->setFont(ExportLook::font("Roboto-Light", 9));
    caption->setTextColor(ui::Color::white());
    caption->setTextAlignment(ui::TextAlignment::Center);
    m_shareView->addSubview(std::move(caption));
  }
}

float ExportViewController::getCoefForImage() const { return m_sizeView->getCoef(); }

std::string ExportViewController::getCurrenFileFormatSave() const { return m_formatView->getCurrentSaveFormat(); }

// Without a delegate, the width and height come back as 0.
float ExportViewController::getImageBorderWidth() { return m_delegate ? m_delegate->getCurrenAticropFrameWidth() : 0; }

float ExportViewController::getImageBorderHeight() {
  return m_delegate ? m_delegate->getCurrenAticropFrameHeight() : 0;
}

// The panel's own codes would be read by the editing screen in its numbering (Facebook as mail,
// Twitter as Facebook, Tumblr as Twitter), so each button sends the editing screen's code; the
// save-and-share screens' tags are those codes.
void ExportViewController::onExportBtnPressed(ui::Button& button) {
  if (m_exportDelegate == nullptr) return;
  // The panel's current format and size coefficient are handed over before any operation, so the
  // delegate's export uses this panel's choices.
  m_exportDelegate->useExportPanelChoices({getCurrenFileFormatSave(), getCoefForImage()});
  switch (button.tag()) {
    // Gallery is the only destination that also hides the panel and posts the hide announcement.
    case KGalleryTag:
      m_exportDelegate->saveToLibrary();
      if (m_delegate) m_delegate->hideExportView();
      hideSideMenu();
      return;
    case KEmailTag:
      m_exportDelegate->sendEmail();
      return;
    case KFacebookTag:
      m_exportDelegate->postToSocialNetwork(KExportTagFacebook);
      return;
    case KTwitterTag:
      m_exportDelegate->postToSocialNetwork(KExportTagTwitter);
      return;
    case KTumblrTag:
      m_exportDelegate->postToSocialNetwork(KExportTagTumblr);
      return;
    case KInstagramTag:
      // Instagram and Open in... send ExportDestinations codes rather than the table's KExportTag
      // values.
      m_exportDelegate->postToSocialNetwork(ExportDestinations::KShareToInstagram);
      return;
    case KClipboardTag:
      m_exportDelegate->saveToClipboard();
      return;
    case KOpenInTag:
      m_exportDelegate->postToSocialNetwork(ExportDestinations::KShareToOtherApps);
      return;
    // An unknown tag has already sent the choices and does nothing more.
    default:
      return;
  }
}

void ExportViewController::onSwipeGesture() {
  if (m_delegate) m_delegate->hideExportView();
  hideSideMenu();
}

void ExportViewController::showSideMenu() {
  // The flag is set before the post, so observers that run during the post see the new value.
  m_visible = true;
  postNotificationWithFlag(true);
}

void ExportViewController::hideSideMenu() {
  m_visible = false;
  postNotificationWithFlag(false);
}

// The userInfo dictionary carries only the show flag, under SideMenuView's key, and is posted
// under this panel's own name.
void ExportViewController::postNotificationWithFlag(bool shown) {
  platform::PropertyList userInfo = platform::PropertyList::dictionary();
  userInfo.set(SideMenuView::KShowSideMenuKey, platform::PropertyList::boolean(shown));
  platform::NotificationCenter::defaultCenter().post(m_notificationName, nullptr, std::move(userInfo));
}

void ExportViewController::useNotificationWithString(const platform::Notification& notification) {
  // Forwards the posted flag to the root menu; this panel's own posts also arrive here.
  RootMenu::rootMenu().onSideMenuNotificationCame(notification.userInfo[SideMenuView::KShowSideMenuKey].boolValue());
}

// The argument is passed to setHidden as given: true hides the catcher, false shows it.
void ExportViewController::setVisibleHideBottomPanelsBtn(bool hidden) { m_btnHideResFormat->setHidden(hidden); }
