// The movie player's GStreamer side: a playbin decoding into an appsink, its threads reporting to
// the main run loop. Private to the player.
#pragma once

#include "platform/ui/MoviePlayer.h"
#include "platform/ui/MoviePlayerView.h"

#include <memory>
#include <string>

typedef struct _GstElement GstElement;

namespace platform {
class RunLoop;
}

namespace ui {

// What the pipeline's threads share with the main thread. Their posts hold it weakly: once the
// player drops it, nothing that was posted reaches the player.
struct MoviePlayerChannel;

// Made on the main thread for one content URL; decodes nothing until prerolled or played. The
// destructor sets the pipeline to NULL first, which joins GStreamer's threads.
struct MoviePlayer::Pipeline {
  Pipeline(MoviePlayer& owner, const std::string& uri, platform::RunLoop& mainLoop);
  ~Pipeline();
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // False (logged) when GStreamer refuses the state change at once.
  bool preroll();
  bool play();
  bool pause();
  // A flushing seek to the start; the paused pipeline prerolls the first frame again.
  bool seekToStart();
  // The newest frame the sink handed over since the last call; null when none came.
  MovieFrame takeNewestFrame();

  GstElement* playbin = nullptr;
  std::shared_ptr<MoviePlayerChannel> channel;
};

// The file:// address of a content URL: an address stays as it is, a plain path is made absolute
// and escaped.
std::string movieURI(const std::string& url);

// GStreamer's initialisation, once per process.
void initialiseMovieDecoding();

}  // namespace ui
