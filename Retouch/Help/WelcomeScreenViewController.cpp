// An older welcome screen with the tutorial video on its first page.
#include "Retouch/Help/WelcomeScreenViewController.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/WelcomePageDots.h"
#include "Retouch/Help/WhatsNewWelcomeLayout.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kWelcomeScreenAnnouncement =
    "We improved the clone stamp tool, added loupe settings, new tutorials and other cool new stuff :)";

// Every text on this screen goes through here: centred, wrapping onto as many lines as it needs,
// on a clear background.
std::unique_ptr<ui::Label> makeWelcomeScreenLabel(const std::string& text, double size, const ui::Color& color,
                                                  const ui::Rect& frame) {
  auto label = std::make_unique<ui::Label>(frame);
  label->setText(text);
  label->setFont(helpFont("Arial", size));
  label->setTextColor(color);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setNumberOfLines(0);
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

}  // namespace

WelcomeScreenViewController::WelcomeScreenViewController(const ui::Rect&) {}

WelcomeScreenViewController::~WelcomeScreenViewController() { m_moviePlayer.reset(); }

void WelcomeScreenViewController::viewDidLoad() { createContent(); }

void WelcomeScreenViewController::createContent() {
  ui::View& root = view();
  // All parts are placed as shares of the view's height: header 0.082, pager 0.718, dots 0.065 and
  // button 0.135, which add up to 1. With H = 568 the header is about 46.6 points tall.
  const double W = root.bounds().size.width, H = root.bounds().size.height;
  root.setBackgroundColor(ui::Color::rgb(34, 39, 53));
  root.addSubview(makeWelcomeScreenLabel(kHeaderText, 13, ui::Color::white(), {0, 0, W, 0.082 * H}));

  // The green band fills everything under the header; the pager, dots and button are drawn over
  // it.
  auto band = std::make_unique<ui::View>(ui::Rect{0, 0.082 * H, W, 0.918 * H});
  band->setBackgroundColor(ui::Color::rgb(0, 199, 140));
  root.addSubview(std::move(band));

  auto scroll = std::make_unique<ui::ScrollView>(ui::Rect{0, 0.082 * H, W, 0.718 * H});
  scroll->setBackgroundColor(ui::Color::clear());
  scroll->setContentSize({kPageCount * W, 0.718 * H});
  scroll->setPagingEnabled(true);
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setDelegate(this);
  m_scrollView = scroll.get();
  root.addSubview(std::move(scroll));
  // The announcement covers only the top 0.296 H of the first page. The coloured pages start right
  // beneath it, and 0.296 + 0.422 fills the pager's 0.718.
  m_scrollView->addSubview(
      makeWelcomeScreenLabel(kWelcomeScreenAnnouncement, 14, ui::Color::white(), {0.15 * W, 0, 0.7 * W, 0.296 * H}));
  const ui::Color pageColours[kPageCount] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.5, 0.5, 0.5, 1}, {0, 0, 1, 1}};
  ui::View* firstPage = nullptr;
  // Pages sit side by side at k * W, and the first one is kept so the video can be placed in it.
  for (int k = 0; k < kPageCount; ++k) {
    auto page = std::make_unique<ui::View>(ui::Rect{k * W, 0.296 * H, W, 0.422 * H});
    page->setBackgroundColor(pageColours[k]);
    if (k == 0) firstPage = page.get();
    m_scrollView->addSubview(std::move(page));
  }

  auto button = std::make_unique<ui::Button>(ui::Rect{0, 0.865 * H, W, 0.135 * H});
  button->setTitle(kButtonText, ui::kControlStateNormal);
  button->setTitleColor(ui::Color::rgb(34, 39, 53), ui::kControlStateNormal);
  button->titleLabel().setFont(helpFont("Arial", 14));
  button->addTarget(this, [this](ui::Control&) { onBackButtonPressed(); }, ui::kControlEventTouchUpInside);
  m_backButton = button.get();
  root.addSubview(std::move(button));

  m_moviePlayer = std::make_unique<ui::MoviePlayer>();
  m_moviePlayer->setContentURL(ui::bundleMovieURL(kVideoName, "mp4"));
  m_moviePlayer->setControlStyle(ui::MovieControlStyle::Embedded);
  m_moviePlayer->setShouldAutoplay(true);
  m_moviePlayer->setControlStyle(ui::MovieControlStyle::None);
  std::unique_ptr<ui::View> video = m_moviePlayer->takeView();
  // With interaction off, the video view does not take touches over the first page; it is sized to
  // that page's bounds.
  video->setUserInteractionEnabled(false);
  video->setFrame(firstPage->bounds());
  firstPage->addSubview(std::move(video));
  // The video is readied but held paused, so playback starts only once a scroll settles on page 0.
  m_moviePlayer->prepareToPlay();
  m_moviePlayer->pause();

  auto dots = std::make_unique<ui::View>(ui::Rect{0, 0.8 * H, W, 0.065 * H});
  dots->setBackgroundColor(ui::Color::clear());
  // Dot tops are placed one dot height above the strip's bottom, so the dots rest on its lower
  // edge.
  WelcomePageDots::addDots(*dots, kPageCount, W, 0.065 * H - WelcomePageDots::dotSize().height);
  m_lightView = dots.get();
  root.addSubview(std::move(dots));
}

void WelcomeScreenViewController::onBackButtonPressed() {
  backToPreviousViewController(*this);
  // The player is null if createContent never ran, hence the check.
  if (m_moviePlayer) m_moviePlayer->stop();
}

void WelcomeScreenViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The page comes from truncating the settled offset, and a negative result stops here with
  // nothing changed. This relies on createContent having run, because the dots strip and the
  // player are used unchecked. Leaving page 0 stops the video rather than pausing it.
  const int page = whatsNewWelcomePageIndex(scrollView.contentOffset().x, scrollView.bounds().size.width, kPageCount);
  if (page < 0) return;
  WelcomePageDots::showPage(*m_lightView, page);
  if (page == 0) {
    m_moviePlayer->play();
  } else {
    m_moviePlayer->stop();
  }
}
