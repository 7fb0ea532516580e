// The movie player's GStreamer pipeline and the reports its threads post to the main run loop.
#include "platform/ui/MoviePlayerPipeline.h"

#include "platform/RunLoop.h"

#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <mutex>

namespace ui {

namespace {

// cairo's ARGB32 is a native-endian 32-bit word, so its bytes run B, G, R, A on little-endian
// machines. Frames come in that order and are shown without conversion.
#if G_BYTE_ORDER == G_LITTLE_ENDIAN
constexpr const char* kCairoVideoFormat = "BGRA";
#else
constexpr const char* kCairoVideoFormat = "ARGB";
#endif

// playbin's "flags": decode video only, never sound or subtitles.
constexpr guint kPlayFlagVideoOnly = 1u << 0;

// A decoded frame mapped for reading; the cairo surface that borrows its pixels releases it.
struct MappedMovieFrame {
  GstSample* sample;
  GstVideoFrame frame;
};
cairo_user_data_key_t mappedMovieFrameKey;

void releaseMappedMovieFrame(void* data) {
  auto* mapped = static_cast<MappedMovieFrame*>(data);
  gst_video_frame_unmap(&mapped->frame);
  gst_sample_unref(mapped->sample);
  delete mapped;
}

// Takes over the sample's reference.
MovieFrame movieFrameFromSample(GstSample* sample) {
  GstVideoInfo info;
  GstCaps* caps = gst_sample_get_caps(sample);
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  auto* mapped = new MappedMovieFrame{sample, {}};
  if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) ||
      !gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ)) {
    std::fprintf(stderr, "MoviePlayer: a decoded frame could not be read\n");
    gst_sample_unref(sample);
    delete mapped;
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped->frame, 0)), CAIRO_FORMAT_ARGB32,
      GST_VIDEO_FRAME_WIDTH(&mapped->frame), GST_VIDEO_FRAME_HEIGHT(&mapped->frame),
      GST_VIDEO_FRAME_PLANE_STRIDE(&mapped->frame, 0));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &mappedMovieFrameKey, mapped, releaseMappedMovieFrame) !=
          CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "MoviePlayer: a decoded frame of %dx%d could not be shown\n",
                 GST_VIDEO_FRAME_WIDTH(&mapped->frame), GST_VIDEO_FRAME_HEIGHT(&mapped->frame));
    cairo_surface_destroy(surface);
    releaseMappedMovieFrame(mapped);
    return nullptr;
  }
  return MovieFrame(surface, cairo_surface_destroy);
}

}  // namespace

struct MoviePlayerChannel {
  MoviePlayerChannel(MoviePlayer& player, platform::RunLoop& loop) : owner(&player), mainLoop(&loop) {}
  ~MoviePlayerChannel() {
    if (newest) gst_sample_unref(newest);
  }

  // Runs report on the main thread unless the player dropped this channel first.
  void post(std::function<void(MoviePlayer&)> report) {
    mainLoop->performOnMainThread(
        [weak = self, report = std::move(report)] {
          if (const std::shared_ptr<MoviePlayerChannel> channel = weak.lock()) report(*channel->owner);
        },
        false);
  }

  // Keeps only the newest sample; one update is posted until the main thread takes it.
  void keepNewest(GstSample* sample) {
    if (!sample) return;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (newest) gst_sample_unref(newest);
      newest = sample;
      if (frameUpdatePosted) return;
      frameUpdatePosted = true;
    }
    post([](MoviePlayer& player) { player.showNewestFrame(); });
  }

  GstSample* takeNewest() {
    const std::lock_guard<std::mutex> lock(mutex);
    frameUpdatePosted = false;
    GstSample* sample = newest;
    newest = nullptr;
    return sample;
  }

  static GstFlowReturn onNewPreroll(GstAppSink* sink, gpointer data) {
    static_cast<MoviePlayerChannel*>(data)->keepNewest(ownSample(gst_app_sink_pull_preroll(sink)));
    return GST_FLOW_OK;
  }
  static GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    static_cast<MoviePlayerChannel*>(data)->keepNewest(ownSample(gst_app_sink_pull_sample(sink)));
    return GST_FLOW_OK;
  }
  // The sink fills the sample it handed out last again when it prerolls anew, and refuses (with a
  // critical warning) while the view still shows it: the player keeps samples of its own.
  static GstSample* ownSample(GstSample* pulled) {
    if (!pulled) return nullptr;
    GstSample* own = gst_sample_new(gst_sample_get_buffer(pulled), gst_sample_get_caps(pulled),
                                    gst_sample_get_segment(pulled), nullptr);
    gst_sample_unref(pulled);
    return own;
  }

  // Runs on whichever thread posts the message; everything goes on to the main thread.
  static GstBusSyncReply onBusMessage(GstBus*, GstMessage* message, gpointer data) {
    auto& channel = *static_cast<MoviePlayerChannel*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_ASYNC_DONE:
        channel.post([](MoviePlayer& player) { player.pipelineDidPreroll(); });
        break;
      case GST_MESSAGE_EOS:
        channel.post([](MoviePlayer& player) { player.pipelineDidReachEnd(); });
        break;
      case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        std::string reason = error ? error->message : "unknown error";
        if (debug) reason += std::string(" (") + debug + ")";
        g_clear_error(&error);
        g_free(debug);
        channel.post([reason](MoviePlayer& player) { player.pipelineDidFail(reason); });
        break;
      }
      default:
        break;
    }
    // A message the sync handler drops is the handler's to free.
    gst_message_unref(message);
    return GST_BUS_DROP;
  }

  MoviePlayer* owner;  // used on the main thread only
  platform::RunLoop* mainLoop;
  std::weak_ptr<MoviePlayerChannel> self;

  std::mutex mutex;
  GstSample* newest = nullptr;     // guarded by mutex
  bool frameUpdatePosted = false;  // guarded by mutex
};

void initialiseMovieDecoding() {
  static std::once_flag once;
  std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

MoviePlayer::Pipeline::Pipeline(MoviePlayer& owner, const std::string& uri, platform::RunLoop& mainLoop)
    : channel(std::make_shared<MoviePlayerChannel>(owner, mainLoop)) {
  channel->self = channel;
  initialiseMovieDecoding();
  playbin = gst_element_factory_make("playbin", nullptr);
  GstElement* sink = gst_element_factory_make("appsink", nullptr);
  if (!playbin || !sink) {
    std::fprintf(stderr, "MoviePlayer: GStreamer has no %s element\n", playbin ? "appsink" : "playbin");
    if (sink) gst_object_unref(gst_object_ref_sink(sink));
    if (playbin) gst_object_unref(gst_object_ref_sink(playbin));
    playbin = nullptr;
    return;
  }
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, kCairoVideoFormat, nullptr);
  g_object_set(sink, "caps", caps, "enable-last-sample", FALSE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_preroll = &MoviePlayerChannel::onNewPreroll;
  callbacks.new_sample = &MoviePlayerChannel::onNewSample;
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, channel.get(), nullptr);
  g_object_set(playbin, "uri", uri.c_str(), "video-sink", sink, "flags", kPlayFlagVideoOnly, nullptr);
  GstBus* bus = gst_element_get_bus(playbin);
  gst_bus_set_sync_handler(bus, &MoviePlayerChannel::onBusMessage, channel.get(), nullptr);
  gst_object_unref(bus);
}

MoviePlayer::Pipeline::~Pipeline() {
  if (!playbin) return;
  // Stops and joins the streaming threads: no callback runs after this.
  gst_element_set_state(playbin, GST_STATE_NULL);
  GstBus* bus = gst_element_get_bus(playbin);
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(playbin);
}

namespace {

bool changeMovieState(GstElement* playbin, GstState state) {
  if (!playbin) return false;
  if (gst_element_set_state(playbin, state) != GST_STATE_CHANGE_FAILURE) return true;
  std::fprintf(stderr, "MoviePlayer: the pipeline refused the %s state\n", gst_element_state_get_name(state));
  return false;
}

}  // namespace

bool MoviePlayer::Pipeline::preroll() { return changeMovieState(playbin, GST_STATE_PAUSED); }
bool MoviePlayer::Pipeline::play() { return changeMovieState(playbin, GST_STATE_PLAYING); }
bool MoviePlayer::Pipeline::pause() { return changeMovieState(playbin, GST_STATE_PAUSED); }

bool MoviePlayer::Pipeline::seekToStart() {
  return playbin && gst_element_seek_simple(playbin, GST_FORMAT_TIME,
                                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
}

MovieFrame MoviePlayer::Pipeline::takeNewestFrame() {
  GstSample* sample = channel->takeNewest();
  return sample ? movieFrameFromSample(sample) : nullptr;
}

std::string movieURI(const std::string& url) {
  if (url.find("://") != std::string::npos) return url;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(url, error);
  gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
  if (!uri) return url;
  std::string result(uri);
  g_free(uri);
  return result;
}

}  // namespace ui
