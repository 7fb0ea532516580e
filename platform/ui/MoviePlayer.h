// A control-less movie player: decodes a video file with GStreamer and shows its newest frame in
// its view. Sound is never played.
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class MoviePlayerView;
struct MoviePlayerChannel;

// Posted on the main thread, with the player as object, when loadState() changes.
inline constexpr const char* kMoviePlayerLoadStateDidChangeNotification = "MPMoviePlayerLoadStateDidChangeNotification";
// Posted on the main thread, with the player as object, when playback reaches the end.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";

enum class MoviePlaybackState { Stopped = 0, Playing = 1, Paused = 2, Interrupted = 3 };

// A bit set: nothing known yet, able to play, able to play to the end without stalling.
enum MovieLoadState : unsigned {
  kMovieLoadStateUnknown = 0,
  kMovieLoadStatePlayable = 1 << 0,
  kMovieLoadStatePlaythroughOK = 1 << 1,
  kMovieLoadStateStalled = 1 << 2,
};

enum class MovieControlStyle { None = 0, Embedded = 1, Fullscreen = 2 };

// Lives on the main thread. The pipeline's threads post to the main run loop through weak
// references, so nothing reaches a destroyed player; the destructor stops the pipeline first.
// A missing or undecodable file is logged, its load state stays unknown and its view stays hidden.
class MoviePlayer {
 public:
  MoviePlayer();
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // The view showing the newest frame scaled to fit its bounds; owned by the player until a
  // superview takes it with takeView(), valid while either holds it (null once a superview that
  // took it has destroyed it).
  View* view() const;
  // Hands the view to whoever adds it to a superview; null when it was taken already. The player
  // keeps drawing into it while it lives.
  std::unique_ptr<View> takeView();

  // A file:// address (escaped) or a plain path. Setting it stops the current video.
  void setContentURL(const std::string& url);
  const std::string& contentURL() const;

  // Builds the pipeline and decodes up to the first frame; the load state changes once that frame
  // is ready (playable and playthrough-OK together, as the whole file is local).
  void prepareToPlay();
  // Prepares when needed, then plays from where it is (the start after the end or a stop).
  void play();
  void pause();
  // Back to the start, paused; the load state drops to unknown until the player is prepared or
  // played again, which reports it ready anew once the first frame is ready.
  void stop();

  MoviePlaybackState playbackState() const;
  unsigned loadState() const;

  // Recorded only: the player draws no controls and never goes full screen.
  void setControlStyle(MovieControlStyle style);
  MovieControlStyle controlStyle() const;
  void setShouldAutoplay(bool autoplay);
  bool shouldAutoplay() const;
  void setFullscreen(bool fullscreen, bool animated);
  bool isFullscreen() const;

 private:
  struct Pipeline;
  friend struct MoviePlayerChannel;

  // What the pipeline's threads report, on the main thread.
  void pipelineDidPreroll();
  void pipelineDidReachEnd();
  void pipelineDidFail(const std::string& reason);
  void showNewestFrame();
  void changeLoadState(unsigned loadState);

  MoviePlayerView* liveView() const;

  std::unique_ptr<MoviePlayerView> m_ownedView;
  MoviePlayerView* m_view;
  std::weak_ptr<const void> m_viewLifetime;
  std::unique_ptr<Pipeline> m_pipeline;
  std::string m_contentURL;
  unsigned m_loadState = kMovieLoadStateUnknown;
  MoviePlaybackState m_playbackState = MoviePlaybackState::Stopped;
  bool m_atEnd = false;
  bool m_failed = false;
  // The pipeline holds a decoded frame to show (its latest preroll has completed).
  bool m_prerolled = false;
  // Stopped since it was last prepared or played: a completed preroll is not reported.
  bool m_stopped = false;
  MovieControlStyle m_controlStyle = MovieControlStyle::Embedded;
  bool m_shouldAutoplay = true;
  bool m_fullscreen = false;
};

// The file:// address of a file in the bundle ("name" and "type", as "welcome_lines" and "mp4"),
// escaped; empty when the bundle has no such file.
std::string bundleMovieURL(const std::string& name, const std::string& type);

}  // namespace ui
