// The tutorial article's looping video row.
#include "Retouch/Help/CustomVideoCell.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/NotificationCenter.h"
#include "Retouch/Sources/Controls/BrushPanelsDevice.h"

#include <algorithm>

// The player has no controls, autoplays and is not fullscreen. Its view is taken from the player,
// kept hidden until the load state says it can play, and handed to the content view.
CustomVideoCell::CustomVideoCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {
  m_placeVideoInTheMiddle = true;
  m_movie = std::make_unique<ui::MoviePlayer>();
  m_movie->setControlStyle(ui::MovieControlStyle::None);
  m_movie->setShouldAutoplay(true);
  m_movie->setFullscreen(false, true);
  std::unique_ptr<ui::View> video = m_movie->takeView();
  video->setBackgroundColor(ui::Color::white());
  video->setUserInteractionEnabled(false);
  video->setHidden(true);

  auto& center = platform::NotificationCenter::defaultCenter();
  // Only notifications sent by this cell's own player reach these observers. The lambdas capture
  // this, which is why the destructor removes the observer.
  center.addObserver(this, ui::kMoviePlayerPlaybackDidFinishNotification,
                     [this](const platform::Notification&) { moviePlayBackDidFinish(); }, m_movie.get());
  center.addObserver(this, ui::kMoviePlayerLoadStateDidChangeNotification,
                     [this](const platform::Notification&) { isMovieReady(); }, m_movie.get());

  // The video is added before the still, so the still lies above it and covers it until it fades.
  contentView().addSubview(std::move(video));
  // A provisional frame from the bounds at construction; layoutSubviews gives the video and the
  // still their real common frame.
  auto still = std::make_unique<ui::ImageView>(ui::Rect{0, videoOffset(), bounds().size.width, bounds().size.height});
  still->setBackgroundColor(ui::Color::white());
  m_firstFrameMovieView = still.get();
  contentView().addSubview(std::move(still));
}

CustomVideoCell::~CustomVideoCell() {
  // Observing stops before the player is stopped, so no notification raised while stopping reaches
  // a cell that is being destroyed.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  m_movie->stop();
}

float CustomVideoCell::getSmallScreenSideWidth(bool smaller) {
  return static_cast<float>(brushpanels::screenSide(smaller));
}

double CustomVideoCell::videoOffset() { return SysInfo::sharedInfo().getIsiPadDevice() ? kTabletVideoOffset : 0; }

void CustomVideoCell::showVideo(const std::string& videoName, const std::string& firstFrameImgName) {
  ui::View* video = m_movie->view();
  // A playing player only gets its background and control style again. The names passed in are
  // ignored, so a reused cell keeps its current video.
  if (m_movie->playbackState() == ui::MoviePlaybackState::Playing) {
    if (video) video->setBackgroundColor(ui::Color::white());
    m_movie->setControlStyle(ui::MovieControlStyle::None);
    return;
  }
  // When the image is not found, the previous still stays in place.
  if (ui::ImagePtr still = ui::Image::imageNamed(firstFrameImgName)) m_firstFrameMovieView->setImage(still);
  const std::string url = ui::bundleMovieURL(videoName, "mp4");
  // An empty URL means the bundle lacks the video. It is logged only when the name differs from
  // the last missing one: A then A logs once, but A, B, A logs three times.
  if (url.empty()) {
    if (m_missingVideoLogged != videoName) {
      ALGOTEST_LOG_ERROR("tutorial video \"%s.mp4\" is not in the bundle; the still stays", videoName.c_str());
      m_missingVideoLogged = videoName;
    }
    return;
  }
  // The URL is set only when it changes, so showing the same video again does not reload it.
  if (m_movie->contentURL() != url) m_movie->setContentURL(url);
  m_movie->setControlStyle(ui::MovieControlStyle::Embedded);
  m_movie->setShouldAutoplay(true);
  m_movie->setControlStyle(ui::MovieControlStyle::None);
  m_movie->setFullscreen(false, true);
  if (video) {
    video->setUserInteractionEnabled(false);
    video->setBackgroundColor(ui::Color::white());
  }
  m_movie->prepareToPlay();
  m_movie->play();
  if (video) video->setHidden(false);
}

void CustomVideoCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  contentView().layoutIfNeeded();
  ui::View* video = m_movie->view();
  if (video) video->setBackgroundColor(ui::Color::white());
  const double contentWidth = contentView().bounds().size.width;
  // The width is capped at the screen's shorter side. For example, content 1024 wide and a shorter
  // side of 768 give width 768, x = (1024 - 768) / 2 = 128, and height 768 * 0.67 = 514.56.
  const double width = std::min<double>(getSmallScreenSideWidth(true), contentWidth);
  const double height = static_cast<float>(width * kVideoAspect);
  const ui::Rect frame{(contentWidth - width) / 2, videoOffset(), width, height};
  if (video) video->setFrame(frame);
  m_firstFrameMovieView->setFrame(frame);
}

void CustomVideoCell::isMovieReady() {
  // Either load-state flag is enough to reveal the video; any other state leaves the still
  // covering it.
  if (!(m_movie->loadState() & (ui::kMovieLoadStatePlayable | ui::kMovieLoadStatePlaythroughOK))) return;
  if (ui::View* video = m_movie->view()) video->setHidden(false);
  ui::ImageView* still = m_firstFrameMovieView;
  // The animation captures the still's pointer, not the cell. The still fades to alpha 0 after 0.1
  // s, over 0.2 s, and stays in the view hierarchy.
  ui::View::animate(kStillFadeDuration, kStillFadeDelay, 0, [still] { still->setAlpha(0); });
}

void CustomVideoCell::moviePlayBackDidFinish() {
  // Restarting the player when it reports the end is what makes the video loop.
  if (m_movie) m_movie->play();
}
