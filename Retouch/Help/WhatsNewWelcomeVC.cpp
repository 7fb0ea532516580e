// The welcome and what's-new pager: its life, its buttons and the playback of its page videos.
#include "Retouch/Help/WhatsNewWelcomeVC.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace {

// The pages in their order; this index is also each page's dot tag, player-view tag and container
// tag offset. Each item pairs a bundle video (always "mp4") and its still image with a localised
// title and description.
std::vector<WhatsNewWelcomeItem> whatsNewWelcomeItems() {
  auto item = [](const char* title, const char* description, const char* video, const char* still) {
    return WhatsNewWelcomeItem{video, "mp4", helpLocalized(title), helpLocalized(description), still};
  };
  return {item("Quick Repair", "Remove objects by just marking them.", "welcome_quick fix",
               "welcome_quick_repair_frame.jpg"),
          item("Line Removal_welcome", "Flick over a piece of a line to remove it whole.", "welcome_lines",
               "welcome_lines_frame.jpg"),
          item("One-Touch Editing", "Remove blemishes with one touch.", "welcome_blemishes_with_cats", "girl_with_cats.jpg")};
}

}  // namespace

WhatsNewWelcomeVC::WhatsNewWelcomeVC(EWelcomeViewType welcomeViewType) : m_welcomeViewType(welcomeViewType) {}

WhatsNewWelcomeVC::WhatsNewWelcomeVC() : m_welcomeViewType(EWelcomeViewTypeWelcome) {
  // The controller still works as the welcome type; the warning only goes to the log.
  ALGOTEST_LOG_ERROR("%s", kWrongInitialiserWarning);
}

WhatsNewWelcomeVC::~WhatsNewWelcomeVC() {
  // With no notification name given, this also drops the per-player observers that
  // addWhatsNewVideoWithData registered with this controller.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  // The players stop their pipelines before the views they draw into go with the controller's view.
  m_videoViewsArray.clear();
}

void WhatsNewWelcomeVC::viewDidLoad() {
  // There is no status bar to update and no edge swipe to pop with; the bar's tint is white.
  if (ui::NavigationController* navigation = navigationController())
    navigation->navigationBar().setTintColor(ui::Color::white());
  view().setBackgroundColor(ui::Color::white());
  m_tablet = SysInfo::sharedInfo().getIsiPadDevice();
  // The items must exist before the first layout, because addContent builds one page per item.
  m_whatsNewItemsArray = whatsNewWelcomeItems();
  if (m_welcomeViewType == EWelcomeViewTypeWhatsNew) addBackAndDoneBtn();
  auto& center = platform::NotificationCenter::defaultCenter();
  // The foreground and background observers are removed in viewWillDisappear. The per-player ones
  // stay until the destructor.
  center.addObserver(this, ui::kApplicationWillEnterForegroundNotification,
                     [this](const platform::Notification&) { appEnteredForeground(); });
  center.addObserver(this, ui::kApplicationDidEnterBackgroundNotification,
                     [this](const platform::Notification&) { appEnteredBackground(); });
}

void WhatsNewWelcomeVC::addBackAndDoneBtn() {
  ::addBackAndDoneBtn(*this, kBackTitleKey, [this] { DismissController(); });
}

void WhatsNewWelcomeVC::viewWillLayoutSubviews() {
  // The player list doubles as the built flag: addContent fills it, so later layout passes skip
  // building.
  if (m_videoViewsArray.empty()) addContent();
}

void WhatsNewWelcomeVC::viewDidAppear(bool) {
  // A presentation without animation can report the appearance before the first layout pass.
  view().layoutIfNeeded();
  if (m_videoViewsArray.empty()) return;
  // Only the first page starts here; later pages start when paged to, in
  // scrollViewDidEndDecelerating.
  ui::MoviePlayer& first = *m_videoViewsArray.front();
  first.prepareToPlay();
  first.play();
  // This shows the view whatever the load state, while the still above it stays until isMovieReady
  // fades it.
  if (ui::View* video = first.view()) video->setHidden(false);
}

void WhatsNewWelcomeVC::viewWillDisappear(bool) { stopObservingApplication(); }

void WhatsNewWelcomeVC::stopObservingApplication() {
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, ui::kApplicationWillEnterForegroundNotification);
  center.removeObserver(this, ui::kApplicationDidEnterBackgroundNotification);
}

void WhatsNewWelcomeVC::viewWillTransitionToSize(const ui::Size&, ui::TransitionCoordinator& coordinator) {
  // The size heard is the window's; a form sheet keeps its own. Alongside the transition the view
  // has taken its new size already, so the pager fits that.
  coordinator.animateAlongsideTransition([this](const ui::TransitionCoordinator&) { fitToSize(view().bounds().size); });
}

void WhatsNewWelcomeVC::isMovieReady(ui::MoviePlayer& player) {
  // Either bit is enough to count as ready.
  const unsigned ready = ui::kMovieLoadStatePlayable | ui::kMovieLoadStatePlaythroughOK;
  if (!(player.loadState() & ready)) return;
  ui::View* video = player.view();
  if (!video) return;
  video->setHidden(false);
  // The player view's tag is its page (set in addWhatsNewVideoWithData), which indexes its still.
  // The still lies above the video, so the video shows once the still fades.
  const int page = video->tag();
  if (page < 0 || page >= static_cast<int>(m_firstFrameViewsViewsArray.size())) return;
  ui::ImageView* still = m_firstFrameViewsViewsArray[page];
  ui::View::animate(kStillFadeDuration, kStillFadeDelay, 0, [still] { still->setAlpha(0); });
}

// Replaying on finish makes each video loop.
void WhatsNewWelcomeVC::moviePlayBackDidFinish(ui::MoviePlayer& player) { player.play(); }

void WhatsNewWelcomeVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // For example, an offset of 750 at a width of 375 over 3 pages gives page 2.
  const int page = whatsNewWelcomePageIndex(scrollView.contentOffset().x, scrollView.bounds().size.width,
                                            static_cast<int>(m_videoViewsArray.size()));
  if (page < 0) return;
  // The stored page is what the background and foreground handlers pause and resume, and what
  // fitToSize scrolls back to.
  m_indexOfPage = page;
  // The dots by their tags among the row's own subviews: the row itself is tagged 0 too.
  for (const auto& dot : m_pagerView->subviews()) {
    if (auto* image = dynamic_cast<ui::ImageView*>(dot.get()))
      image->setImage(ui::Image::imageNamed(dot->tag() == page ? kActiveDot : kInactiveDot));
  }
  // Only the shown page plays. The others are hidden and stopped, and their stills are restored to
  // full alpha so they cover the video until it is ready again.
  for (int i = 0; i < static_cast<int>(m_videoViewsArray.size()); ++i) {
    ui::MoviePlayer& player = *m_videoViewsArray[i];
    if (i == page) {
      if (ui::View* video = player.view()) video->setAlpha(1);
      player.play();
    } else {
      if (ui::View* video = player.view()) video->setAlpha(0);
      player.stop();
      // The stills are pushed alongside the players, so index i is valid here.
      m_firstFrameViewsViewsArray[i]->setAlpha(1);
    }
  }
}

void WhatsNewWelcomeVC::appEnteredBackground() {
  // The index is never negative, since only pages of 0 or more are stored. An empty player list
  // leaves nothing to pause.
  if (m_indexOfPage < static_cast<int>(m_videoViewsArray.size())) m_videoViewsArray[m_indexOfPage]->pause();
}

void WhatsNewWelcomeVC::appEnteredForeground() {
  if (m_indexOfPage < static_cast<int>(m_videoViewsArray.size())) m_videoViewsArray[m_indexOfPage]->play();
}

int WhatsNewWelcomeVC::pageUnderOffset() const {
  if (!m_scrollView) return -1;
  // This goes by the scroll offset, not the stored page, so it gives the page currently under
  // view.
  return whatsNewWelcomePageIndex(m_scrollView->contentOffset().x, m_scrollView->bounds().size.width,
                                  static_cast<int>(m_videoViewsArray.size()));
}

void WhatsNewWelcomeVC::stopVideoUnderOffset() {
  const int page = pageUnderOffset();
  if (page < 0) return;
  // The page index is clamped to the player count, so it indexes the list.
  ui::MoviePlayer& player = *m_videoViewsArray[page];
  if (ui::View* video = player.view()) video->setAlpha(0);
  player.stop();
}

void WhatsNewWelcomeVC::DismissController() {
  stopVideoUnderOffset();
  dismissHelpPresentation(*this);
}

void WhatsNewWelcomeVC::goBack() {
  stopVideoUnderOffset();
  backToPreviousViewController();
}

void WhatsNewWelcomeVC::onGetStatedBtnPressed() { dismissHelpPresentation(*this); }

void WhatsNewWelcomeVC::backToPreviousViewController() { ::backToPreviousViewController(*this); }
