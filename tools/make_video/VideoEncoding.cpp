// Encoding video files with GStreamer pipelines for the build.
#include "tools/make_video/VideoEncoding.h"

#include <cstdio>
#include <gst/gst.h>

namespace {

// A pipeline description quotes the file name so that spaces survive.
std::string quotedLocation(const std::string& path) {
  // Example: my dir/a"b.mp4 becomes "my dir/a\"b.mp4", so spaces and quotes reach filesink intact.
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

EncodingPipeline::~EncodingPipeline() {
  if (!m_pipeline) return;
  // The pipeline is brought to the NULL state before its last reference goes, as GStreamer
  // requires.
  gst_element_set_state(m_pipeline, GST_STATE_NULL);
  gst_object_unref(m_pipeline);
}

bool EncodingPipeline::start(const std::string& description) {
  gst_init(nullptr, nullptr);
  GError* error = nullptr;
  m_pipeline = gst_parse_launch(description.c_str(), &error);
  // gst_parse_launch can return a pipeline together with a recoverable error; both count as
  // failure here, and the destructor releases any pipeline kept.
  if (!m_pipeline || error) {
    std::fprintf(stderr, "make_video: %s: %s\n", description.c_str(), error ? error->message : "no pipeline");
    g_clear_error(&error);
    return false;
  }
  if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    std::fprintf(stderr, "make_video: the pipeline would not start: %s\n", description.c_str());
    return false;
  }
  return true;
}

GstElement* EncodingPipeline::element(const char* name) const {
  // A new reference the caller must unref, or null when no element has that name.
  return m_pipeline ? gst_bin_get_by_name(GST_BIN(m_pipeline), name) : nullptr;
}

bool EncodingPipeline::finish() {
  if (!m_pipeline) return false;
  GstBus* bus = gst_element_get_bus(m_pipeline);
  // Blocks with no timeout until end of stream or an error; any message other than end of stream
  // counts as failure.
  GstMessage* message =
      gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (!ok) {
    GError* failure = nullptr;
    gst_message_parse_error(message, &failure, nullptr);
    std::fprintf(stderr, "make_video: %s\n", failure ? failure->message : "pipeline error");
    g_clear_error(&failure);
  }
  gst_message_unref(message);
  gst_object_unref(bus);
  return ok;
}

bool runVideoPipeline(const std::string& description) {
  EncodingPipeline pipeline;
  // The destructor stops the pipeline either way.
  return pipeline.start(description) && pipeline.finish();
}

std::string h264Mp4Tail(const std::string& outputPath) {
  // I420 keeps the encoder at a profile every H.264 decoder plays.
  return "videoconvert ! video/x-raw,format=I420 ! x264enc ! mp4mux ! filesink location=" + quotedLocation(outputPath);
}

bool makeTestPatternVideo(const std::string& outputPath) {
  // 45 buffers at 15 fps make a 3 second video.
  return runVideoPipeline("videotestsrc pattern=ball num-buffers=45 ! video/x-raw,width=320,height=192,framerate=15/1 ! " +
                          h264Mp4Tail(outputPath));
}
