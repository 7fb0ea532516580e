// The movie player: playback and load states over the GStreamer pipeline, and its notifications.
#include "platform/ui/MoviePlayer.h"

#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/ui/MoviePlayerPipeline.h"
#include "platform/ui/MoviePlayerView.h"

#include <cstdio>

namespace ui {

// m_view is set from m_ownedView, so m_ownedView must be declared first. The lifetime handle lets
// liveView notice when a superview that took the view has destroyed it.
MoviePlayer::MoviePlayer()
    : m_ownedView(std::make_unique<MoviePlayerView>()), m_view(m_ownedView.get()), m_viewLifetime(m_view->lifetime()) {
  m_view->setHidden(true);
}

MoviePlayer::~MoviePlayer() {
  // The pipeline's threads end before anything they could report to goes.
  m_pipeline.reset();
}

View* MoviePlayer::view() const { return liveView(); }

// After this, m_ownedView is null, but m_view and the lifetime handle still point at the view.
std::unique_ptr<View> MoviePlayer::takeView() { return std::move(m_ownedView); }

MoviePlayerView* MoviePlayer::liveView() const { return m_viewLifetime.expired() ? nullptr : m_view; }

// Resetting the pipeline first joins its threads and drops its channel, so nothing the old video
// posted reaches the player. Clearing m_failed lets a new URL be tried.
void MoviePlayer::setContentURL(const std::string& url) {
  m_pipeline.reset();
  m_contentURL = url;
  m_playbackState = MoviePlaybackState::Stopped;
  m_atEnd = false;
  m_failed = false;
  m_prerolled = false;
  m_stopped = false;
  if (MoviePlayerView* view = liveView()) view->clearFrame();
  changeLoadState(kMovieLoadStateUnknown);
}

const std::string& MoviePlayer::contentURL() const { return m_contentURL; }

void MoviePlayer::prepareToPlay() {
  m_stopped = false;
  // The player reports ready again for a pipeline whose preroll already completed. For example,
  // after stop() the seek prerolls again and pipelineDidPreroll sets m_prerolled but stays silent,
  // and this call then reports it.
  if (m_pipeline && m_prerolled) changeLoadState(kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK);
  // After a failure, nothing is retried until a new content URL is set.
  if (m_pipeline || m_failed) return;
  if (m_contentURL.empty()) {
    std::fprintf(stderr, "MoviePlayer: nothing to play, no content URL was set\n");
    return;
  }
  m_pipeline = std::make_unique<Pipeline>(*this, movieURI(m_contentURL), platform::RunLoop::main());
  // pipelineDidFail drops the pipeline, so play() returns at its next check.
  if (!m_pipeline->preroll()) pipelineDidFail("the pipeline could not start");
}

void MoviePlayer::play() {
  prepareToPlay();
  if (!m_pipeline) return;
  if (m_atEnd) {
    m_pipeline->seekToStart();
    m_atEnd = false;
  }
  // The state changes only when GStreamer accepts the change.
  if (m_pipeline->play()) m_playbackState = MoviePlaybackState::Playing;
}

void MoviePlayer::pause() {
  if (!m_pipeline) return;
  if (m_pipeline->pause()) m_playbackState = MoviePlaybackState::Paused;
}

void MoviePlayer::stop() {
  m_playbackState = MoviePlaybackState::Stopped;
  m_atEnd = false;
  if (!m_pipeline) return;
  // Stopped, the video is not ready to be shown: whoever covers it until it reports ready (a
  // still of its first frame) hears that again when it is prepared or played once more.
  m_stopped = true;
  // The pause comes before the seek, so the flushing seek leaves the pipeline paused and
  // prerolling the first frame.
  m_prerolled = false;
  changeLoadState(kMovieLoadStateUnknown);
  m_pipeline->pause();
  m_pipeline->seekToStart();
}

MoviePlaybackState MoviePlayer::playbackState() const { return m_playbackState; }

unsigned MoviePlayer::loadState() const { return m_loadState; }

void MoviePlayer::setControlStyle(MovieControlStyle style) { m_controlStyle = style; }
MovieControlStyle MoviePlayer::controlStyle() const { return m_controlStyle; }
void MoviePlayer::setShouldAutoplay(bool autoplay) { m_shouldAutoplay = autoplay; }
bool MoviePlayer::shouldAutoplay() const { return m_shouldAutoplay; }
void MoviePlayer::setFullscreen(bool fullscreen, bool /*animated*/) { m_fullscreen = fullscreen; }
bool MoviePlayer::isFullscreen() const { return m_fullscreen; }

void MoviePlayer::pipelineDidPreroll() {
  m_prerolled = true;
  // While stopped, the view stays as it is and the load state stays unknown until prepareToPlay
  // reports it.
  if (m_stopped) return;
  if (MoviePlayerView* view = liveView()) view->setHidden(false);
  changeLoadState(kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK);
}

void MoviePlayer::pipelineDidReachEnd() {
  m_atEnd = true;
  // The state is set to Paused, and m_atEnd makes play() seek to the start first.
  m_playbackState = MoviePlaybackState::Paused;
  platform::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, this);
}

void MoviePlayer::pipelineDidFail(const std::string& reason) {
  // Only the first failure is logged and handled. Dropping the pipeline discards its channel, so
  // later reports are lost.
  if (m_failed) return;
  std::fprintf(stderr, "MoviePlayer: cannot play \"%s\": %s\n", m_contentURL.c_str(), reason.c_str());
  m_failed = true;
  m_pipeline.reset();
  m_playbackState = MoviePlaybackState::Stopped;
  m_atEnd = false;
  if (MoviePlayerView* view = liveView()) {
    view->clearFrame();
    view->setHidden(true);
  }
  changeLoadState(kMovieLoadStateUnknown);
}

void MoviePlayer::showNewestFrame() {
  if (!m_pipeline) return;
  // The frame can be null when no sample came or the sample could not be read.
  MovieFrame frame = m_pipeline->takeNewestFrame();
  MoviePlayerView* view = liveView();
  if (frame && view) view->showFrame(std::move(frame));
}

void MoviePlayer::changeLoadState(unsigned loadState) {
  // A notification is posted only on a real change. For example, stopping twice posts once.
  if (loadState == m_loadState) return;
  m_loadState = loadState;
  platform::NotificationCenter::defaultCenter().post(kMoviePlayerLoadStateDidChangeNotification, this);
}

std::string bundleMovieURL(const std::string& name, const std::string& type) {
  const std::string path = platform::Bundle::mainBundle().pathForResource(name, type);
  // When the bundle has no such resource, the result is empty and the empty path is never turned
  // into an address.
  return path.empty() ? std::string() : movieURI(path);
}

}  // namespace ui
