// The promotion banner's pages, their timer and the orientation they follow.
#include "Retouch/Help/BannerView.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "platform/AppAddresses.h"
#include "platform/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/CrossDissolve.h"
#include "platform/ui/Window.h"

namespace {

struct BannerPage {
  const char* picture;
  const char* caption;
  // Only some captions have translations; the others show as written.
  bool localized;
};

// Page 0 has neither picture nor caption, so it shows the logo alone. Pages 1 and 2 have captions
// only. From page 3 on, every page has a picture. The constructor reads index 3 as the first
// picture, so that entry must keep one.
constexpr BannerPage kBannerPages[] = {
    {nullptr, nullptr, false},
    {nullptr, "From the creators of Mendora", false},
    {nullptr, "Vellicor is a full-featured photo editor", false},
    {"vellicor_feature_remove.png", "Remove unwanted objects from your photos", true},
    {"vellicor_feature_frames.png", "Add stylish frames to your photos", true},
    {"vellicor_feature_animate.png", "Bring parts of your photos to life with motion", false},
    {"vellicor_feature_filters.png", "Dozens of filters for every mood", false},
    {"vellicor_feature_clone.png", "Two ways of cloning: copy or move anything", false},
    {"vellicor_feature_colour.png", "Correct colours in a few taps", false},
    {"vellicor_feature_textures.png", "Lay textures over your photos", false},
    {"vellicor_feature_straighten.png", "Straighten tilted horizons", false},
    {"vellicor_feature_uncrop.png", "Uncrop: extend your photo beyond its edges", false},
};

constexpr unsigned kBannerAllMargins = ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                       ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin;
constexpr unsigned kBannerEveryDirection =
    kBannerAllMargins | ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight;

}  // namespace

BannerView::BannerView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::black());
  for (const BannerPage& page : kBannerPages) {
    m_items.push_back(page.picture ? std::optional<std::string>(page.picture) : std::nullopt);
    // A null caption becomes an empty optional, which is what makes update() show the logo. Only
    // the entries flagged as localized go through helpLocalized.
    m_texts.push_back(!page.caption    ? std::optional<std::string>()
                      : page.localized ? helpLocalized(page.caption)
                                       : std::string(page.caption));
  }
  const double W = bounds().size.width, H = bounds().size.height;

  // The bounds, not the frame: a banner away from its superview's origin is still covered whole.
  auto background = std::make_unique<ui::Button>(bounds());
  background->setAutoresizingMask(kBannerEveryDirection);
  background->addTarget(this, [this](ui::Control&) { openUrl(); }, ui::kControlEventTouchUpInside);
  m_backgroundButton = static_cast<ui::Button*>(addSubview(std::move(background)));

  const ui::ImagePtr firstPicture = ui::Image::imageNamed(*m_items[3]);
  // If the picture is not found, the size is zero, so the picture button is empty and the portrait
  // caption's margins shrink to the constants alone.
  m_size = firstPicture ? firstPicture->size() : ui::Size{};
  // The button sits in the bottom-right corner and has the picture's size. The margins-only mask
  // keeps it that size when the banner resizes.
  auto tool = std::make_unique<ui::Button>(ui::Rect{W - m_size.width, H - m_size.height, m_size.width, m_size.height});
  tool->setAutoresizingMask(kBannerAllMargins);
  tool->addTarget(this, [this](ui::Control&) { openUrl(); }, ui::kControlEventTouchUpInside);
  m_toolButton = static_cast<ui::Button*>(addSubview(std::move(tool)));

  // The logo lies under the caption.
  auto logo = std::make_unique<ui::ImageView>(ui::Image::imageNamed(kLogo));
  logo->setAutoresizingMask(kBannerAllMargins);
  logo->setCenter({bounds().midX(), bounds().midY()});
  m_logoImageView = static_cast<ui::ImageView*>(addSubview(std::move(logo)));

  // portraitCaptionFrame() depends on m_size, so the caption can only be made after m_size is set.
  auto caption = std::make_unique<ui::Label>(portraitCaptionFrame());
  caption->setNumberOfLines(kCaptionLines);
  caption->setFont(ui::Font::systemFont(kCaptionFontSize));
  caption->setTextAlignment(ui::TextAlignment::Center);
  caption->setTextColor(ui::Color::white());
  caption->setBackgroundColor(ui::Color::clear());
  caption->setAutoresizingMask(kBannerEveryDirection);
  m_textLabel = static_cast<ui::Label*>(addSubview(std::move(caption)));

  // m_currentElement is still -1 here, so portrait layout hides the picture button until update()
  // picks a page.
  updateForOrientation();
  // The timer must neither keep a destroyed banner reachable nor call into it: it checks the
  // banner's lifetime, and the destructor stops it as well.
  m_timer = platform::RunLoop::main().scheduleTimer(
      kPageInterval, true, [this, alive = lifetime()](platform::Timer& timer) {
        if (alive.expired()) {
          timer.invalidate();
          return;
        }
        update();
      });
  // The first call moves from -1 to page 0, so the logo page appears at once rather than after the
  // first ten-second tick.
  update();
}

BannerView::~BannerView() {
  // The timer repeats, so it has to be stopped explicitly. The lifetime check in its closure
  // covers any tick that is already queued.
  if (m_timer) m_timer->invalidate();
}

bool BannerView::isPortrait() const {
  // A controller's interface orientation is its window's in this UI layer, so the window decides.
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application != nullptr ? application->window() : nullptr;
  // Without an application or a window the banner treats the interface as portrait.
  return window == nullptr || !ui::isLandscape(window->interfaceOrientation());
}

ui::Rect BannerView::portraitCaptionFrame() const {
  // For a banner 320 wide and a 60 by 50 picture, the caption starts at x 42, is 214 wide (320 -
  // 120 + 14) and 50 high. This leaves room for the picture button on the right.
  return {m_size.width - kPortraitCaptionOverlap, 0,
          bounds().size.width - 2 * m_size.width + kPortraitCaptionWidthGain, m_size.height};
}

void BannerView::updateForOrientation() {
  if (!isPortrait()) {
    m_backgroundButton->setBackgroundImage(ui::Image::imageNamed(kLandscapeBackground), ui::kControlStateNormal);
    // In landscape the caption spans the banner less 20 on each side and is centred. The picture
    // button is hidden whatever the page.
    m_textLabel->setFrame(
        {kLandscapeCaptionMargin, 0, bounds().size.width - 2 * kLandscapeCaptionMargin, m_size.height});
    m_textLabel->setCenter({bounds().midX(), bounds().midY()});
    m_toolButton->setHidden(true);
    return;
  }
  m_backgroundButton->setBackgroundImage(ui::Image::imageNamed(kPortraitBackground), ui::kControlStateNormal);
  m_textLabel->setFrame(portraitCaptionFrame());
  // The check against 1 also keeps the -1 of the not-yet-started banner out of the index.
  const bool showsPicture = m_currentElement >= 1 && m_items[size_t(m_currentElement)].has_value();
  m_toolButton->setHidden(!showsPicture);
}

void BannerView::update() {
  const int count = int(m_items.size());
  // After the last of the twelve pages (index 11) this wraps to 0. The starting -1 also becomes 0.
  m_currentElement = m_currentElement >= count - 1 ? 0 : m_currentElement + 1;
  const std::optional<std::string>& picture = m_items[size_t(m_currentElement)];
  const std::optional<std::string>& text = m_texts[size_t(m_currentElement)];

  if (!isPortrait()) {
    // Set though hidden, so that turning to portrait shows the page's picture without a flip.
    if (picture) m_toolButton->setBackgroundImage(ui::Image::imageNamed(*picture), ui::kControlStateNormal);
    m_toolButton->setHidden(true);
  } else if (!picture) {
    m_toolButton->setHidden(true);
  } else {
    m_toolButton->setHidden(false);
    ui::Button* tool = m_toolButton;
    const ui::ImagePtr image = ui::Image::imageNamed(*picture);
    // The new picture is set inside a flip from the right. The closure captures the button pointer
    // and the image rather than this.
    ui::View::transition(*tool, kFlipDuration, ui::kAnimationOptionTransitionFlipFromRight,
                         [tool, image] { tool->setBackgroundImage(image, ui::kControlStateNormal); });
  }

  // On a page without a caption, the label is cleared and the logo fades from 0 to full alpha over
  // half a second.
  if (!text) {
    m_logoImageView->setHidden(false);
    m_textLabel->setText("");
    m_logoImageView->setAlpha(0);
    ui::ImageView* logo = m_logoImageView;
    ui::View::animate(kLogoFadeDuration, [logo] { logo->setAlpha(1); });
  } else {
    m_logoImageView->setHidden(true);
    // The cross-dissolve is added before the text changes, so the new caption fades in over 1.4
    // seconds.
    m_textLabel->layer().addAnimation(kCaptionTransitionKey,
                                      ui::crossDissolveAnimation(m_textLabel->layer(), kCaptionFadeDuration));
    m_textLabel->setText(*text);
  }
}

// Both the background button and the picture button lead here.
void BannerView::openUrl() { ui::Application::openURL(platform::appAddress(platform::AppAddress::OtherProductStorePage)); }
